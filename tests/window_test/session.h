// What every pass of the window test shares: the running program and its controls,
// the fake tools' base scenarios, and the steps many passes take (select a page, wait
// for a log line, find a message box). Feature passes live in files of their own
// (<feature>_passes.cpp) and are listed in feature_passes.h.
#pragma once

#include "context/control_ids.h"
#include "tests/fake_tool/scenario.h"
#include "tests/window_test/check_report.h"
#include "tests/window_test/window_probe.h"
#include "window/control_table.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <string>

constexpr int kControlIdBase = 1000;  // a control's window id is 1000 + its ControlId
constexpr int kStartTimeoutMs = 30000;
constexpr int kSettleTimeoutMs = 3000;
constexpr int kCommandTimeoutMs = 20000;
constexpr int kCloseTimeoutMs = 15000;
constexpr int kPlaceTolerance = 3;

// The devices the fake adb reports.
constexpr const char* kDeviceLines[] = {"emulator-5554\tdevice", "192.168.3.250:5555\tdevice"};

// The device tracking of the fake adb stays quiet until the first file appears in the
// run directory; then it reports the devices above, then also this phone, and after
// the second file the devices above again (devices_tracking_passes.cpp).
constexpr const char* kTrackingSteps[] = {"tracking-step-1", "tracking-step-2"};
constexpr const char* kTrackedPhone = "R3CT30XYZ";
constexpr const char* kTrackedPhoneModel = "SM-A546B";

struct Session {
  std::filesystem::path runDirectory;
  std::filesystem::path screenshot;
  PROCESS_INFORMATION program{};
  HWND window = nullptr;
  std::array<HWND, kControlCount> controls{};

  HWND control(ControlId id) const { return controls[static_cast<int>(id)]; }
  probe::TargetProcess target() const { return probe::TargetProcess(program.hProcess); }
};

using PassFunction = void (*)(Session&, Pass&);
struct PassDef {
  const char* name;
  PassFunction run;
};

// The program's visible main window, waited for up to kStartTimeoutMs; null without one.
HWND findMainWindow(DWORD processId);
// Fills s.controls from the main window's children, by their ids.
void collectControls(Session& s);

std::string nameOf(ControlId id);
std::string logText(const Session& s);

// The fake adb's answers every pass may rely on (devices, models, connect, state).
// A pass that needs more adds its rules to this one and writes it over adb.scenario;
// the fake reads its scenario at every call.
Scenario baseAdbScenario();
// adb.scenario and scrcpy.scenario as the program starts with them.
void writeBaseScenarios(const Session& s);

// Waits until the log, past the first before.size() bytes, holds `text`.
bool logGains(const Session& s, const std::string& before, const std::string& text, int milliseconds);

// A mouse press on the page's tab, as a user selects it; then checks which controls show.
void selectPage(const Session& s, ControlId tab, int page, Pass& pass);
void expectVisibility(const Session& s, const std::string& state, Pass& pass);

// A message box (or dialog) of the program with this title, or null.
HWND findBox(const Session& s, const std::string& title);

// Choosing entry `index` of 组合框_设备 as the user does: the selection, then the notification.
void chooseDevice(const Session& s, int index);
