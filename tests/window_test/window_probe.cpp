/*
 * Drives another process's windows from outside through window messages. Calls that need an answer
 * go through send(), which bounds the wait with SendMessageTimeoutW and reports a hung or failed
 * window as an empty optional. Plain text messages pass local buffers directly. The TargetProcess
 * readers use common-control messages that carry pointers: each puts the message structure at the
 * start of a RemoteMemory block in the target process and its text buffer at kTextOffset, sends
 * the remote address, then copies both back. Text arrives as UTF-16 and narrow() turns it into
 * code page 936 strings; wide() and printable() convert the other ways.
 */
#include "tests/window_test/window_probe.h"

#include "host/code_page.h"
#include "tests/window_test/remote_memory.h"

#include <commctrl.h>

#include <chrono>
#include <thread>

namespace probe {
namespace {

// Limit for each sent message. SMTO_ABORTIFHUNG also makes a window the system already treats as
// hung fail at once, instead of waiting out the limit.
constexpr UINT kSendTimeoutMs = 5000;
// Capacity of the remote text buffer in UTF-16 units, also passed to the controls as cchTextMax.
constexpr int kTextChars = 8192;
// Layout of the remote blocks: the message's structure, then its text buffer.
constexpr std::size_t kTextOffset = 512;
// Structure area plus text buffer: 512 + 8192 * 2 = 16896 bytes. Each structure sent through
// sendWithText must fit in the first 512 bytes so that it does not overlap the text.
constexpr std::size_t kBlockSize = kTextOffset + kTextChars * sizeof(wchar_t);

// Reads the zero-terminated text the control wrote into the block's text buffer.
std::string remoteText(const RemoteMemory& memory) {
  std::wstring text(kTextChars, L'\0');
  // A failed read gives an empty string rather than whatever the local buffer held.
  if (!memory.read(kTextOffset, text.data(), text.size() * sizeof(wchar_t))) return {};
  // wcsnlen bounds the scan by the buffer size, so a buffer filled without a terminator keeps all
  // 8192 units.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return narrow(text);
}

// Sends a message whose lParam points to `structure` copied into the program's
// process, with `textField` (a member of the copy) pointing to the block's text
// buffer. The structure comes back as the control left it.
template <typename Structure>
std::optional<LRESULT> sendWithText(HWND window, UINT message, WPARAM wParam, Structure& structure,
                                    LPWSTR Structure::*textField, RemoteMemory& memory) {
  // Without a remote block there is nowhere to put the pointers, so the message is not sent at
  // all.
  if (!memory.ok()) return std::nullopt;
  // The pointer written into the copy is an address in the target process; it means nothing here
  // and is only used by the control.
  structure.*textField = reinterpret_cast<LPWSTR>(memory.at(kTextOffset));
  const wchar_t nothing = L'\0';
  // A terminator goes at the start of the text buffer, so a control that answers without writing
  // text reads back as empty rather than as leftovers from an earlier call on the same block.
  if (!memory.write(0, &structure, sizeof structure) || !memory.write(kTextOffset, &nothing, sizeof nothing)) {
    return std::nullopt;
  }
  // lParam is the remote address of the structure, which the control fills in within its own
  // process.
  const auto result = send(window, message, wParam, memory.at(0));
  // The copy is read back because callers need fields the control set, such as the column width
  // and format in listColumns. The result is returned only if that read succeeds.
  if (!memory.read(0, &structure, sizeof structure)) return std::nullopt;
  return result;
}

}  // namespace

// Converts through UTF-16, then widens each char16_t to a wchar_t, which on Windows has the same
// 16-bit width.
std::wstring wide(const std::string& text) {
  const std::u16string utf16 = textToUtf16(text, CodePage::Gbk936);
  return std::wstring(utf16.begin(), utf16.end());
}

// Copies each wchar_t into a char16_t string before converting; utf16ToText is called here without
// an explicit code page.
std::string narrow(const std::wstring& text) { return utf16ToText(std::u16string(text.begin(), text.end())); }

std::string printable(const std::string& text) {
  // Round trip from code page 936 through UTF-16 to UTF-8, for texts the test prints.
  return utf16ToText(textToUtf16(text, CodePage::Gbk936), CodePage::Utf8);
}

bool waitUntil(int milliseconds, const std::function<bool()>& done) {
  // done() is checked before the first sleep, so a condition already true costs no delay and a
  // zero limit still checks once. A check lasting 1000 ms polls about 21 times, the last just as
  // the deadline is reached.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<LRESULT> send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // A nonzero return means the window answered, and only then is result valid; a timeout and a
  // failure both give nothing.
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

std::string windowText(HWND window) {
  const auto length = send(window, WM_GETTEXTLENGTH);
  // A zero length, a negative reply or no answer all give an empty string without a second
  // message.
  if (!length || *length <= 0) return {};
  // One unit more than the length, for the terminator WM_GETTEXT writes.
  std::wstring text(*length + 1, L'\0');
  const auto copied = send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // WM_GETTEXT returns the units copied without the terminator. Text that got shorter between the
  // two messages is cut there, and no answer leaves the string empty.
  text.resize(copied ? static_cast<std::size_t>(*copied) : 0);
  return narrow(text);
}

void setWindowText(HWND window, const std::string& text) {
  const std::wstring value = wide(text);
  // The system copies WM_SETTEXT's string into the other process, so a local pointer works here,
  // unlike the common-control messages handled by TargetProcess. The result is not checked.
  send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

std::string className(HWND window) {
  wchar_t name[256] = {};
  // A name longer than 255 units is truncated; if the call fails, the zeroed buffer gives an empty
  // name.
  GetClassNameW(window, name, 256);
  return narrow(name);
}

RECT rectIn(HWND window, HWND container) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so mapping both
  // corners from the desktop gives coordinates in the container's client area.
  MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void pressAt(HWND control, POINT point) {
  // x goes into the low word and y into the high word, both in the control's client coordinates.
  const LPARAM where = MAKELPARAM(point.x, point.y);
  // Down with MK_LBUTTON, then up; both are posted, so they are queued in that order.
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(control, WM_LBUTTONUP, 0, where);
}

std::vector<HWND> topWindows(DWORD processId, const std::string& windowClass) {
  struct Search {
    DWORD processId;
    std::string windowClass;
    std::vector<HWND> found;
  } search{processId, windowClass, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        // The lambda has no captures, so it converts to the plain callback EnumWindows needs; the
        // search state travels through the LPARAM instead.
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // Process, visibility and class must all match. Returning TRUE keeps the enumeration going
        // over every top-level window.
        if (owner == s.processId && IsWindowVisible(window) && className(window) == s.windowClass) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> childWindows(HWND parent, const std::string& windowClass) {
  struct Search {
    std::string windowClass;
    std::vector<HWND> found;
  } search{windowClass, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        // EnumChildWindows also visits children of children, so matching controls inside nested
        // containers are found too.
        if (className(child) == s.windowClass) s.found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> comboItems(HWND combo) {
  std::vector<std::string> items;
  const auto count = send(combo, CB_GETCOUNT);
  // The condition re-checks count each round, so no answer to CB_GETCOUNT gives an empty list.
  for (LRESULT i = 0; count && i < *count; ++i) {
    const auto length = send(combo, CB_GETLBTEXTLEN, i);
    // If the length query fails, a one-unit buffer is used, so the item comes back empty rather
    // than being skipped.
    std::wstring text(length && *length > 0 ? *length + 1 : 1, L'\0');
    const auto copied = send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    // CB_GETLBTEXT returns CB_ERR, which is negative, on failure, so only a positive count keeps
    // text. Each item is still pushed, so positions in the vector match item indexes.
    text.resize(copied && *copied > 0 ? static_cast<std::size_t>(*copied) : 0);
    items.push_back(narrow(text));
  }
  return items;
}

std::vector<Column> TargetProcess::listColumns(HWND list) {
  std::vector<Column> columns;
  // One remote block serves every column; sendWithText clears its text buffer before each message.
  RemoteMemory memory(process_, kBlockSize);
  for (int index = 0;; ++index) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.cchTextMax = kTextChars;
    const auto ok = sendWithText(list, LVM_GETCOLUMNW, index, column, &LVCOLUMNW::pszText, memory);
    // LVM_GETCOLUMNW returns FALSE past the last column, which ends the loop; no answer ends it as
    // well.
    if (!ok || *ok == 0) break;
    // Only the justification bits of fmt are compared, so other format flags do not change whether
    // a column counts as centred.
    columns.push_back({remoteText(memory), column.cx, (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER});
  }
  return columns;
}

std::string TargetProcess::listCell(HWND list, int row, int column) {
  RemoteMemory memory(process_, kBlockSize);
  LVITEMW item{};
  // wParam carries the row and iSubItem the column, with 0 for the item itself.
  item.iSubItem = column;
  item.cchTextMax = kTextChars;
  const auto length = sendWithText(list, LVM_GETITEMTEXTW, row, item, &LVITEMW::pszText, memory);
  // The reply is the number of characters copied; zero or no answer gives an empty string.
  return length && *length > 0 ? remoteText(memory) : std::string();
}

std::vector<int> TargetProcess::statusPartEdges(HWND bar) {
  constexpr int kMaxParts = 16;
  RemoteMemory memory(process_, kMaxParts * sizeof(int));
  // SB_GETPARTS fills at most kMaxParts right edges into the remote array and returns the number
  // of parts.
  const auto count = memory.ok() ? send(bar, SB_GETPARTS, kMaxParts, memory.at()) : std::nullopt;
  if (!count || *count <= 0) return {};
  std::vector<int> edges(*count);
  // Only as many ints as the parts reported are read.
  if (!memory.read(0, edges.data(), edges.size() * sizeof(int))) return {};
  return edges;
}

std::string TargetProcess::statusText(HWND bar, int part) {
  RemoteMemory memory(process_, kBlockSize);
  const wchar_t nothing = L'\0';
  // The terminator is written first, so a bar that writes nothing reads back as empty; the reply
  // itself is ignored.
  if (!memory.write(kTextOffset, &nothing, sizeof nothing)) return {};
  // SB_GETTEXTW takes the text buffer itself, with no structure, so the text offset is passed
  // directly.
  send(bar, SB_GETTEXTW, part, memory.at(kTextOffset));
  return remoteText(memory);
}

std::vector<std::string> TargetProcess::tabTitles(HWND tab) {
  std::vector<std::string> titles;
  RemoteMemory memory(process_, kBlockSize);
  const auto count = send(tab, TCM_GETITEMCOUNT);
  for (LRESULT i = 0; count && i < *count; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.cchTextMax = kTextChars;
    const auto ok = sendWithText(tab, TCM_GETITEMW, i, item, &TCITEMW::pszText, memory);
    // A failed item still adds an empty title, so titles line up with tab indexes.
    titles.push_back(ok && *ok ? remoteText(memory) : std::string());
  }
  return titles;
}

std::optional<RECT> TargetProcess::tabRect(HWND tab, int index) {
  RemoteMemory memory(process_, sizeof(RECT));
  RECT rect{};
  // TCM_GETITEMRECT writes the rectangle, in the tab control's client coordinates, into the remote
  // RECT and returns nonzero on success.
  const auto ok = memory.ok() ? send(tab, TCM_GETITEMRECT, index, memory.at()) : std::nullopt;
  if (!ok || !*ok || !memory.read(0, &rect, sizeof rect)) return std::nullopt;
  return rect;
}

std::optional<RECT> TargetProcess::listItemRect(HWND list, int row) {
  RemoteMemory memory(process_, sizeof(RECT));
  RECT rect{};
  // LVM_GETITEMRECT reads left on input to learn which part of the row to measure, so the RECT is
  // written before sending.
  rect.left = LVIR_LABEL;
  const auto ok =
      memory.ok() && memory.write(0, &rect, sizeof rect) ? send(list, LVM_GETITEMRECT, row, memory.at()) : std::nullopt;
  if (!ok || !*ok || !memory.read(0, &rect, sizeof rect)) return std::nullopt;
  return rect;
}

std::string TargetProcess::ipAddress(HWND box) {
  RemoteMemory memory(process_, sizeof(DWORD));
  DWORD address = 0;
  const auto ok = memory.ok() ? send(box, IPM_GETADDRESS, 0, memory.at()) : std::nullopt;
  // Only the answer is required. The reply's count of filled fields is not checked, so the DWORD
  // the control wrote is formatted as it stands.
  if (!ok || !memory.read(0, &address, sizeof address)) return {};
  return std::to_string(FIRST_IPADDRESS(address)) + "." + std::to_string(SECOND_IPADDRESS(address)) + "." +
         std::to_string(THIRD_IPADDRESS(address)) + "." + std::to_string(FOURTH_IPADDRESS(address));
}

}  // namespace probe
