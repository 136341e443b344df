#include "window/win32/log_view.h"

#include "window/win32/log_view_state.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 2;  // pixels between the border and the text, left and right
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr COLORREF kBackColour = RGB(0, 0, 0);
// After a new width or a whole new text, rows are laid out this many units at a time,
// one message each, so the window keeps answering while 32 MiB are laid out again.
constexpr std::size_t kLayoutStep = 1 << 20;
constexpr UINT kContinueLayout = WM_APP + 1;

}  // namespace

void LogViewState::measure(char16_t first, int* widths) {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  std::vector<INT> measured(256, 0);
  if (!GetCharWidth32W(dc, first, first + 255, measured.data())) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    std::fill(measured.begin(), measured.end(), metrics.tmAveCharWidth);
  }
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  std::copy(measured.begin(), measured.end(), widths);
  if (first == 0) {  // control characters: a tab as four spaces, line breaks take no room
    for (int unit = 0; unit < 0x20; ++unit) widths[unit] = widths[' '];
    widths['\t'] = 4 * widths[' '];
    widths['\r'] = widths['\n'] = 0;
  }
}

std::size_t LogViewState::rowsInSight() const {
  return static_cast<std::size_t>(std::max(1, clientHeight_ / std::max(1, lineHeight_)));
}

void LogViewState::layOutSome(std::size_t units) {
  if (!text_.layOut(units + kLayoutStep) && !layoutPosted_) {
    layoutPosted_ = PostMessageW(window_, kContinueLayout, 0, 0) != FALSE;
  }
}

void LogViewState::updateScrollBar() {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  info.nMax = static_cast<int>(text_.rowCount()) - 1;
  info.nPage = static_cast<UINT>(rowsInSight());
  info.nPos = static_cast<int>(top_);
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void LogViewState::scrollTo(long long row) {
  const std::size_t rows = text_.rowCount(), sight = rowsInSight();
  const long long last = rows > sight ? static_cast<long long>(rows - sight) : 0;
  const auto wanted = static_cast<std::size_t>(std::clamp(row, 0LL, last));
  if (wanted == top_) return;
  top_ = wanted;
  InvalidateRect(window_, nullptr, FALSE);
}

void LogViewState::bringCaretIntoSight() {
  const std::size_t row = text_.rowOf(caret_), sight = rowsInSight();
  if (row < top_) scrollTo(static_cast<long long>(row));
  if (row >= top_ + sight) scrollTo(static_cast<long long>(row - sight + 1));
}

void LogViewState::placeCaret() {
  if (!focused_) return;
  const std::size_t row = text_.rowOf(caret_);
  const bool inSight = row >= top_ && row < top_ + rowsInSight() + 1;
  const int y = inSight ? static_cast<int>(row - top_) * lineHeight_ : -2 * lineHeight_;
  SetCaretPos(kMargin + text_.xOf(caret_), y);
}

void LogViewState::changed() {
  updateScrollBar();
  placeCaret();
  InvalidateRect(window_, nullptr, FALSE);
}

void LogViewState::append(std::u16string_view more) {
  text_.append(more);
  layOutSome(more.size());
  caret_ = anchor_ = text_.size();
}

void LogViewState::showChanges() {
  bringCaretIntoSight();
  changed();
  UpdateWindow(window_);
}

std::size_t LogViewState::offsetAtPoint(int x, int y) {
  const long long row = static_cast<long long>(top_) + (y >= 0 ? y / lineHeight_ : -1 - (-y - 1) / lineHeight_);
  const long long last = static_cast<long long>(text_.rowCount()) - 1;
  return text_.offsetAt(static_cast<std::size_t>(std::clamp(row, 0LL, last)), x - kMargin);
}

void LogViewState::paintRow(HDC dc, std::size_t row, int y, int width) {
  const std::size_t begin = text_.rowStart(row), end = text_.rowEnd(row);
  const std::size_t selectedBegin = std::clamp(selectionBegin(), begin, end);
  const std::size_t selectedEnd = std::clamp(selectionEnd(), begin, end);
  std::wstring shown(text_.text().begin() + static_cast<std::ptrdiff_t>(begin),
                     text_.text().begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<INT> advances(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    advances[i] = widths_(static_cast<char16_t>(shown[i]));
    if (shown[i] < L' ') shown[i] = L' ';
  }
  int x = kMargin;
  const std::size_t cuts[] = {begin, selectedBegin, selectedEnd, end};
  for (int part = 0; part < 3; ++part) {
    const std::size_t from = cuts[part] - begin, to = cuts[part + 1] - begin;
    int partWidth = 0;
    for (std::size_t i = from; i < to; ++i) partWidth += advances[i];
    if (to > from) {
      const bool selected = part == 1;
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kTextColour);
      SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : kBackColour);
      const RECT box{x, y, std::min(x + partWidth, width), y + lineHeight_};
      ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &box, shown.c_str() + from, static_cast<UINT>(to - from),
                  advances.data() + from);
    }
    x += partWidth;
  }
}

