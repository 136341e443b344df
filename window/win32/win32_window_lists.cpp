// The list view operations of the Win32 window that go beyond single rows: filling a
// list with many rows at once, its colours and the routing of its custom-draw; and
// the message box owned by the main window.
#include "window/win32/dialogs.h"
#include "window/win32/list_colour_routing.h"
#include "window/win32/list_fill.h"
#include "window/win32/win32_window_impl.h"

#include <commctrl.h>

namespace {

// Ends a routing on the window's thread; after the window is gone there is nothing
// to end (the routing removes itself when the parent is destroyed).
class Win32DrawRouting : public DrawRouting {
 public:
  Win32DrawRouting(Win32Window::Impl& impl, HWND list) : impl_(impl), list_(list) {}
  ~Win32DrawRouting() override {
    impl_.run([this] { unrouteListCustomDraw(impl_.window.load(), list_); });
  }
  Win32DrawRouting(const Win32DrawRouting&) = delete;
  Win32DrawRouting& operator=(const Win32DrawRouting&) = delete;

 private:
  Win32Window::Impl& impl_;
  HWND list_;
};

}  // namespace

void Win32Window::setRows(ControlId id, const std::vector<std::vector<std::string>>& rows) {
  if (controlDef(id).flags & kVirtualRows) {
    setVirtualRows(id, rows);
    return;
  }
  ListFill fill;
  fill.rows = &rows;
  fill.columns = controlDef(id).columns.size();
  fill.belongsShown = [this, id] { return impl_->onSelectedPages(id); };
  if (GetCurrentThreadId() == impl_->threadId) {
    fill.list = impl_->at(id);
    if (fill.list == nullptr) return;
    beginListFill(fill);
    while (!continueListFill(fill, 1000)) {
    }
    return;
  }
  fill.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (fill.done == nullptr) return;
  bool started = false;
  impl_->run([&] {
    fill.list = impl_->at(id);
    if (fill.list == nullptr || controlDef(id).kind != ControlKind::ListView) return;
    beginListFill(fill);
    started = true;
    runListFillStep(impl_->window.load(), fill);
  });
  // The steps run on the window's thread; a window closed meanwhile takes them along.
  while (started && WaitForSingleObject(fill.done, 200) == WAIT_TIMEOUT && impl_->window.load() != nullptr) {
  }
  CloseHandle(fill.done);
}

void Win32Window::setListColours(ControlId id, Colour background, Colour text) {
  impl_->run([&] {
    HWND list = impl_->at(id);
    if (list == nullptr) return;
    SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    InvalidateRect(list, nullptr, TRUE);
  });
}

std::unique_ptr<DrawRouting> Win32Window::routeCustomDraw(ControlId id, CustomDrawAnswerer& answerer) {
  HWND list = nullptr;
  impl_->run([&] {
    list = impl_->at(id);
    if (list != nullptr) routeListCustomDraw(impl_->window.load(), list, answerer);
  });
  if (list == nullptr) return nullptr;
  return std::make_unique<Win32DrawRouting>(*impl_, list);
}

BoxAnswer Win32Window::ownedMessageBox(const std::string& text, const std::string& title, BoxButtons buttons) {
  return showOwnedMessageBox(GetCurrentThreadId() == impl_->threadId ? impl_->window.load() : nullptr, text, title,
                             buttons);
}
