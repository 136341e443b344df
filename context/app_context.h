// The state the handlers share: the controls, the run directory, the adb bridge and
// the two globals of the program, the chosen target and the outcome of the last WiFi
// connect. One instance lives from start-up to exit; every member is safe to use from
// any thread. It lies below the bridge and the features, so every layer can take it.
#pragma once

#include "context/controls.h"
#include "context/device_list_state.h"
#include "context/device_properties.h"
#include "context/file_browser_state.h"
#include "context/newest_read.h"
#include "host/run_stopper.h"
#include "host/shared_text.h"

#include <atomic>
#include <string>

class AdbBridge;
class ListColorizer;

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
  // The models and serial numbers the listed devices answered (devices/device_entries.cpp).
  DeviceProperties deviceProperties;
  // The remote file browser's directory and listed names (files/file_browser.cpp).
  FileBrowserState fileBrowser;
  // Starts a device refresh on a worker, not waited for. The devices feature sets it
  // when the main window object is made (MainWindow), before any event; the bridge
  // calls it after a successful WiFi connect.
  void (*startDeviceRefresh)(AppContext& app) = nullptr;
  // The colorizer of 超级列表框_应用列表 (apps/list_colorizer.h): created with the
  // program before the window, attached when the window is created.
  ListColorizer* listColorizer = nullptr;
  // Which read of the installed application list is the newest (apps/app_list.cpp).
  NewestRead appListReads;
  // The console's running command: 按钮_执行执行 stops it, and so does the close.
  RunSlot consoleRun;
};
