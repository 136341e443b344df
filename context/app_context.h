// The state the handlers share: the controls, the run directory, the adb bridge and
// the two globals of the program, the chosen target and the outcome of the last WiFi
// connect. One instance lives from start-up to exit; every member is safe to use from
// any thread. It lies below the bridge and the features, so every layer can take it.
#pragma once

#include "context/controls.h"
#include "context/device_list_state.h"
#include "host/run_stopper.h"
#include "host/shared_text.h"

#include <atomic>
#include <string>

class AdbBridge;

struct AppContext {
  AppContext(Controls& controls, std::string runDir, AdbBridge& bridge)
      : ui(controls), runDirectory(std::move(runDir)), adbBridge(bridge) {}

  Controls& ui;
  const std::string runDirectory;  // without a trailing separator
  AdbBridge& adbBridge;
  SharedText selectedTarget;  // the serial chosen in 组合框_设备
  std::atomic<bool> deviceConnected{false};
  // What 组合框_设备 holds between refreshes (devices/device_list.cpp).
  DeviceListState deviceList;
  // Starts a device refresh on a worker, not waited for. The devices feature sets it
  // when the main window object is made (MainWindow), before any event; the bridge
  // calls it after a successful WiFi connect.
  void (*startDeviceRefresh)(AppContext& app) = nullptr;
  // The console's running command: 按钮_执行执行 stops it, and so does the close.
  RunSlot consoleRun;
};
