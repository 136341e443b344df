// The state behind Win32Window, shared by its two source files: the window and its
// events (win32_window.cpp) and the controls operations
// (win32_window_controls.cpp). Everything here but `window`, `threadId` and
// `pendingLog` is touched on the window's thread only.
#pragma once

#include "window/pending_log.h"
#include "window/win32/win32_window.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Win32Window::Impl {
  static constexpr UINT kTakeLogMessage = WM_APP + 2;  // text waits in pendingLog

  ~Impl();

  bool create(EventSink& eventSink);
  LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void dispatch(ControlId id, Event event, const EventArgs& args);

  HWND at(ControlId id) const { return controls[static_cast<int>(id)]; }

  // Runs `work` on the window's thread and returns its result; `fallback` when the
  // window is gone.
  template <typename Result, typename Work>
  Result call(Result fallback, Work work) {
    Result result = fallback;
    run([&] { result = work(); });
    return result;
  }
  void run(const std::function<void()>& work);
  // Hands queued log text to the pane: one bounded turn, or everything at once.
  void takeLog();
  void takeAllLog();

  std::atomic<HWND> window{nullptr};
  DWORD threadId = 0;
  EventSink* sink = nullptr;
  std::array<HWND, kControlCount> controls{};
  std::array<int, kControlCount> fieldHeights{};  // set selection field heights, design pixels
  int dpi = 96;
  std::wstring fontFace;
  HFONT font = nullptr;
  HBITMAP picture = nullptr;
  HBRUSH greyBrush = nullptr;
  HMENU storageMenu = nullptr;
  PendingLog pendingLog;  // appended to 编辑框_输出, not yet in it; any thread
  // The rows of each list view with virtual rows (kVirtualRows), which it asks for as it draws.
  std::map<ControlId, std::vector<std::vector<std::wstring>>> virtualRows;
  std::vector<std::vector<std::wstring>>* virtualRowsOf(ControlId id) {
    const auto found = virtualRows.find(id);
    return found == virtualRows.end() ? nullptr : &found->second;
  }

  // Whether every tab page the control lies on is selected. Window's thread.
  bool onSelectedPages(ControlId id);

 private:
  void createControls();
  void stackControls();
  void showSelectedPages();
  void applyDpi(int newDpi);
  void onCommand(WPARAM wParam, LPARAM lParam);
  void onNotify(const NMHDR& header);
  void onDropFiles(HDROP drop);
  HBRUSH editBrush(HDC dc, HWND edit);  // nullptr: the default colours
};
