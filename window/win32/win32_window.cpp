#include "window/resource_ids.h"
#include "window/win32/control_font.h"
#include "window/win32/control_windows.h"
#include "window/win32/file_drop.h"
#include "window/win32/list_fill.h"
#include "window/win32/log_view.h"
#include "window/win32/picture.h"
#include "window/win32/wide_text.h"
#include "window/win32/win32_window_impl.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using Impl = Win32Window::Impl;

constexpr wchar_t kWindowClass[] = L"VelmoraMainWindow";
constexpr UINT kRunOnWindowThread = WM_APP + 1;  // lParam: const std::function<void()>*
constexpr UINT_PTR kTakeLogTimer = 1;            // kTakeLogMessage after the user's input and painting
// One turn of taking queued log text lasts about this long; the window then answers
// its other messages before the next turn.
constexpr auto kLogTurn = std::chrono::milliseconds(20);
constexpr std::size_t kLogSliceUnits = 1 << 15;
// A fixed frame: the design has one size; the window may be minimised.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

std::optional<ControlId> controlOf(UINT_PTR windowId) {
  const auto index = static_cast<long long>(windowId) - kControlIdBase;
  if (index <= 0 || index >= kControlCount) return std::nullopt;
  return static_cast<ControlId>(index);
}

// Containers lie below the controls they hold; page backgrounds count as containers.
bool isContainer(ControlKind kind) {
  return kind == ControlKind::Panel || kind == ControlKind::GroupBox || kind == ControlKind::TabControl;
}

int nestingDepth(ControlId id) {
  int depth = 0;
  for (ControlId at = controlDef(id).container; at != ControlId::MainWindow; at = controlDef(at).container) ++depth;
  return depth;
}

int dpiOf(HWND window) {
  // GetDpiForWindow came with Windows 10; before it, the screen's DPI applies.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow != nullptr) return static_cast<int>(dpiForWindow(window));
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

HMENU createStorageMenu() {
  HMENU menu = CreatePopupMenu();
  UINT command = 1;  // item i answers i + 1; 0 is "nothing chosen"
  for (const MenuItemDef& item : storageMenu()) AppendMenuW(menu, MF_STRING, command++, toWide(item.caption).c_str());
  return menu;
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return impl != nullptr ? impl->handleMessage(hwnd, message, wParam, lParam)
                         : DefWindowProcW(hwnd, message, wParam, lParam);
}

// The presses and keys a control reports itself: mouse presses on the status bar and
// on lists (after the list has selected the row under the pointer), Enter in an edit.
LRESULT CALLBACK controlEventProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                  DWORD_PTR data) {
  auto* impl = reinterpret_cast<Impl*>(data);
  const auto id = static_cast<ControlId>(subclassId);
  const Event event = controlDef(id).event;
  const EventArgs pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (event == (message == WM_LBUTTONDOWN ? Event::LeftPressed : Event::RightPressed)) {
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        impl->dispatch(id, event, pointer);
        return result;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && event == Event::EnterPressed) {
        impl->dispatch(id, event, {});
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == VK_RETURN && event == Event::EnterPressed) return 0;  // a single-line edit would beep
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, controlEventProc, subclassId);
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

bool reportsItself(Event event) {
  return event == Event::LeftPressed || event == Event::RightPressed || event == Event::EnterPressed;
}

}  // namespace

Win32Window::Impl::~Impl() {
  sink = nullptr;  // whoever listened may be gone already
  if (HWND hwnd = window.load()) DestroyWindow(hwnd);
  if (font != nullptr) DeleteObject(font);
  if (greyBrush != nullptr) DeleteObject(greyBrush);
  if (storageMenu != nullptr) DestroyMenu(storageMenu);
}

