// The controls operations of the Win32 window. Each runs as one step on the window's
// thread (see Impl::run); message boxes and dialogs stay on the calling thread.
#include "window/win32/control_windows.h"
#include "window/win32/dialogs.h"
#include "window/win32/form_dialog.h"
#include "window/win32/wide_text.h"
#include "window/win32/win32_window_impl.h"

#include <commctrl.h>

#include <algorithm>

namespace {

ControlKind kindOf(ControlId id) { return controlDef(id).kind; }

bool isLogPane(ControlId id) { return (controlDef(id).flags & kLogColours) != 0; }

// Sizes the buffer one place wider than the reported length to hold the terminating null, then
// trims it to the count GetWindowTextW copied, so the result never ends in a null and an empty
// control gives an empty string.
std::wstring windowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

// An index outside the list makes the length CB_ERR and gives an empty string; otherwise the
// buffer gets one extra place for the null and is cut to the copied count, or emptied when the
// copy fails.
std::wstring comboItem(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
  item.resize(copied == CB_ERR ? 0 : copied);
  return item;
}

// A row's cells as the list shows them: one per column at most.
std::vector<std::wstring> wideCells(ControlId id, const std::vector<std::string>& cells) {
  std::vector<std::wstring> wide;
  // Cells beyond the control table's column count are dropped and a short row stays short: with 3
  // columns, 5 cells give 3 and 2 cells give 2, and readers treat a missing cell as empty text.
  for (std::size_t column = 0; column < controlDef(id).columns.size() && column < cells.size(); ++column) {
    wide.push_back(toWide(cells[column]));
  }
  return wide;
}

int listRowCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// The row is checked against the list's current item count and the column against the control
// table, so cell() and setCell() index kept virtual rows only below the count the list was last
// given.
bool isCell(ControlId id, HWND list, int row, int column) {
  return row >= 0 && row < listRowCount(list) && column >= 0 &&
         column < static_cast<int>(controlDef(id).columns.size());
}

// LVM_SETITEMTEXTW reads only the subitem index and the text, so column 0 sets the row's item text
// and higher columns set its subitems.
void setListCell(HWND list, int row, int column, const std::string& text) {
  std::wstring wide = toWide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

std::wstring listCell(HWND list, int row, int column) {
  // The list copies at most the buffer's size: grow it until the text fits.
  for (std::size_t size = 256;; size *= 2) {
    std::wstring text(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    const auto length =
        static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // The returned length is the count copied. A length of size-1 may mean the text was cut, so
    // only a shorter one is taken as whole. For example, with size 256 and a 300-character cell,
    // 255 are copied, 256 is not below 256, and the loop retries with 512.
    if (length + 1 < size) {
      text.resize(length);
      return text;
    }
  }
}

// Valid indices come from the statusParts() table, so a part the table does not list is neither
// read nor written.
bool isStatusPart(int index) { return index >= 0 && index < static_cast<int>(statusParts().size()); }

}  // namespace

std::string Win32Window::text(ControlId id) {
  return impl_->call(std::string(), [&] {
    HWND control = impl_->at(id);
    if (control == nullptr) return std::string();
    if (isLogPane(id)) impl_->takeAllLog();  // what was appended before is part of the text
    // IP address fields are read through their own helper; every other kind gives its window text
    // passed through fromWide.
    return kindOf(id) == ControlKind::IpAddress ? ipAddressText(control) : fromWide(windowText(control));
  });
}

void Win32Window::setText(ControlId id, const std::string& text) {
  impl_->run([&] {
    HWND control = impl_->at(id);
    if (control == nullptr) return;
    if (isLogPane(id)) impl_->pendingLog.clear();  // what was appended before is replaced too
    if (kindOf(id) == ControlKind::IpAddress) {
      setIpAddressText(control, text);
    } else {
      SetWindowTextW(control, toWide(text).c_str());
    }
  });
}

// The log pane's text is queued and taken by the window's thread in turns (Impl::takeLog),
// so no thread waits for the window and the window never spends long on one append.
void Win32Window::appendText(ControlId id, const std::string& text) {
  if (isLogPane(id)) {
    // Before create() or after destruction `window` is null and the text is dropped. The posted
    // message wakes the window's thread to take the queue in, and nothing is posted when push
    // returns false.
    HWND window = impl_->window.load();
    // The text is converted to UTF-16 from code page 936 here, on the caller's thread, not through
    // toWide as the other operations do.
    if (window != nullptr && impl_->pendingLog.push(textToUtf16(text, CodePage::Gbk936))) {
      PostMessageW(window, Impl::kTakeLogMessage, 0, 0);
    }
    return;
  }
  impl_->run([&] {
    HWND control = impl_->at(id);
    if (control == nullptr) return;
    // Controls other than edits have no selection to replace, so their whole text is read,
    // extended and written back.
    if (kindOf(id) != ControlKind::Edit) {
      SetWindowTextW(control, (windowText(control) + toWide(text)).c_str());
      return;
    }
    // An empty selection placed at the end and then replaced appends without rewriting the
    // existing text; EM_SCROLLCARET brings the end into view.
    const int end = GetWindowTextLengthW(control);
    SendMessageW(control, EM_SETSEL, end, end);
    SendMessageW(control, EM_SCROLLCARET, 0, 0);
    SendMessageW(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(toWide(text).c_str()));
  });
}

bool Win32Window::isEnabled(ControlId id) {
  return impl_->call(false, [&] { return impl_->at(id) != nullptr && IsWindowEnabled(impl_->at(id)) != FALSE; });
}

void Win32Window::setEnabled(ControlId id, bool enabled) {
  impl_->run([&] {
    if (HWND control = impl_->at(id)) EnableWindow(control, enabled);
  });
}

void Win32Window::setFocus(ControlId id) {
  impl_->run([&] {
    if (HWND control = impl_->at(id)) SetFocus(control);
  });
}

bool Win32Window::isChecked(ControlId id) {
  // Only BST_CHECKED counts, so an indeterminate three-state box reads as unchecked; a missing
  // control reads as unchecked too.
  return impl_->call(
      false, [&] { return impl_->at(id) != nullptr && SendMessageW(impl_->at(id), BM_GETCHECK, 0, 0) == BST_CHECKED; });
}

void Win32Window::setChecked(ControlId id, bool checked) {
  impl_->run([&] {
    if (HWND control = impl_->at(id)) SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  });
}

std::vector<std::string> Win32Window::items(ControlId id) {
  return impl_->call(std::vector<std::string>(), [&] {
    std::vector<std::string> result;
    HWND combo = impl_->at(id);
    // Only combo boxes have items; any other kind, or a missing control, gives an empty list.
    if (combo == nullptr || kindOf(id) != ControlKind::ComboBox) return result;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) result.push_back(fromWide(comboItem(combo, index)));
    return result;
  });
}

void Win32Window::setItems(ControlId id, const std::vector<std::string>& items) {
  impl_->run([&] {
    HWND combo = impl_->at(id);
    if (combo == nullptr || kindOf(id) != ControlKind::ComboBox) return;
    // Emptying the list also empties the edit field; the field keeps its text.
    const std::wstring shown = windowText(combo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
    }
    SetWindowTextW(combo, shown.c_str());
  });
}

void Win32Window::addItem(ControlId id, const std::string& item) {
  impl_->run([&] {
    HWND combo = impl_->at(id);
    if (combo != nullptr && kindOf(id) == ControlKind::ComboBox) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
    }
  });
}

