/*
 * Creates and runs the program's main window on one thread. create registers the window class,
 * makes a fixed frame, sizes it for the DPI, builds every control from the control table, stacks
 * them, shows them by tab page, then tells the sink. windowProc finds the Impl in the window's
 * user data and hands each message to handleMessage, which turns commands, notifications, drops
 * and reports from subclassed controls into sink events through dispatch. Other threads reach the
 * window only through run, which sends a private message carrying a function and waits for it.
 * WM_NCDESTROY clears every handle, so later calls to run do nothing.
 */
#include "window/control_font_win32.h"
#include "window/control_windows_win32.h"
#include "window/file_drop_win32.h"
#include "window/picture_win32.h"
#include "window/resource_ids.h"
#include "window/wide_text_win32.h"
#include "window/win32_window_impl_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Impl = Win32Window::Impl;

constexpr wchar_t kWindowClass[] = L"VelmoraMainWindow";
// The message is sent, not posted, so the function the pointer refers to is still alive when it
// runs: SendMessageW in run returns only after handleMessage has called it.
constexpr UINT kRunOnWindowThread = WM_APP + 1;  // lParam: const std::function<void()>*
// A fixed frame: the design has one size; the window may be minimised.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Subtracts kControlIdBase from a child window id to get a ControlId; an index of 0 or below, or
// at or past kControlCount, gives no control. For example, kControlIdBase + 5 gives control 5, and
// windows outside the table are ignored.
std::optional<ControlId> controlOf(UINT_PTR windowId) {
  const auto index = static_cast<long long>(windowId) - kControlIdBase;
  if (index <= 0 || index >= kControlCount) return std::nullopt;
  return static_cast<ControlId>(index);
}

// Containers lie below the controls they hold; page backgrounds count as containers.
bool isContainer(ControlKind kind) {
  return kind == ControlKind::Panel || kind == ControlKind::GroupBox || kind == ControlKind::TabControl;
}

// Follows container links up the table until the main window; a control held directly by the main
// window has depth 0, and one inside a panel inside a tab has depth 2.
int nestingDepth(ControlId id) {
  int depth = 0;
  for (ControlId at = controlDef(id).container; at != ControlId::MainWindow; at = controlDef(at).container) ++depth;
  return depth;
}

