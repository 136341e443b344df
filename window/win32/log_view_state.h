// The state of one log view window (log_view.h): its text, caret, selection and
// the rows in sight. Shared by the view's two source files: the window, its drawing and
// its text messages (log_view.cpp), and the user's keys, mouse and clipboard
// (log_view_input.cpp). Window thread only.
#pragma once

#include <windows.h>

#include "window/log_text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

class LogViewState {
 public:
  explicit LogViewState(HWND window)
      : window_(window), widths_([this](char16_t first, int* widths) { measure(first, widths); }), text_(widths_) {}

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void append(std::u16string_view more);
  void showChanges();

 private:
  void measure(char16_t first, int* widths);
  std::size_t rowsInSight() const;
  std::size_t selectionBegin() const { return std::min(caret_, anchor_); }
  std::size_t selectionEnd() const { return std::max(caret_, anchor_); }

  void layOutSome(std::size_t units);
  void updateScrollBar();
  void scrollTo(long long row);
  void bringCaretIntoSight();
  void placeCaret();
  void changed();  // after the caret, the selection or the text moved
  std::size_t offsetAtPoint(int x, int y);

  void paint();
  void paintRow(HDC dc, std::size_t row, int y, int width);
  void replaceSelection(std::u16string_view inserted);
  void eraseBesideCaret(bool forward);
  void copySelection();
  void paste();
  void onKey(WPARAM key);
  void onChar(wchar_t unit);
  void onSize();
  void onFont(HFONT font);
  void onScroll(WORD request);
  void onWheel(int delta);
  void onPress(int x, int y, bool extend);
  void onDrag(int x, int y);

  HWND window_;
  HFONT font_ = nullptr;
  CharWidths widths_;
  LogText text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;  // the other end of the selection
  std::size_t top_ = 0;     // the first row in sight
  int lineHeight_ = 16;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int wheelRest_ = 0;
  bool focused_ = false;
  bool dragging_ = false;
  bool layoutPosted_ = false;
};