void Win32Window::setSelectionFieldHeight(ControlId id, int pixels) {
  impl_->run([&] {
    HWND combo = impl_->at(id);
    if (combo == nullptr || kindOf(id) != ControlKind::ComboBox) return;
    impl_->fieldHeights[static_cast<int>(id)] = pixels;  // kept for a change of DPI
    // A wParam of -1 sets the height of the selection field rather than of the list items;
    // scaled() converts the design pixels to the window's current dpi.
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), scaled(pixels, impl_->dpi));
  });
}

int Win32Window::selectedIndex(ControlId id) {
  return impl_->call(-1, [&] {
    HWND control = impl_->at(id);
    if (control == nullptr) return -1;
    // A combo box gives CB_GETCURSEL, which is -1 with nothing selected. A list view gives the
    // first selected row, searched from -1, that is from the start, or -1.
    switch (kindOf(id)) {
      case ControlKind::ComboBox:
        return static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
      case ControlKind::ListView:
        return static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
      default:
        return -1;
    }
  });
}

void Win32Window::setSelectedIndex(ControlId id, int index) {
  impl_->run([&] {
    HWND control = impl_->at(id);
    if (control == nullptr) return;
    if (kindOf(id) == ControlKind::ComboBox) {
      // An index of -1 clears the combo box's selection.
      SendMessageW(control, CB_SETCURSEL, index, 0);
    } else if (kindOf(id) == ControlKind::ListView) {
      // Clearing selected and focused on every row first (item -1, state 0) leaves at most one row
      // selected, and an index outside the rows then leaves none.
      LVITEMW state{};
      state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
      if (index < 0 || index >= listRowCount(control)) return;
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(control, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
      SendMessageW(control, LVM_ENSUREVISIBLE, index, FALSE);
    }
  });
}

int Win32Window::rowCount(ControlId id) {
  return impl_->call(0, [&] { return impl_->at(id) != nullptr ? listRowCount(impl_->at(id)) : 0; });
}

void Win32Window::clearRows(ControlId id) {
  impl_->run([&] {
    HWND list = impl_->at(id);
    if (list == nullptr) return;
    // A virtual list holds no items of its own. Emptying the kept rows and setting the count to
    // zero clears it, where LVM_DELETEALLITEMS serves ordinary lists.
    if (auto* rows = impl_->virtualRowsOf(id)) {
      rows->clear();
      SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
      return;
    }
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  });
}

int Win32Window::addRow(ControlId id, const std::vector<std::string>& cells) {
  return impl_->call(-1, [&] {
    HWND list = impl_->at(id);
    if (list == nullptr || kindOf(id) != ControlKind::ListView) return -1;
    if (auto* rows = impl_->virtualRowsOf(id)) {
      rows->push_back(wideCells(id, cells));
      // LVSICF_NOSCROLL keeps the view where it is. The new row's index is the last position: with
      // 4 rows before, it is 4.
      SendMessageW(list, LVM_SETITEMCOUNT, rows->size(), LVSICF_NOSCROLL);
      return static_cast<int>(rows->size()) - 1;
    }
    std::wstring first = cells.empty() ? std::wstring() : toWide(cells[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at the current count puts the row at the end. The list returns the index it used,
    // or -1 on failure, in which case no subitems are set and -1 is returned.
    item.iItem = listRowCount(list);
    item.pszText = first.data();
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    const std::size_t columns = controlDef(id).columns.size();
    for (std::size_t column = 1; row >= 0 && column < columns && column < cells.size(); ++column) {
      setListCell(list, row, static_cast<int>(column), cells[column]);
    }
    return row;
  });
}

// A list with virtual rows keeps them in the window and asks for those it draws: the
// rows are converted on the calling thread and handed over whole.
void Win32Window::setVirtualRows(ControlId id, const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::vector<std::wstring>> wide;
  wide.reserve(rows.size());
  for (const std::vector<std::string>& cells : rows) wide.push_back(wideCells(id, cells));
  impl_->run([&] {
    HWND list = impl_->at(id);
    auto* kept = impl_->virtualRowsOf(id);
    // Lists without virtual rows are left unchanged.
    if (list == nullptr || kept == nullptr) return;
    *kept = std::move(wide);
    // The new count and a full repaint make the list ask again for every shown row, since the rows
    // at the same indices may now hold other text.
    SendMessageW(list, LVM_SETITEMCOUNT, kept->size(), 0);
    InvalidateRect(list, nullptr, TRUE);
  });
}

std::string Win32Window::cell(ControlId id, int row, int column) {
  return impl_->call(std::string(), [&] {
    HWND list = impl_->at(id);
    if (list == nullptr || !isCell(id, list, row, column)) return std::string();
    if (const auto* rows = impl_->virtualRowsOf(id)) {
      // A kept row may be shorter than the column count; its missing cells read as empty.
      const std::vector<std::wstring>& cells = (*rows)[row];
      return column < static_cast<int>(cells.size()) ? fromWide(cells[column]) : std::string();
    }
    return fromWide(listCell(list, row, column));
  });
}

void Win32Window::setCell(ControlId id, int row, int column, const std::string& text) {
  impl_->run([&] {
    HWND list = impl_->at(id);
    if (list == nullptr || !isCell(id, list, row, column)) return;
    if (auto* rows = impl_->virtualRowsOf(id)) {
      std::vector<std::wstring>& cells = (*rows)[row];
      // A short row is grown just far enough to reach the column, then only that row is redrawn.
      cells.resize(std::max(cells.size(), static_cast<std::size_t>(column) + 1));
      cells[column] = toWide(text);
      SendMessageW(list, LVM_REDRAWITEMS, row, row);
      return;
    }
    setListCell(list, row, column, text);
  });
}

std::string Win32Window::statusPart(int index) {
  return impl_->call(std::string(), [&] {
    HWND bar = impl_->at(ControlId::状态条1);
    if (bar == nullptr || !isStatusPart(index)) return std::string();
    // The status bar returns the length in the low word and drawing flags in the high word, hence
    // LOWORD on both the length and the copied count.
    std::wstring text(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, index, 0)) + 1, L'\0');
    text.resize(LOWORD(SendMessageW(bar, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.data()))));
    return fromWide(text);
  });
}

