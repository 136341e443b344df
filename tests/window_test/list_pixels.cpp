/*
 * Reads the on-screen colour of one list view cell: the cell's rectangle is fetched through memory
 * in the list's process, and the pixel is then read from the whole screen.
 */
#include "tests/window_test/list_pixels.h"

#include "tests/window_test/remote_memory.h"
#include "tests/window_test/window_probe.h"

#include <commctrl.h>

std::optional<COLORREF> listCellPixel(HANDLE process, HWND list, int row, int column) {
  RemoteMemory memory(process, sizeof(RECT));
  RECT rect{};
  // LVM_GETSUBITEMRECT reads its input from the rectangle itself: top carries the column and left
  // the LVIR_ flag. So the RECT is written into the list's process before the message and read
  // back after it.
  rect.top = column;
  rect.left = LVIR_BOUNDS;
  const auto ok = memory.ok() && memory.write(0, &rect, sizeof rect)
                      ? probe::send(list, LVM_GETSUBITEMRECT, row, memory.at())
                      : std::nullopt;
  if (!ok || !*ok || !memory.read(0, &rect, sizeof rect)) return std::nullopt;
  // A cell at left 100, right 200, top 20, bottom 38 is sampled at (196, 29) in client coordinates
  // before conversion to screen coordinates.
  POINT point{rect.right - 4, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  if (colour == CLR_INVALID) return std::nullopt;
  return colour;
}
