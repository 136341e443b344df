#include "window/list_colour_routing_win32.h"

#include <commctrl.h>

namespace {

// The parent's procedure while the routing is installed. The subclass id is the list's
// window handle, so each list has its own routing; the reference data the answerer.
LRESULT CALLBACK onParentMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                 DWORD_PTR data) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW && reinterpret_cast<UINT_PTR>(header->hwndFrom) == subclassId) {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      const CustomDrawReply reply = reinterpret_cast<CustomDrawAnswerer*>(data)->answerCustomDraw(
          draw->nmcd.dwDrawStage, static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem);
      if (reply.answered) return reply.result;
      if (reply.hasText) draw->clrText = static_cast<COLORREF>(reply.text);
      if (reply.hasBackground) draw->clrTextBk = static_cast<COLORREF>(reply.background);
    }
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(parent, onParentMessage, subclassId);
  }
  return DefSubclassProc(parent, message, wParam, lParam);
}

}  // namespace

void routeListCustomDraw(HWND parent, HWND list, CustomDrawAnswerer& answerer) {
  SetWindowSubclass(parent, onParentMessage, reinterpret_cast<UINT_PTR>(list), reinterpret_cast<DWORD_PTR>(&answerer));
}

void unrouteListCustomDraw(HWND parent, HWND list) {
  if (IsWindow(parent)) RemoveWindowSubclass(parent, onParentMessage, reinterpret_cast<UINT_PTR>(list));
}
