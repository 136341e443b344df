/*
 * Asks whether the phone's screen should go dark, then runs scrcpy for the chosen serial from
 * adb's tool directory on an action worker. The worker reads selectedTarget again when it runs.
 * Its second log line appears only after runDirect has returned scrcpy's output.
 */
#include "devices/mirroring.h"

#include "bridge/adb_bridge.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "host/code_page.h"
#include "host/command_line.h"
#include "host/console_runner.h"

std::string mirrorCommand(const std::string& serial, bool screenOff) {
  return "scrcpy -s " + quoteArgument(serial) +
         (screenOff ? " -m 800  --turn-screen-off --stay-awake" : " -m 800  --stay-awake");
}

void onMirrorClicked(AppContext& app, const EventArgs&) {
  if (app.selectedTarget.get().empty()) {
    app.ui.inform("请选择设备");
    return;
  }
  const BoxAnswer answer =
      app.ui.messageBox("设备连接成功后是否进入熄屏状态？如果取消请按取消按钮。", "询问", BoxButtons::YesNoCancel);
  // Cancel, and any answer other than Yes or No, returns here with nothing started.
  if (answer != BoxAnswer::Yes && answer != BoxAnswer::No) return;
  const bool screenOff = answer == BoxAnswer::Yes;
  // No controls are listed for the worker, so no button is greyed. screenOff is captured by value
  // and app by reference.
  startActionWorker(app, {}, [&app, screenOff] { mirrorWorker(app, screenOff); });
}

void mirrorWorker(AppContext& app, bool screenOff) {
  const std::string command = mirrorCommand(app.selectedTarget.get(), screenOff);
  appendLog(app.ui, "发送：" + command);
  const std::string output = runDirect(toolCommandLine(app.adbBridge.toolDirectory(), command));
  appendLog(app.ui, decodeOutput(output));
}