void Win32Window::setStatusPart(int index, const std::string& text) {
  impl_->run([&] {
    HWND bar = impl_->at(ControlId::状态条1);
    if (bar != nullptr && isStatusPart(index)) {
      SendMessageW(bar, SB_SETTEXTW, index, reinterpret_cast<LPARAM>(toWide(text).c_str()));
    }
  });
}

BoxAnswer Win32Window::messageBox(const std::string& text, const std::string& title, BoxButtons buttons) {
  return showMessageBox(text, title, buttons);
}

// The dialogs belong to the main window when opened on its thread; a worker's dialog
// has no owner, as a window of another thread cannot own it safely.
std::string Win32Window::chooseOpenFile(const std::string& title, const std::string& filter,
                                        const std::string& initialFolder) {
  return askOpenFile(GetCurrentThreadId() == impl_->threadId ? impl_->window.load() : nullptr, title, filter,
                     initialFolder);
}

std::string Win32Window::chooseFolder(const std::string& title) {
  return askFolder(GetCurrentThreadId() == impl_->threadId ? impl_->window.load() : nullptr, title);
}

// Owned by the main window, which a worker's dialog may not be (see above): a worker
// has the window's thread show it.
std::optional<std::vector<std::string>> Win32Window::askForm(const std::string& title,
                                                             const std::vector<FormField>& fields) {
  return impl_->call(std::optional<std::vector<std::string>>(),
                     [&] { return showFormDialog(impl_->window.load(), title, fields); });
}

void Win32Window::setMenuItemEnabled(StorageMenuItem item, bool enabled) {
  impl_->run([&] {
    const auto menu = storageMenu();
    // Menu command ids are the table position plus one, so entry 0 has command 1. Every table
    // entry matching `item` is changed, and popupStorageMenu() relies on the same numbering.
    for (std::size_t index = 0; index < menu.size(); ++index) {
      if (menu[index].item == item) {
        EnableMenuItem(impl_->storageMenu, static_cast<UINT>(index + 1),
                       MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
      }
    }
  });
}

StorageMenuItem Win32Window::popupStorageMenu() {
  // When the window is gone the fallback StorageMenuItem::Count stands for no choice.
  return impl_->call(StorageMenuItem::Count, [&] {
    POINT pointer{};
    GetCursorPos(&pointer);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen command id instead of posting it, and 0
    // when the menu is dismissed. Both 0 and ids beyond the table map to StorageMenuItem::Count.
    const auto chosen = static_cast<std::size_t>(TrackPopupMenu(
        impl_->storageMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, impl_->window.load(), nullptr));
    const auto menu = storageMenu();
    return chosen >= 1 && chosen <= menu.size() ? menu[chosen - 1].item : StorageMenuItem::Count;
  });
}
