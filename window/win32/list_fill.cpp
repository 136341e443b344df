#include "window/win32/list_fill.h"

#include "window/win32/wide_text.h"

#include <commctrl.h>

#include <chrono>

namespace {

void insertRow(HWND list, int index, const std::vector<std::string>& cells, std::size_t columns) {
  LVITEMW item{};
  for (std::size_t column = 0; column < columns; ++column) {
    std::wstring text = column < cells.size() ? toWide(cells[column]) : std::wstring();
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = static_cast<int>(column);
    item.pszText = text.data();
    if (column == 0) {
      if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0) return;
    } else {
      SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    }
  }
}

}  // namespace

void beginListFill(ListFill& fill) {
  SendMessageW(fill.list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(fill.list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(fill.list, LVM_SETITEMCOUNT, fill.rows->size(), LVSICF_NOINVALIDATEALL);
  fill.next = 0;
}

bool continueListFill(ListFill& fill, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  const std::vector<std::vector<std::string>>& rows = *fill.rows;
  while (fill.next < rows.size()) {
    insertRow(fill.list, static_cast<int>(fill.next), rows[fill.next], fill.columns);
    ++fill.next;
    // The clock is read every few rows: reading it costs more than a row under Wine.
    if (fill.next % 16 == 0 && std::chrono::steady_clock::now() >= end) break;
  }
  if (fill.next < rows.size()) return false;
  SendMessageW(fill.list, WM_SETREDRAW, TRUE, 0);
  if (fill.belongsShown) ShowWindow(fill.list, fill.belongsShown() ? SW_SHOWNA : SW_HIDE);
  InvalidateRect(fill.list, nullptr, TRUE);
  return true;
}

void runListFillStep(HWND window, ListFill& fill) {
  // A slice short enough that the window never seems to hang between two of them.
  constexpr int kSliceMilliseconds = 10;
  if (continueListFill(fill, kSliceMilliseconds)) {
    SetEvent(fill.done);
  } else {
    PostMessageW(window, kListFillStep, 0, reinterpret_cast<LPARAM>(&fill));
  }
}
