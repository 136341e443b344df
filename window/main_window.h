// MainWindow: the program's answers to its window. It binds each control's event
// (named in the control table) to the feature routine that handles it, and runs the
// start-up and exit steps of the window. Called by a window implementation on the
// window's thread.
#pragma once

#include "context/app_context.h"
#include "devices/device_tracker.h"
#include "window/event_sink.h"

#include <span>
#include <string>
#include <vector>

// A feature routine answering a control's event; runs on the window's thread.
using Handler = void (*)(AppContext& app, const EventArgs& args);

struct Binding {
  ControlId control;
  Handler handler;
};

// A feature routine answering files dropped onto a page of 高级选择夹1; runs on the
// window's thread.
using DropHandler = void (*)(AppContext& app, const std::vector<std::string>& paths);

struct DropBinding {
  int page;  // of 高级选择夹1
  DropHandler handler;
};

// Every binding of the program, each control at most once.
std::span<const Binding> eventBindings();

class MainWindow : public EventSink {
 public:
  // Wires the features that other layers start (the device refresh after a connect)
  // and installs the program's answer watcher (adb's server replaced: one log line).
  explicit MainWindow(AppContext& app);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Lets 组合框_设备 follow adb's device tracking from now on, until the window is
  // about to be destroyed. The program calls it once its window exists.
  void followDevices();
  const DeviceTracker& tracker() const { return tracker_; }

  void windowCreated() override;
  void controlEvent(ControlId id, Event event, const EventArgs& args) override;
  void aboutToBeDestroyed() override;
  void filesDropped(int page, const std::vector<std::string>& paths) override;

 private:
  AppContext& app_;
  DeviceTracker tracker_;
};