int dpiOf(HWND window) {
  // GetDpiForWindow came with Windows 10; before it, the screen's DPI applies.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // The lookup runs once and is cached in a static; the cast goes through a generic function
  // pointer to give GetProcAddress's result the right type.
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
  // WM_NCCREATE is the first message that carries the create parameters, so the Impl pointer given
  // to CreateWindowExW is stored here; messages before it find no Impl and get default handling.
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
  // The subclass data is the Impl and the subclass id is the ControlId, both set in
  // createControls.
  auto* impl = reinterpret_cast<Impl*>(data);
  const auto id = static_cast<ControlId>(subclassId);
  const Event event = controlDef(id).event;
  const EventArgs pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (event == (message == WM_LBUTTONDOWN ? Event::LeftPressed : Event::RightPressed)) {
        // The default procedure runs first, so a list has already moved its selection to the
        // pressed row when the sink hears of the press; the pointer is in the control's client
        // coordinates.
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
      // Removing the subclass on the control's last message keeps it from outliving the control.
      RemoveWindowSubclass(control, controlEventProc, subclassId);
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

// Only controls with one of these events get the subclass; the rest report to the parent through
// WM_COMMAND or WM_NOTIFY.
bool reportsItself(Event event) {
  return event == Event::LeftPressed || event == Event::RightPressed || event == Event::EnterPressed;
}

}  // namespace

// Clearing the sink before DestroyWindow means WM_DESTROY skips aboutToBeDestroyed; the font,
// brushes and menu are freed only after the window and its controls are gone.
Win32Window::Impl::~Impl() {
  sink = nullptr;  // whoever listened may be gone already
  if (HWND hwnd = window.load()) DestroyWindow(hwnd);
  if (font != nullptr) DeleteObject(font);
  if (greyBrush != nullptr) DeleteObject(greyBrush);
  if (blackBrush != nullptr) DeleteObject(blackBrush);
  if (storageMenu != nullptr) DestroyMenu(storageMenu);
}

// Must run on the thread that will run the message loop: the threadId recorded here decides
// whether run executes work directly or sends it.
bool Win32Window::Impl::create(EventSink& eventSink) {
  sink = &eventSink;
  threadId = GetCurrentThreadId();
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                                       ICC_INTERNET_CLASSES | ICC_TAB_CLASSES |
                                                                       ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);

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
  // The design sizes are 96-DPI values; they are rescaled through scaled only when the DPI
  // differs.
  if (dpi != 96) {
    SetWindowPos(hwnd, nullptr, 0, 0, scaled(def.width, dpi), scaled(def.height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  fontFace = installedChineseFace(toWide(def.fontName));
  greyBrush = CreateSolidBrush(RGB(192, 192, 192));
  blackBrush = CreateSolidBrush(RGB(0, 0, 0));
  storageMenu = createStorageMenu();

  // Order matters: controls need the DPI and font face set above, stacking and page visibility
  // need every control handle, and the sink hears windowCreated before the window is first shown.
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
    // A control that fails to be created leaves a null handle in its slot; the loops here and in
    // applyDpi, stackControls and showSelectedPages skip it.
    controls[static_cast<int>(def.id)] = control;
    if (control == nullptr) continue;
    if (reportsItself(def.event)) {
      SetWindowSubclass(control, controlEventProc, static_cast<UINT_PTR>(def.id), reinterpret_cast<DWORD_PTR>(this));
    }
    if (def.flags & kLogColours) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // else a multi-line edit stops at 32K
  }
  // Gives every control its font and DPI placement in one pass, also at 96 DPI.
  applyDpi(dpi);
}

// Bottom to top: containers, outer ones first, then the other controls in table
// order, so that a later control lies over an earlier one where they overlap.
void Win32Window::Impl::stackControls() {
  std::vector<const ControlDef*> order;
  for (const ControlDef& def : controlTable()) {
    if (isContainer(def.kind)) order.push_back(&def);
  }
  // stable_sort keeps table order among containers of equal depth, so sibling containers stack as
  // listed.
  std::stable_sort(order.begin(), order.end(),
                   [](const ControlDef* a, const ControlDef* b) { return nestingDepth(a->id) < nestingDepth(b->id); });
  for (const ControlDef& def : controlTable()) {
    if (!isContainer(def.kind)) order.push_back(&def);
  }
  for (const ControlDef* def : order) {
    if (HWND control = at(def->id)) {
      // Raising each control to HWND_TOP in turn leaves the last one on top, so the order list
      // runs from bottom to top.
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// A control is shown when every tab page it lies on is the selected page of its tab.
void Win32Window::Impl::showSelectedPages() {
  auto onSelectedPages = [this](ControlId id) {
    for (const PagePlace& place : pagesOf(id)) {
      // A control on no page passes the test and is shown; TCM_GETCURSEL gives -1 when no page is
      // selected, which matches no page.
      if (SendMessageW(at(place.tab), TCM_GETCURSEL, 0, 0) != place.page) return false;
    }
    return true;
  };
  for (const bool showing : {false, true}) {  // hide the old page before showing the new one
    for (const ControlDef& def : controlTable()) {
      HWND control = at(def.id);
      // SW_SHOWNA shows the control without activating it, so focus stays where it was.
      if (control != nullptr && onSelectedPages(def.id) == showing) ShowWindow(control, showing ? SW_SHOWNA : SW_HIDE);
    }
  }
}

void Win32Window::Impl::applyDpi(int newDpi) {
  dpi = newDpi;
  // The new font is made before the old one is deleted, so no control ever holds a deleted font
  // handle.
  HFONT newFont = createControlFont(fontFace, dpi);
  for (const ControlDef& def : controlTable()) {
    HWND control = at(def.id);
    if (control == nullptr) continue;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), FALSE);
    placeControlWindow(control, def, dpi);
    // A nonzero fieldHeights entry is sent as a combo-box selection-field height (wParam -1
    // addresses the field, not the list items), rescaled for the DPI.
    if (const int fieldHeight = fieldHeights[static_cast<int>(def.id)]) {
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), scaled(fieldHeight, dpi));
    }
    if (def.kind == ControlKind::PictureBox) {
      // The picture is reloaded at the scaled size. The previous bitmap that STM_SETIMAGE returns
      // is deleted here; the current one is deleted in WM_DESTROY.
      HBITMAP fitted = loadFittedPicture(PERMISSION_PANEL_PICTURE, scaled(def.width, dpi), scaled(def.height, dpi));
      if (HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
              SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fitted)))) {
        DeleteObject(old);
      }
    }
  }
  if (font != nullptr) DeleteObject(font);
  font = newFont;
  // RDW_ALLCHILDREN repaints the children too, so they show the new font and placement.
  RedrawWindow(window.load(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Returns only after work has finished: it runs directly on the window's thread and through a
// blocking SendMessageW from any other thread. Before create, or after WM_NCDESTROY, the work is
// dropped silently, so callers check their own results, as routeCustomDraw does with its list
// handle.
void Win32Window::Impl::run(const std::function<void()>& work) {
  HWND hwnd = window.load();
  if (hwnd == nullptr) return;
  if (GetCurrentThreadId() == threadId) {
    work();
  } else {
    SendMessageW(hwnd, kRunOnWindowThread, 0, reinterpret_cast<LPARAM>(&work));
  }
}

void Win32Window::Impl::dispatch(ControlId id, Event event, const EventArgs& args) {
  // Only the event the table names for a control reaches the sink, so a control's other
  // notifications are dropped; once sink is null, nothing is sent.
  if (sink != nullptr && event != Event::None && controlDef(id).event == event) sink->controlEvent(id, event, args);
}

void Win32Window::Impl::onCommand(WPARAM wParam, LPARAM lParam) {
  const std::optional<ControlId> id = controlOf(LOWORD(wParam));
  // lParam is zero for menu and accelerator commands, which come from no control window.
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
  // The header is read as an NMITEMACTIVATE only for list views, which send NM_CLICK with that
  // structure; the point is in the list's client coordinates.
  if (header.code == NM_CLICK && controlDef(*id).kind == ControlKind::ListView) {
    const POINT at = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
    dispatch(*id, Event::Clicked, {at.x, at.y});
  } else if (header.code == TCN_SELCHANGE) {
    // Any tab's change re-checks every control, because with nested tabs a control's visibility
    // depends on several tabs.
    showSelectedPages();
  }
}

// Returning null makes WM_CTLCOLOREDIT fall through to default colouring; the brushes returned
// belong to Impl and are freed in the destructor.
HBRUSH Win32Window::Impl::editBrush(HDC dc, HWND edit) {
  const std::optional<ControlId> id = controlOf(GetDlgCtrlID(edit));
  const unsigned flags = id ? controlDef(*id).flags : 0;
  if (flags & kLogColours) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    return blackBrush;
  }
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
  // The point is in the main window's client coordinates; the result is false for a drop outside
  // the client area.
  const bool inClient = DragQueryPoint(drop, &point) != FALSE;
  const std::vector<std::string> paths = takeDroppedFiles(drop);
  HWND tab = at(ControlId::高级选择夹1);
  if (!inClient || tab == nullptr || sink == nullptr) return;
  RECT area{};
  GetWindowRect(tab, &area);
  // The tab's screen rectangle is mapped into the same client coordinates as the drop point before
  // the test.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
  if (!PtInRect(&area, point)) return;
  // The sink gets the index of the tab's selected page, counted from 0 as TCM_GETCURSEL gives it.
  sink->filesDropped(static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)), paths);
}

