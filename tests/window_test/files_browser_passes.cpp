// The remote file browser and the system partition unlock on the real window: a
// listing, a folder entered through the popup menu and left with "返回上级", a delete
// and a download through the menu, and the unlock.
//
// The menu is the system's popup menu, tracked modally inside the program. The test
// opens it as a user does, with a right press posted to a row, and chooses an item
// with the keys the menu reads from its thread's queue (Down to the item, Enter),
// posted to the menu's own window: without a window manager there is no focus, but a
// tracked menu takes every key of its thread.
#include "context/control_ids.h"
#include "tests/window_test/feature_passes.h"
#include "tests/window_test/session.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr ControlId kList = ControlId::超级列表框_文件列表;
constexpr ControlId kPathBox = ControlId::编辑框_外置存储当前路径;
constexpr int kFilesPage = 4;
constexpr char kShell[] = "-s emulator-5554 shell ";

int rowCount(const Session& s) { return static_cast<int>(probe::send(s.control(kList), LVM_GETITEMCOUNT).value_or(0)); }

std::vector<std::string> names(const Session& s) {
  std::vector<std::string> found;
  probe::TargetProcess target = s.target();
  for (int row = 0; row < rowCount(s); ++row) found.push_back(target.listCell(s.control(kList), row, 2));
  return found;
}

bool listShows(const Session& s, const std::vector<std::string>& expected) {
  return probe::waitUntil(kCommandTimeoutMs, [&] {
    return names(s) == expected && IsWindowEnabled(s.control(ControlId::按钮_返回目录首页));
  });
}

bool adbWasCalledWith(const Session& s, const std::string& joined) {
  return probe::waitUntil(kCommandTimeoutMs, [&] {
    const std::vector<FakeCall> calls = readCalls(s.runDirectory, "adb");
    return std::any_of(calls.begin(), calls.end(), [&](const FakeCall& call) { return call.joined() == joined; });
  });
}

// A right press on the row opens "存储菜单"; item `index` is chosen with the keys.
bool chooseFromMenu(const Session& s, int row, int index, Pass& pass) {
  const auto rect = s.target().listItemRect(s.control(kList), row);
  if (!pass.expect(rect.has_value(), "row " + std::to_string(row) + " has a rectangle")) return false;
  const LPARAM where = MAKELPARAM((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
  PostMessageW(s.control(kList), WM_RBUTTONDOWN, MK_RBUTTON, where);
  PostMessageW(s.control(kList), WM_RBUTTONUP, 0, where);
  std::vector<HWND> menus;
  if (!pass.expect(
          probe::waitUntil(kSettleTimeoutMs,
                           [&] { return !(menus = probe::topWindows(s.program.dwProcessId, "#32768")).empty(); }),
          "a right press on row " + std::to_string(row) + " opens the popup menu")) {
    return false;
  }
  for (int i = 0; i <= index; ++i) PostMessageW(menus[0], WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menus[0], WM_KEYDOWN, VK_RETURN, 0);
  return pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return !IsWindowVisible(menus[0]); }),
                     "the menu closes on its item");
}

void listFolder(Session& s, Pass& pass) {
  Scenario adb = baseAdbScenario();
  adb.on(std::string(kShell) + "ls /sdcard/").out("Download\na.txt\nold.log\n");
  adb.on(std::string(kShell) + "ls /sdcard/Download/").out("inner.txt\n");
  adb.on(std::string(kShell) + "rm /sdcard/old.log");
  adb.on("-s emulator-5554 pull /sdcard/a.txt *").err("/sdcard/a.txt: 1 file pulled, 0 skipped.\n");
  adb.on("-s emulator-5554 root").out("restarting adbd as root\n");
  adb.on("-s emulator-5554 get-state").out("device\n");
  adb.on("-s emulator-5554 remount").err("Remount succeeded\n");
  adb.writeTo(s.runDirectory, "adb");
  chooseDevice(s, 0);

  selectPage(s, ControlId::高级选择夹1, kFilesPage, pass);
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_返回目录首页));
  pass.expect(listShows(s, {"Download", "a.txt", "old.log"}), "返回目录首页 lists /sdcard/ into the list");
  pass.expectText(probe::windowText(s.control(ControlId::标签_目录数量)), "数量：3", "标签_目录数量");
  pass.expect(logGains(s, before, "shell \"ls /sdcard/\"", kSettleTimeoutMs), "the log holds the listing command");
  pass.expectText(s.target().listCell(s.control(kList), 0, 1), "文件夹", "Download is a folder");
  pass.expectText(s.target().listCell(s.control(kList), 1, 1), "文件", "a.txt is a file");
}

void enterAndClimb(Session& s, Pass& pass) {
  if (!chooseFromMenu(s, 0, 0, pass)) return;
  pass.expect(listShows(s, {"inner.txt"}), "进入目录 on Download lists /sdcard/Download/");
  pass.expectText(probe::windowText(s.control(kPathBox)), "/sdcard/Download/", "the path box after 进入目录");
  probe::click(s.control(ControlId::按钮_返回上级目录));
  pass.expect(listShows(s, {"Download", "a.txt", "old.log"}), "返回上级 lists /sdcard/ again");
  pass.expectText(probe::windowText(s.control(kPathBox)), "/sdcard/", "the path box after 返回上级");
}

void deleteEntry(Session& s, Pass& pass) {
  if (!chooseFromMenu(s, 2, 1, pass)) return;
  pass.expect(adbWasCalledWith(s, std::string(kShell) + "rm /sdcard/old.log"), "删除 sends rm for old.log");
  pass.expect(listShows(s, {"Download", "a.txt", "old.log"}), "the list is refreshed after the delete");
}

void downloadEntry(Session& s, Pass& pass) {
  const std::string before = logText(s);
  if (!chooseFromMenu(s, 1, 3, pass)) return;
  pass.expect(logGains(s, before, "文件保存在：", kCommandTimeoutMs), "下载文件 logs where the file was saved");
  pass.expect(logGains(s, before, "a.txt\r\n", kSettleTimeoutMs), "under its own name");
}

void unlock(Session& s, Pass& pass) {
  selectPage(s, ControlId::高级选择夹1, 0, pass);
  const std::string before = logText(s);
  probe::click(s.control(ControlId::超级按钮_解锁系统分区));
  pass.expect(logGains(s, before, "root申请成功，解锁system目录\r\n", kCommandTimeoutMs), "root is granted");
  pass.expect(logGains(s, before, "解锁system目录成功\r\n", kCommandTimeoutMs), "the remount succeeds");
  pass.expect(adbWasCalledWith(s, "-s emulator-5554 get-state"), "the unlock waited for the device");
  writeBaseScenarios(s);
}

}  // namespace

void filesBrowserPasses(std::vector<PassDef>& passes) {
  passes.push_back({"files: 返回目录首页 lists /sdcard/", listFolder});
  passes.push_back({"files: 进入目录 through the popup menu, then 返回上级", enterAndClimb});
  passes.push_back({"files: 删除 through the popup menu", deleteEntry});
  passes.push_back({"files: 下载文件 through the popup menu", downloadEntry});
  passes.push_back({"files: 解锁系统分区 roots, waits for the device, remounts", unlock});
}
