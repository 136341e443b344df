/*
 * Turns adb's package list into table rows: each line is split at its last "=" into install path
 * and package name, the path is reduced to a category, and a "data/app" category marks the row as
 * removable, adds to D and queues a white-on-green row colour for ListColorizer. Every other valid
 * line adds to S.
 */
#include "apps/package_list.h"

#include "host/platform.h"
#include "host/text_rules.h"

namespace {

constexpr char kPackagePrefix[] = "package:";
constexpr char kRemovableCategory[] = "data/app";
constexpr const char* kSystemCategories[] = {"system/priv-app", "system/app"};
const Colour kWhite = rgb(255, 255, 255);
const Colour kGreen = rgb(0, 128, 0);

bool contains(const std::string& text, const char* marker) { return text.find(marker) != std::string::npos; }

// The first two folders of a path, without its leading separators.
std::string firstTwoFolders(const std::string& path) {
  const std::size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return {};
  const std::size_t first = path.find('/', start);
  if (first == std::string::npos) return path.substr(start);
  const std::size_t second = path.find('/', first + 1);
  return path.substr(start, second == std::string::npos ? std::string::npos : second - start);
}

}  // namespace

std::string installCategory(const std::string& path) {
  // Checked before the system folders, so a path holding both counts as removable.
  if (contains(path, kRemovableCategory)) return kRemovableCategory;
  for (const char* category : kSystemCategories) {
    if (contains(path, category)) return category;
  }
  return firstTwoFolders(path);
}

PackageTable packageTable(const std::string& answer) {
  PackageTable table;
  const std::vector<std::string> lines = splitText(answer, kToolLineBreak);
  table.rows.reserve(lines.size());
  // Counts every line, including those without "=", so row numbers match line numbers.
  int number = 0;
  for (const std::string& line : lines) {
    ++number;
    std::string entry = replaceAll(line, kPackagePrefix, "");
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();  // a device shell's own line break
    const std::size_t equals = entry.rfind('=');
    if (equals == std::string::npos) {
      // Four empty cells, counted in neither S nor D.
      table.rows.emplace_back(4);
      continue;
    }
    const std::string path = entry.substr(0, equals);
    const std::string category = installCategory(path);
    const bool removable = category == kRemovableCategory;
    if (removable) {
      ++table.removableCount;
      // number - 1 is the row's zero-based index in the list view.
      table.removableRows.push_back({number - 1, kWhite, kGreen});
    } else {
      ++table.systemCount;
    }
    table.rows.push_back(
        {std::to_string(number), category, entry.substr(equals + 1), removable ? kRemovableFlag : kSystemFlag});
  }
  return table;
}

std::string packageSummary(int lines, int systemCount, int removableCount) {
  return "读取到应用：" + std::to_string(lines) + " 个 （系统应用：" + std::to_string(systemCount) + " 可以卸载：" +
         std::to_string(removableCount) + ")";
}
