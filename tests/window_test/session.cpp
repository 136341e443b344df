/*
 * Shared helpers for every pass. They find the program's main window and map its children to
 * ControlIds, which must happen before any s.control call. They also write the fake adb and scrcpy
 * scenarios, including a scripted track-devices stream, select tab pages with a press and verify
 * each control's visibility afterwards, choose a device, and wait for new text in the log pane.
 */
#include "tests/window_test/session.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

namespace {

// One report of `adb track-devices`: four hex digits of the list's length, then the list.
std::string trackFrame(std::vector<std::string> lines) {
  std::string list;
  for (const std::string& line : lines) list += line + "\n";
  char length[8];
  // The length is the list's size in lowercase hex, at least four digits. For example,
  // {"emulator-5554\tdevice"} gives a 21-byte list and the prefix "0015".
  std::snprintf(length, sizeof length, "%04zx", list.size());
  return length + list;
}

}  // namespace

std::string nameOf(ControlId id) { return probe::printable(controlDef(id).name); }

std::string logText(const Session& s) { return probe::windowText(s.control(ControlId::编辑框_输出)); }

Scenario baseAdbScenario() {
  Scenario adb;
  std::string devices = "List of devices attached\n";
  for (const char* line : kDeviceLines) devices += std::string(line) + "\n";
  adb.on("devices").out(devices + "\n");
  adb.on("-s emulator-5554 shell getprop ro.product.model").out("Pixel 7\n");
  adb.on("-s 192.168.3.250:5555 shell getprop ro.product.model").out("MI 9\n");
  adb.on("connect 192.168.3.250:5555").out("connected to 192.168.3.250:5555\n");
  adb.on("get-state").out("device\n");
  adb.on("keep-running").sleepMs(120000);
  const std::vector<std::string> base(std::begin(kDeviceLines), std::end(kDeviceLines));
  std::vector<std::string> withPhone = base;
  withPhone.push_back(std::string(kTrackedPhone) + "\tdevice");
  // The stream stays silent until the first release file appears. It then reports the base
  // devices, then the base plus the tracked phone; after the second file it reports the base
  // again. The final sleep keeps the stream open, as a real track-devices does.
  adb.on("track-devices")
      .waitForRelease(kTrackingSteps[0])
      .out(trackFrame(base))
      .out(trackFrame(withPhone))
      .waitForRelease(kTrackingSteps[1])
      .out(trackFrame(base))
      .sleepMs(600000);
  adb.on(std::string("-s ") + kTrackedPhone + " shell getprop ro.product.model")
      .out(std::string(kTrackedPhoneModel) + "\n");
  return adb;
}

void writeBaseScenarios(const Session& s) {
  baseAdbScenario().writeTo(s.runDirectory, "adb");
  Scenario scrcpy;
  scrcpy.on("keep-running").sleepMs(120000);
  scrcpy.writeTo(s.runDirectory, "scrcpy");
}

bool logGains(const Session& s, const std::string& before, const std::string& text, int milliseconds) {
  // The search starts at before.size(), so text already in the log before the action never counts.
  return probe::waitUntil(milliseconds, [&] { return logText(s).find(text, before.size()) != std::string::npos; });
}

// Controls whose visibility differs from what the selected pages call for.
std::vector<std::string> visibilityMismatches(const Session& s) {
  std::vector<std::string> wrong;
  for (const ControlDef& def : controlTable()) {
    HWND control = s.control(def.id);
    // Missing controls and those flagged kInvisible are not checked.
    if (control == nullptr || (def.flags & kInvisible)) continue;
    bool shown = true;
    for (const PagePlace& place : pagesOf(def.id)) {
      const auto selected = probe::send(s.control(place.tab), TCM_GETCURSEL);
      // A control is expected to show only when every tab holding it is on its page. A control on
      // no page stays expected as shown, and a failed TCM_GETCURSEL counts as hidden.
      shown = shown && selected && *selected == place.page;
    }
    if ((IsWindowVisible(control) != FALSE) != shown) {
      wrong.push_back(nameOf(def.id) + (shown ? " hidden" : " shown"));
    }
  }
  return wrong;
}

void expectVisibility(const Session& s, const std::string& state, Pass& pass) {
  std::vector<std::string> wrong;
  // Retries until nothing mismatches; the report names the mismatches from the last try.
  probe::waitUntil(kSettleTimeoutMs, [&] { return (wrong = visibilityMismatches(s)).empty(); });
  std::string list;
  for (const std::string& name : wrong) list += " " + name;
  pass.expect(wrong.empty(), state + ":" + list);
}

// A mouse press on the page's tab, as a user selects it.
void selectPage(const Session& s, ControlId tab, int page, Pass& pass) {
  HWND control = s.control(tab);
  const std::string what = nameOf(tab) + " page " + std::to_string(page);
  const auto rect = s.target().tabRect(control, page);
  if (!pass.expect(rect.has_value(), what + ": tab rectangle")) return;
  probe::pressAt(control, {(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
  pass.expect(probe::waitUntil(kSettleTimeoutMs,
                               [&] {
                                 const auto selected = probe::send(control, TCM_GETCURSEL);
                                 return selected && *selected == page;
                               }),
              what + " selected by a press on its tab");
  expectVisibility(s, what, pass);
}

HWND findBox(const Session& s, const std::string& title) {
  for (HWND box : probe::topWindows(s.program.dwProcessId, "#32770")) {
    if (probe::windowText(box) == title) return box;
  }
  return nullptr;
}

// Choosing entry `index` as the user does: the selection, then the notification.
void chooseDevice(const Session& s, int index) {
  HWND combo = s.control(ControlId::组合框_设备);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is posted to the main window as the
  // combo box would send it. The function returns before the program has handled it.
  probe::send(combo, CB_SETCURSEL, index);
  PostMessageW(s.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

HWND findMainWindow(DWORD processId) {
  const std::wstring caption = probe::wide(kMainWindowDef.caption);
  HWND found = nullptr;
  probe::waitUntil(kStartTimeoutMs, [&] {
    // Every top-level window with the caption is examined. The last visible one owned by the
    // process wins, and the search repeats until one is found or kStartTimeoutMs passes.
    for (HWND window = FindWindowW(nullptr, caption.c_str()); window != nullptr;
         window = FindWindowExW(nullptr, window, nullptr, caption.c_str())) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == processId && IsWindowVisible(window)) found = window;
    }
    return found != nullptr;
  });
  return found;
}

// The controls by their ids. Windows inside a combo box, an IP address box or a list
// view are the controls' own parts (a combo box's edit field has id 1001 itself).
void collectControls(Session& s) {
  EnumChildWindows(
      s.window,
      [](HWND child, LPARAM param) -> BOOL {
        auto& session = *reinterpret_cast<Session*>(param);
        const std::string parentClass = probe::className(GetParent(child));
        if (parentClass == "ComboBox" || parentClass == "SysIPAddress32" || parentClass == "SysListView32") {
          return TRUE;
        }
        // Window id 1001 maps to index 1. Skipping children of composite controls matters because
        // a combo box's edit field also has id 1001. Ids outside 1 to kControlCount - 1 are
        // dropped, and the first window found for an id is kept.
        const int id = GetDlgCtrlID(child) - kControlIdBase;
        if (id > 0 && id < kControlCount && session.controls[id] == nullptr) session.controls[id] = child;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&s));
}
