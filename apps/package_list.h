// Reading adb's installed package list ("pm list packages -f"): one line per package,
// "package:" + install path + "=" + package name. Pure, safe from any thread.
#pragma once

#include "apps/list_colorizer.h"

#include <string>
#include <vector>

inline constexpr char kSystemFlag[] = "是";
inline constexpr char kRemovableFlag[] = "否";

// One line's row: column 0 the line number from 1, column 1 the install category,
// column 2 the package name, column 3 kSystemFlag or kRemovableFlag. A line without
// "=" gives an empty row, still counted among the lines.
struct PackageTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<RowColors> removableRows;  // white on green, one per removable row
  int systemCount = 0;                   // S
  int removableCount = 0;                // D
};

// The category of an install path: "data/app" for a removable application (any path
// holding "data/app"), "system/priv-app" or "system/app" for those folders, and for
// any other path its first two folders ("product/priv-app", "vendor/app", "apex/x").
std::string installCategory(const std::string& path);

// The rows of the answer's lines (split at the tool's line break; an answer that ends
// with one has no empty last line). Each line is split at its last "=": package names
// never hold one, while Android 11's install paths do ("/data/app/~~Zx3k==/...").
// Each line is classified by its own path and counted once, in S or in D.
PackageTable packageTable(const std::string& answer);

// The summary line: "读取到应用：N 个 （系统应用：S 可以卸载：D)".
std::string packageSummary(int lines, int systemCount, int removableCount);
