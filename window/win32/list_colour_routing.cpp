#include "window/win32/list_colour_routing.h"

#include <commctrl.h>

#include <map>
#include <vector>

namespace {

struct Route {
  HWND list;
  CustomDrawAnswerer* answerer;
};

// A parent whose procedure is replaced: the procedure before, and the lists routed.
struct RoutedParent {
  WNDPROC previous = nullptr;
  std::vector<Route> routes;
};

// The routed parents of this thread. The window's own procedure replaced by hand, not
// through comctl32's subclass chain: that chain looks its data up as a window
// property on every message, which under Wine asks the window server each time, and
// a list sends its parent a notification for every row it inserts or deletes.
std::map<HWND, RoutedParent>& routedParents() {
  thread_local std::map<HWND, RoutedParent> parents;
  return parents;
}

LRESULT CALLBACK onParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = routedParents().find(parent);
  if (found == routedParents().end()) return DefWindowProcW(parent, message, wParam, lParam);
  const WNDPROC previous = found->second.previous;
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW) {
      for (const Route& route : found->second.routes) {
        if (route.list != header->hwndFrom) continue;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        const CustomDrawReply reply = route.answerer->answerCustomDraw(
            draw->nmcd.dwDrawStage, static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem);
        if (reply.answered) return reply.result;
        if (reply.hasText) draw->clrText = static_cast<COLORREF>(reply.text);
        if (reply.hasBackground) draw->clrTextBk = static_cast<COLORREF>(reply.background);
        break;
      }
    }
  } else if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    routedParents().erase(found);
  }
  return CallWindowProcW(previous, parent, message, wParam, lParam);
}

}  // namespace

void routeListCustomDraw(HWND parent, HWND list, CustomDrawAnswerer& answerer) {
  auto [found, added] = routedParents().try_emplace(parent);
  if (added) {
    found->second.previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(onParentMessage)));
  }
  found->second.routes.push_back({list, &answerer});
}

void unrouteListCustomDraw(HWND parent, HWND list) {
  auto found = routedParents().find(parent);
  if (found == routedParents().end()) return;
  std::vector<Route>& routes = found->second.routes;
  std::erase_if(routes, [list](const Route& route) { return route.list == list; });
  // The previous procedure goes back only while no one has replaced ours since;
  // otherwise ours stays in the chain and passes everything on.
  if (routes.empty() && GetWindowLongPtrW(parent, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(onParentMessage)) {
    SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
    routedParents().erase(found);
  }
}
