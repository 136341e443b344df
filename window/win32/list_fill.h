// Filling a list view with thousands of rows without freezing the window: the rows go
// in with the list's drawing off, in slices of bounded time on the window's thread,
// so the window answers its other messages between slices.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Posted to the main window to run the next slice; lParam: the ListFill.
inline constexpr UINT kListFillStep = WM_APP + 0x80;

// One fill, owned by the thread that asked for it, which waits for `done`.
struct ListFill {
  HWND list = nullptr;
  const std::vector<std::vector<std::string>>* rows = nullptr;
  std::size_t columns = 0;
  std::size_t next = 0;
  HANDLE done = nullptr;  // set when every row is in
  // Whether the list belongs on screen once drawing is back on: Windows shows a hidden
  // window when its drawing is turned on (and marks it hidden while drawing is off), so
  // a list filled behind another page, or whose page changed during the fill, is shown
  // or hidden again by what its page calls for. Window's thread.
  std::function<bool()> belongsShown;
};

// Drawing off, every old row out, room for the new ones. Window's thread.
void beginListFill(ListFill& fill);

// Inserts rows for about `milliseconds`; when the last is in, turns drawing back on,
// gives the list the visibility its page calls for, repaints it and returns true.
// Window's thread.
bool continueListFill(ListFill& fill, int milliseconds);

// The answer to kListFillStep posted to `window`: one slice, then the next step
// posted, or `done` set after the last.
void runListFillStep(HWND window, ListFill& fill);
