/*
 * Reads and edits the installed application list. A click on the read button starts readAppList on
 * a worker, which runs adb and turns the answer into rows and colours through package_list. The
 * ticket from appListReads keeps only the newest read's rows. A row click copies its package name
 * and flag into the edit and check boxes, which the uninstall button then reads back.
 */
#include "apps/app_list.h"

#include "apps/list_colorizer.h"
#include "apps/package_list.h"
#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/console_runner.h"

namespace {

constexpr ControlId kList = ControlId::超级列表框_应用列表;
constexpr char kChooseDevice[] = "请选择操作设备";
constexpr char kListCommand[] = " shell pm list packages -f";
constexpr char kUninstall[] = " uninstall  ";  // two spaces, as the log shows it
// Columns of the rows packageTable builds: 2 holds the package name, 3 the system flag.
constexpr int kNameColumn = 2;
constexpr int kFlagColumn = 3;

// The command as the log shows it, and as adb receives it: the serial and the
// trailing word each one argument, whatever they hold.
std::string shownCommand(const std::string& serial, const std::string& rest) {
  // Log text only: the serial appears unquoted, unlike the command runOnDevice runs.
  return adb_texts::kAdb + std::string(adb_texts::kSerialOption) + serial + rest;
}

std::string runOnDevice(AppContext& app, const std::string& serial, const std::string& rest) {
  const std::string command = adb_texts::kAdb + std::string(adb_texts::kSerialOption) + quoteArgument(serial) + rest;
  // runDirect takes the command line of adb in the bridge's tool folder; the serial is quoted as
  // one argument.
  return runDirect(toolCommandLine(app.adbBridge.toolDirectory(), command));
}

void clearPicked(AppContext& app) {
  app.ui.setText(ControlId::编辑框_选中应用包名, "");
  app.ui.setChecked(ControlId::选择框_是否系统应用, false);
}

}  // namespace

void readAppList(AppContext& app) {
  const std::string serial = app.selectedTarget.get();
  if (serial.empty()) {
    app.ui.inform(kChooseDevice);
    return;
  }
  // begin clears the list and returns this read's ticket, which publish checks later.
  const unsigned read = app.appListReads.begin([&] { app.ui.clearRows(kList); });
  const std::string answer = runOnDevice(app, serial, kListCommand);
  // A "no devices" answer is reported on its own, before the generic failure below.
  if (answer.find(adb_texts::kNoDevices) != std::string::npos) {
    appendLog(app.ui, "返回：" + answer);
    appendLog(app.ui, "未找到任何设备/模拟器,请检查连接");
    return;
  }
  // An answer with no package line at all counts as a failed read.
  if (answer.find(adb_texts::kPackage) == std::string::npos) {
    appendLog(app.ui, "获取失败：" + answer);
    return;
  }
  const PackageTable table = packageTable(answer);
  // Colours first, so the rows are painted right when they appear.
  const bool shown = app.appListReads.publish(read, [&] {
    if (app.listColorizer != nullptr) app.listColorizer->resetToRows(table.removableRows);
    app.ui.setRows(kList, table.rows);
  });
  if (shown) {
    appendLog(app.ui, packageSummary(static_cast<int>(table.rows.size()), table.systemCount, table.removableCount));
  }
}

void uninstallPackage(AppContext& app, const std::string& serial, const std::string& package) {
  const std::string command = adb_texts::kAdb + std::string(adb_texts::kSerialOption) + quoteArgument(serial) +
                              kUninstall + quoteArgument(package);
  // adb's status and both streams: an old package manager answered "Failure [...]"
  // with status 0, and adb's own refusals come on standard error.
  const ToolRun uninstall = runTool(toolCommandLine(app.adbBridge.toolDirectory(), command));
  // The verdict comes from adb's status together with both output streams, not from the status
  // alone.
  const bool removed = packageCommandSucceeded(uninstall);
  // The button comes back on whether or not the uninstall worked.
  app.ui.setEnabled(ControlId::按钮_卸载应用, true);
  appendLog(app.ui, std::string("卸载") + (removed ? "成功" : "失败") + "，请刷新应用列表");
  clearPicked(app);
}

void onReadAppListClicked(AppContext& app, const EventArgs&) {
  clearPicked(app);
  startActionWorker(app, {}, [&app] { readAppList(app); });
}

void onAppRowClicked(AppContext& app, const EventArgs&) {
  const int row = app.ui.selectedIndex(kList);
  // With no row selected, only the name box is cleared; the check box keeps its state.
  if (row < 0) {
    app.ui.setText(ControlId::编辑框_选中应用包名, "");
    return;
  }
  app.ui.setText(ControlId::编辑框_选中应用包名, app.ui.cell(kList, row, kNameColumn));
  app.ui.setChecked(ControlId::选择框_是否系统应用, app.ui.cell(kList, row, kFlagColumn) != kRemovableFlag);
}

void onUninstallClicked(AppContext& app, const EventArgs&) {
  const std::string package = app.ui.text(ControlId::编辑框_选中应用包名);
  if (package.empty()) return;
  const int rows = app.ui.rowCount(kList);
  int found = -1;
  // The picked name must still be in the list; after a fresh read without it, the click does
  // nothing.
  for (int row = 0; row < rows && found < 0; ++row) {
    if (app.ui.cell(kList, row, kNameColumn) == package) found = row;
  }
  if (found < 0) return;

  // The warning follows the row's flag column, while the refusal below follows the check box,
  // which the user may have unticked.
  const std::string question = app.ui.cell(kList, found, kFlagColumn) == kSystemFlag
                                   ? "您当前选中的包名为【系统应用】\r\n卸载可能引起系统崩溃，请确认是否继续"
                                   : "请检查是否卸载选中的包名，错误请取消";
  if (app.ui.ownedMessageBox(question, "警告", BoxButtons::OkCancel) != BoxAnswer::Ok) return;
  if (app.ui.isChecked(ControlId::选择框_是否系统应用)) {
    app.ui.inform("当前为系统应用，如要卸载，请取消选框勾选");
    return;
  }
  // The serial is read again after the question, from whichever device is chosen now.
  const std::string serial = app.selectedTarget.get();
  if (serial.empty()) {
    app.ui.inform(kChooseDevice);
    return;
  }
  appendLog(app.ui, "发送：" + shownCommand(serial, kUninstall + package));
  app.ui.setEnabled(ControlId::按钮_卸载应用, false);
  startActionWorker(app, {ControlId::按钮_卸载应用},
                    [&app, serial, package] { uninstallPackage(app, serial, package); });
}
