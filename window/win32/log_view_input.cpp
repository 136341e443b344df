// The log view's answers to the user: keys, typing, the clipboard, the scroll bar, the
// wheel and the mouse.
#include "window/win32/log_view_state.h"

#include <string>

namespace {

constexpr int kWheelRows = 3;

}  // namespace

void LogViewState::replaceSelection(std::u16string_view inserted) {
  const std::size_t from = selectionBegin();
  text_.replace(from, selectionEnd() - from, inserted);
  caret_ = anchor_ = from + inserted.size();
  bringCaretIntoSight();
  changed();
}

// Backspace and Delete without a selection: one unit, or a whole "\r\n".
void LogViewState::eraseBesideCaret(bool forward) {
  const std::u16string& all = text_.text();
  if (forward && caret_ < all.size()) {
    caret_ += all.compare(caret_, 2, u"\r\n") == 0 ? 2 : 1;
  } else if (!forward && caret_ > 0) {
    caret_ -= caret_ >= 2 && all.compare(caret_ - 2, 2, u"\r\n") == 0 ? 2 : 1;
  }
  replaceSelection(u"");
}

void LogViewState::copySelection() {
  const std::size_t from = selectionBegin(), count = selectionEnd() - from;
  if (count == 0 || !OpenClipboard(window_)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(wchar_t))) {
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy_n(text_.text().data() + from, count, reinterpret_cast<char16_t*>(copy));
    copy[count] = L'\0';
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

void LogViewState::paste() {
  if (!OpenClipboard(window_)) return;
  std::u16string pasted;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const char16_t*>(GlobalLock(memory))) {
      pasted = units;
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  replaceSelection(pasted);
}

void LogViewState::onKey(WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  const std::u16string& all = text_.text();
  const std::size_t row = text_.rowOf(caret_);
  auto toRow = [&](long long target) {
    const long long last = static_cast<long long>(text_.rowCount()) - 1;
    return text_.offsetAt(static_cast<std::size_t>(std::clamp(target, 0LL, last)), text_.xOf(caret_));
  };
  switch (key) {
    case VK_LEFT:
      if (caret_ > 0) caret_ -= caret_ >= 2 && all.compare(caret_ - 2, 2, u"\r\n") == 0 ? 2 : 1;
      break;
    case VK_RIGHT:
      if (caret_ < all.size()) caret_ += all.compare(caret_, 2, u"\r\n") == 0 ? 2 : 1;
      break;
    case VK_UP:
      caret_ = toRow(static_cast<long long>(row) - 1);
      break;
    case VK_DOWN:
      caret_ = toRow(static_cast<long long>(row) + 1);
      break;
    case VK_PRIOR:
      caret_ = toRow(static_cast<long long>(row) - static_cast<long long>(rowsInSight()));
      break;
    case VK_NEXT:
      caret_ = toRow(static_cast<long long>(row + rowsInSight()));
      break;
    case VK_HOME:
      caret_ = control ? 0 : text_.rowStart(row);
      break;
    case VK_END:
      caret_ = control ? all.size() : text_.rowEnd(row);
      break;
    case VK_DELETE:
      if (caret_ == anchor_) {
        eraseBesideCaret(true);
      } else {
        replaceSelection(u"");
      }
      return;
    default:
      return;
  }
  if (!shift) anchor_ = caret_;
  bringCaretIntoSight();
  changed();
}

void LogViewState::onChar(wchar_t unit) {
  switch (unit) {
    case 1:  // Ctrl+A
      anchor_ = 0;
      caret_ = text_.size();
      changed();
      return;
    case 3:  // Ctrl+C
      copySelection();
      return;
    case 0x16:  // Ctrl+V
      paste();
      return;
    case 0x18:  // Ctrl+X
      copySelection();
      replaceSelection(u"");
      return;
    case L'\b':
      if (caret_ == anchor_) {
        eraseBesideCaret(false);
      } else {
        replaceSelection(u"");
      }
      return;
    case L'\r':
      replaceSelection(u"\r\n");
      return;
    default:
      if (unit >= L' ' || unit == L'\t') replaceSelection(std::u16string(1, static_cast<char16_t>(unit)));
  }
}

void LogViewState::onScroll(WORD request) {
  const auto top = static_cast<long long>(top_), page = static_cast<long long>(rowsInSight());
  switch (request) {
    case SB_LINEUP:
      scrollTo(top - 1);
      break;
    case SB_LINEDOWN:
      scrollTo(top + 1);
      break;
    case SB_PAGEUP:
      scrollTo(top - page);
      break;
    case SB_PAGEDOWN:
      scrollTo(top + page);
      break;
    case SB_TOP:
      scrollTo(0);
      break;
    case SB_BOTTOM:
      scrollTo(static_cast<long long>(text_.rowCount()));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window_, SB_VERT, &info);
      scrollTo(info.nTrackPos);
      break;
    }
    default:
      return;
  }
  updateScrollBar();
  placeCaret();
}

void LogViewState::onWheel(int delta) {
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  scrollTo(static_cast<long long>(top_) - notches * kWheelRows);
  updateScrollBar();
  placeCaret();
}

void LogViewState::onPress(int x, int y, bool extend) {
  SetFocus(window_);
  SetCapture(window_);
  dragging_ = true;
  caret_ = offsetAtPoint(x, y);
  if (!extend) anchor_ = caret_;
  changed();
}

// Dragging past the top or the bottom scrolls a row at a time.
void LogViewState::onDrag(int x, int y) {
  if (!dragging_) return;
  if (y < 0) scrollTo(static_cast<long long>(top_) - 1);
  if (y >= clientHeight_) scrollTo(static_cast<long long>(top_) + 1);
  caret_ = offsetAtPoint(x, std::clamp(y, 0, std::max(0, clientHeight_ - 1)));
  changed();
}