// Drawn into a bitmap first, so appending many times a second does not flicker.
void LogViewState::paint() {
  PAINTSTRUCT paint{};
  HDC screen = BeginPaint(window_, &paint);
  const int width = std::max(clientWidth_, 1), height = std::max(clientHeight_, 1);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  HBRUSH back = CreateSolidBrush(kBackColour);
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, back);
  DeleteObject(back);
  const std::size_t last = std::min(text_.rowCount(), top_ + rowsInSight() + 1);
  for (std::size_t row = top_; row < last; ++row) paintRow(dc, row, static_cast<int>(row - top_) * lineHeight_, width);
  BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(window_, &paint);
}

void LogViewState::onSize() {
  RECT client{};
  GetClientRect(window_, &client);
  clientWidth_ = client.right;
  clientHeight_ = client.bottom;
  text_.setWrapWidth(clientWidth_ - 2 * kMargin);
  layOutSome(0);
  bringCaretIntoSight();
  changed();
}

void LogViewState::onFont(HFONT font) {
  font_ = font;
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  widths_.reset();
  text_.relayOut();
  layOutSome(0);
  if (focused_) {
    CreateCaret(window_, nullptr, 1, lineHeight_);
    ShowCaret(window_);
  }
  bringCaretIntoSight();
  changed();
}

LRESULT LogViewState::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      onSize();
      return 0;
    case WM_SETFONT:
      onFont(reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      const std::size_t count = std::min<std::size_t>(text_.size(), wParam - 1);
      auto* into = reinterpret_cast<wchar_t*>(lParam);
      std::copy_n(text_.text().data(), count, reinterpret_cast<char16_t*>(into));
      into[count] = L'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_SETTEXT: {
      const auto* whole = reinterpret_cast<const char16_t*>(lParam);
      text_.assign(whole != nullptr ? std::u16string_view(whole) : std::u16string_view());
      caret_ = anchor_ = 0;
      top_ = 0;
      layOutSome(0);
      changed();
      return TRUE;
    }
    case kContinueLayout:
      layoutPosted_ = false;
      layOutSome(0);
      bringCaretIntoSight();
      changed();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      focused_ = true;
      CreateCaret(window_, nullptr, 1, lineHeight_);
      ShowCaret(window_);
      placeCaret();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      return 0;
    case WM_KEYDOWN:
      onKey(wParam);
      return 0;
    case WM_CHAR:
      onChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_VSCROLL:
      onScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      onWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      onPress(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK: {
      const auto [begin, end] = text_.wordAt(offsetAtPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      anchor_ = begin;
      caret_ = end;
      changed();
      return 0;
    }
    case WM_MOUSEMOVE:
      onDrag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

namespace {

LRESULT CALLBACK logViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<LogViewState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    view = new LogViewState(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  } else if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete view;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return view != nullptr ? view->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerLogViewClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kLogViewClass, &windowClass)) return;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = logViewProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  windowClass.lpszClassName = kLogViewClass;
  RegisterClassExW(&windowClass);
}

void appendToLogView(HWND view, std::u16string_view text) {
  if (auto* state = reinterpret_cast<LogViewState*>(GetWindowLongPtrW(view, GWLP_USERDATA))) state->append(text);
}

void showLogViewChanges(HWND view) {
  if (auto* state = reinterpret_cast<LogViewState*>(GetWindowLongPtrW(view, GWLP_USERDATA))) state->showChanges();
}