LRESULT Win32Window::Impl::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunOnWindowThread:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    case WM_COMMAND:
      onCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY:
      onNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_CTLCOLOREDIT:
      if (HBRUSH brush = editBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      // Forwarding WM_SIZE lets the status bar fit itself to the new client width.
      if (HWND bar = at(ControlId::状态条1)) SendMessageW(bar, WM_SIZE, 0, 0);
      return 0;
    case WM_DPICHANGED: {
      // lParam holds the rectangle suggested for the new DPI and HIWORD(wParam) the new DPI; the
      // frame is moved first so that controls are placed in the resized client area.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      applyDpi(HIWORD(wParam));
      return 0;
    }
    // The sink hears aboutToBeDestroyed once and is then cleared, so no events reach it while the
    // controls are torn down. The picture bitmaps owned here are detached and deleted, and
    // PostQuitMessage ends runMessageLoop.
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
      // Clearing window makes run drop any further work, and emptying the handle table leaves no
      // stale control handles.
      window = nullptr;
      controls.fill(nullptr);
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

Win32Window::Win32Window() : impl_(std::make_unique<Impl>()) {}
Win32Window::~Win32Window() = default;

bool Win32Window::create(EventSink& sink) { return impl_->create(sink); }

// Loops until GetMessageW returns 0 for the WM_QUIT that WM_DESTROY posts, or -1 on error.
// TranslateMessage produces the WM_CHAR messages that the edit subclass filters.
void Win32Window::runMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
