/*
 * Handlers for connecting, disconnecting and checking the device state, each running its adb call
 * on a worker through startActionWorker. The connect button stays disabled from the click until
 * connectWorker finishes.
 */
#include "devices/connection.h"

#include "bridge/adb_bridge.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "devices/target.h"
#include "host/adb_texts.h"
#include "host/command_line.h"

void onConnectClicked(AppContext& app, const EventArgs&) {
  showDeviceState(app.ui, "正在验证连接.....");
  app.ui.setEnabled(ControlId::按钮_连接设备, false);
  startActionWorker(app, {ControlId::按钮_连接设备}, [&app] { connectWorker(app); });
}

void connectWorker(AppContext& app) {
  app.adbBridge.connect(app, typedAddress(app));
  app.ui.setEnabled(ControlId::按钮_连接设备, true);
}

void onDisconnectClicked(AppContext& app, const EventArgs&) {
  // Read on the window's thread and captured by value, so choosing another device meanwhile does
  // not change which one is dropped.
  const std::string serial = app.selectedTarget.get();
  if (serial.empty()) {
    app.ui.inform("请选择操作设备");
    return;
  }
  startActionWorker(app, {}, [&app, serial] {
    const bool dropped =
        app.adbBridge.runLogged(app, std::string(adb_texts::kAdb) + adb_texts::kDisconnect + quoteArgument(serial));
    appendLog(app.ui, dropped ? "已断开连接 " + serial : std::string("断开连接失败"));
  });
}

void onStatusBarPressed(AppContext& app, const EventArgs& args) {
  // Both bounds count: x = 62 and x = 176 start a check, x = 61 does not.
  if (args.x < kStateCheckFirstX || args.x > kStateCheckLastX) return;
  startActionWorker(app, {}, [&app] { stateCheck(app); });
}

void stateCheck(AppContext& app) {
  if (!app.adbBridge.getState(app)) appendLog(app.ui, "未连接设备，请重新连接");
}
