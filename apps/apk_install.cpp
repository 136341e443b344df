/*
 * Drives the page's two APK buttons. Choosing a file or dropping one ends in takeApk, which fills
 * the path box and, when aapt is present, reads the package name synchronously through the
 * interpreter. Installing checks the path box and the target, disables its button, and hands the
 * work to installWorker on an action worker, which re-enables the button when the bridge returns.
 */
#include "apps/apk_install.h"

#include "bridge/adb_bridge.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "devices/target.h"
#include "host/console_runner.h"
#include "host/interpreter_quote.h"
#include "host/local_files.h"
#include "host/platform.h"
#include "host/process_list.h"
#include "host/text_rules.h"

namespace {

constexpr char kApkFilter[] = "*.apk|*.apk";
constexpr char kPackageStart[] = "package: name='";
constexpr char kPackageEnd[] = "'";
constexpr char kNoApkChosen[] = "请选择APK安装路径";
constexpr char kNotConnected[] = "未连接设备，请重新连接";
// Windows' cmd cannot be trusted with '%' (or '"') in a word; see interpreter_quote.h.
constexpr char kPathUnquotable[] = "APK路径含有命令行无法安全写出的字符（% 或 \"），无法读取包名，请改名或移动后再选择";

}  // namespace

// The path is quoted for the interpreter, so callers must first check quotableForInterpreter;
// takeApk does this before building the line.
std::string apkInspectionCommand(const std::string& runDirectory, const std::string& apkPath) {
  return interpreterToolCommand(
      runDirectory, "aapt d badging " + quoteForInterpreter(apkPath) + "|findstr \"package launchable-activity\"");
}

void onChooseApkClicked(AppContext& app, const EventArgs&) {
  // Both boxes are emptied before the dialog opens, so a cancelled dialog leaves no stale path
  // paired with an old package name.
  app.ui.setText(ControlId::编辑框_apk路径, "");
  app.ui.setText(ControlId::编辑框_APK包名, "");
  const std::string path = app.ui.chooseOpenFile("", kApkFilter, desktopFolder());
  if (path.empty()) return;
  takeApk(app, path);
}

void takeApk(AppContext& app, const std::string& path) {
  app.ui.setText(ControlId::编辑框_apk路径, path);
  app.ui.setText(ControlId::编辑框_APK包名, "");
  // Without aapt in the run directory, the path stays in its box and the package name stays empty,
  // with no message.
  if (!isExistingFile(app.runDirectory + kPathSeparator + "aapt" + kProgramSuffix)) return;
  if (!quotableForInterpreter(path)) {
    app.ui.inform(kPathUnquotable);
    return;
  }
  const std::string commandLine = apkInspectionCommand(app.runDirectory, path);
  appendLog(app.ui, "执行：" + commandLine);
  // The name is the text between "package: name='" and the next "'"; an answer without that marker
  // leaves the box empty.
  const std::string package = textBetween(runCommand(commandLine), kPackageStart, kPackageEnd);
  app.ui.setText(ControlId::编辑框_APK包名, package);
  appendLog(app.ui, "返回：" + package);
}

void onInstallApkClicked(AppContext& app, const EventArgs&) {
  const std::string path = app.ui.text(ControlId::编辑框_apk路径);
  if (path.empty()) {
    app.ui.inform(kNoApkChosen);
    return;
  }
  // A device chosen in 组合框_设备 is addressed by its serial, connected or not.
  if (app.selectedTarget.get().empty() && !app.deviceConnected) {
    app.ui.inform(kNotConnected);
    return;
  }
  app.ui.setEnabled(ControlId::按钮_安装APK, false);
  appendLog(app.ui, "开始安装：" + fileNameOf(path));
  // The worker captures app by reference and path by value, so the AppContext must outlive the
  // worker.
  startActionWorker(app, {ControlId::按钮_安装APK}, [&app, path] { installWorker(app, path); });
}

void installWorker(AppContext& app, const std::string& path) {
  app.adbBridge.installApk(app, path, targetAddress(app));
  // Re-enabled whatever the install's verdict, so a failed install can be retried.
  app.ui.setEnabled(ControlId::按钮_安装APK, true);
}