bool Win32Window::Impl::create(EventSink& eventSink) {
  sink = &eventSink;
  threadId = GetCurrentThreadId();
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                                       ICC_INTERNET_CLASSES | ICC_TAB_CLASSES |
                                                                       ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  registerLogViewClass();

  HINSTANCE program = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = program;
  windowClass.hIcon = LoadIconW(program, MAKEINTRESOURCEW(VELMORA_ICON));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(VELMORA_ICON), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);

  const WindowDef& def = kMainWindowDef;
  HWND hwnd = CreateWindowExW(0, kWindowClass, toWide(def.caption).c_str(), kFrameStyle, def.x, def.y, def.width,
                              def.height, nullptr, nullptr, program, this);
  if (hwnd == nullptr) return false;
  window = hwnd;
  dpi = dpiOf(hwnd);
  if (dpi != 96) {
    SetWindowPos(hwnd, nullptr, 0, 0, scaled(def.width, dpi), scaled(def.height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  fontFace = installedChineseFace(toWide(def.fontName));
  greyBrush = CreateSolidBrush(RGB(192, 192, 192));
  storageMenu = createStorageMenu();

  createControls();
  stackControls();
  showSelectedPages();
  DragAcceptFiles(hwnd, TRUE);
  sink->windowCreated();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  return true;
}

void Win32Window::Impl::createControls() {
  HWND hwnd = window.load();
  for (const ControlDef& def : controlTable()) {
    HWND control = createControlWindow(hwnd, def, dpi);
    controls[static_cast<int>(def.id)] = control;
    if (control == nullptr) continue;
    if (def.flags & kVirtualRows) virtualRows[def.id];
    if (reportsItself(def.event)) {
      SetWindowSubclass(control, controlEventProc, static_cast<UINT_PTR>(def.id), reinterpret_cast<DWORD_PTR>(this));
    }
  }
  applyDpi(dpi);
}

// Bottom to top: containers, outer ones first, then the other controls in table
// order, so that a later control lies over an earlier one where they overlap.
void Win32Window::Impl::stackControls() {
  std::vector<const ControlDef*> order;
  for (const ControlDef& def : controlTable()) {
    if (isContainer(def.kind)) order.push_back(&def);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const ControlDef* a, const ControlDef* b) { return nestingDepth(a->id) < nestingDepth(b->id); });
  for (const ControlDef& def : controlTable()) {
    if (!isContainer(def.kind)) order.push_back(&def);
  }
  for (const ControlDef* def : order) {
    if (HWND control = at(def->id)) {
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// A control is shown when every tab page it lies on is the selected page of its tab.
bool Win32Window::Impl::onSelectedPages(ControlId id) {
  for (const PagePlace& place : pagesOf(id)) {
    if (SendMessageW(at(place.tab), TCM_GETCURSEL, 0, 0) != place.page) return false;
  }
  return true;
}

void Win32Window::Impl::showSelectedPages() {
  for (const bool showing : {false, true}) {  // hide the old page before showing the new one
    for (const ControlDef& def : controlTable()) {
      HWND control = at(def.id);
      if (control != nullptr && onSelectedPages(def.id) == showing) ShowWindow(control, showing ? SW_SHOWNA : SW_HIDE);
    }
  }
}

void Win32Window::Impl::applyDpi(int newDpi) {
  dpi = newDpi;
  HFONT newFont = createControlFont(fontFace, dpi);
  for (const ControlDef& def : controlTable()) {
    HWND control = at(def.id);
    if (control == nullptr) continue;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), FALSE);
    placeControlWindow(control, def, dpi);
    if (const int fieldHeight = fieldHeights[static_cast<int>(def.id)]) {
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), scaled(fieldHeight, dpi));
    }
    if (def.kind == ControlKind::PictureBox) {
      HBITMAP fitted = loadFittedPicture(PERMISSION_PANEL_PICTURE, scaled(def.width, dpi), scaled(def.height, dpi));
      if (HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
              SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fitted)))) {
        DeleteObject(old);
      }
    }
  }
  if (font != nullptr) DeleteObject(font);
  font = newFont;
  RedrawWindow(window.load(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Window::Impl::run(const std::function<void()>& work) {
  HWND hwnd = window.load();
  if (hwnd == nullptr) return;
  if (GetCurrentThreadId() == threadId) {
    work();
  } else {
    SendMessageW(hwnd, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&work));
  }
}

// Queued log text goes into the pane for one turn; the rest waits for the next turn,
// which comes after the user's input and painting when any wait.
void Win32Window::Impl::takeLog() {
  KillTimer(window.load(), kTakeLogTimer);
  HWND view = at(ControlId::编辑框_输出);
  const auto start = std::chrono::steady_clock::now();
  bool more = true;
  while (more && std::chrono::steady_clock::now() - start < kLogTurn) {
    const std::u16string slice = pendingLog.take(kLogSliceUnits, more);
    if (view != nullptr) appendToLogView(view, slice);
  }
  if (view != nullptr) showLogViewChanges(view);
  if (!more) return;
  if (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0) {
    SetTimer(window.load(), kTakeLogTimer, USER_TIMER_MINIMUM, nullptr);
  } else {
    PostMessageW(window.load(), kTakeLogMessage, 0, 0);
  }
}

void Win32Window::Impl::takeAllLog() {
  HWND view = at(ControlId::编辑框_输出);
  for (bool more = true; more;) {
    const std::u16string slice = pendingLog.take(SIZE_MAX, more);
    if (view != nullptr) appendToLogView(view, slice);
  }
  if (view != nullptr) showLogViewChanges(view);
}

void Win32Window::Impl::dispatch(ControlId id, Event event, const EventArgs& args) {
  if (sink != nullptr && event != Event::None && controlDef(id).event == event) sink->controlEvent(id, event, args);
}

void Win32Window::Impl::onCommand(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlId> id = controlOf(LOWORD(wParam));
  if (lParam == 0 || !id) return;
  switch (HIWORD(wParam)) {
    case BN_CLICKED:
      dispatch(*id, Event::Clicked, {});
      break;
    case CBN_SELCHANGE:
      dispatch(*id, Event::ItemSelected, {});
      break;
  }
}

void Win32Window::Impl::onNotify(const NMHDR& header) {
  const std::optional<ControlId> id = controlOf(header.idFrom);
  if (!id) return;
  if (header.code == NM_CLICK && controlDef(*id).kind == ControlKind::ListView) {
    const POINT at = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
    dispatch(*id, Event::Clicked, {at.x, at.y});
  } else if (header.code == TCN_SELCHANGE) {
    showSelectedPages();
  } else if (header.code == LVN_GETDISPINFOW) {
    // A list with virtual rows asks for the text of a cell it is about to draw.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
    const std::vector<std::vector<std::wstring>>* rows = virtualRowsOf(*id);
    if (rows == nullptr || (item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    const auto row = static_cast<std::size_t>(item.iItem), column = static_cast<std::size_t>(item.iSubItem);
    const std::wstring empty;
    const std::wstring& text = row < rows->size() && column < (*rows)[row].size() ? (*rows)[row][column] : empty;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
  }
}

HBRUSH Win32Window::Impl::editBrush(HDC dc, HWND edit) {
  const std::optional<ControlId> id = controlOf(GetDlgCtrlID(edit));
  const unsigned flags = id ? controlDef(*id).flags : 0;
  if (flags & kGreyBackground) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(192, 192, 192));
    return greyBrush;
  }
  return nullptr;
}

// Files dropped onto the outer tab control go to the page it shows; elsewhere they
// are ignored.
void Win32Window::Impl::onDropFiles(HDROP drop) {
  POINT point{};
  const bool inClient = DragQueryPoint(drop, &point) != FALSE;
  const std::vector<std::string> paths = takeDroppedFiles(drop);
  HWND tab = at(ControlId::高级选择夹1);
  if (!inClient || tab == nullptr || sink == nullptr) return;
  RECT area{};
  GetWindowRect(tab, &area);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
  if (!PtInRect(&area, point)) return;
  sink->filesDropped(static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)), paths);
}

