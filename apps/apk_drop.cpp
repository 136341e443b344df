/*
 * Checks a drop on the APK page: only a single path that ends in ".apk" and names an existing file
 * reaches takeApk; anything else shows a message box and leaves the boxes untouched.
 */
#include "apps/apk_drop.h"

#include "apps/apk_install.h"
#include "host/local_files.h"
#include "host/text_rules.h"

namespace {

constexpr char kApkExtension[] = ".apk";
constexpr char kOneApkOnly[] = "请只拖入一个APK文件";
constexpr char kNotAnApk[] = "拖入的不是APK文件（扩展名为 .apk 的文件）：";

}  // namespace

bool hasApkExtension(const std::string& path) {
  // Checking the size first keeps path.size() - length from wrapping around as an unsigned value;
  // the last match must then start where the final four characters begin, counted from 1: for
  // "a.apk" (5 characters) that is position 2.
  const std::size_t length = sizeof kApkExtension - 1;
  return path.size() >= length &&
         findBackward(path, kApkExtension, 0, true) == static_cast<int>(path.size() - length) + 1;
}

void onApkDropped(AppContext& app, const std::vector<std::string>& paths) {
  if (paths.size() != 1) {
    app.ui.inform(kOneApkOnly);
    return;
  }
  const std::string& path = paths.front();
  if (!hasApkExtension(path) || !isExistingFile(path)) {
    app.ui.inform(kNotAnApk + fileNameOf(path));
    return;
  }
  takeApk(app, path);
}