LRESULT Win32Window::Impl::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunOnWindowThread:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    case kTakeLogMessage:
      takeLog();
      return 0;
    case WM_TIMER:
      if (wParam != kTakeLogTimer) break;
      takeLog();
      return 0;
    case kListFillStep:
      runListFillStep(hwnd, *reinterpret_cast<ListFill*>(lParam));
      return 0;
    case WM_COMMAND:
      onCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY:
      onNotify(*reinterpret_cast<const NMHDR*>(lParam));
      // No list needs to hear of each row deleted: emptying a list stays quick.
      return reinterpret_cast<const NMHDR*>(lParam)->code == LVN_DELETEALLITEMS ? TRUE : 0;
    case WM_CTLCOLOREDIT:
      if (HBRUSH brush = editBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      if (HWND bar = at(ControlId::状态条1)) SendMessageW(bar, WM_SIZE, 0, 0);
      return 0;
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      applyDpi(HIWORD(wParam));
      return 0;
    }
    case WM_DESTROY:
      if (sink != nullptr) sink->aboutToBeDestroyed();
      sink = nullptr;
      for (const ControlDef& def : controlTable()) {
        if (def.kind == ControlKind::PictureBox && at(def.id) != nullptr) {
          DeleteObject(reinterpret_cast<HGDIOBJ>(SendMessageW(at(def.id), STM_SETIMAGE, IMAGE_BITMAP, 0)));
        }
      }
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window = nullptr;
      controls.fill(nullptr);
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

Win32Window::Win32Window() : impl_(std::make_unique<Impl>()) {}
Win32Window::~Win32Window() = default;

bool Win32Window::create(EventSink& sink) { return impl_->create(sink); }

void Win32Window::runMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
