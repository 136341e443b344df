#include <windows.h>
#include <tlhelp32.h>

#include "host/code_page.h"
#include "host/process_list.h"

const char kProgramSuffix[] = ".exe";

namespace {

wchar_t foldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool sameName(const wchar_t* listed, const std::u16string& wanted, bool exactCase) {
  std::size_t i = 0;
  for (; listed[i] != L'\0' && i < wanted.size(); ++i) {
    const wchar_t c = static_cast<wchar_t>(wanted[i]);
    if (exactCase ? listed[i] != c : foldAscii(listed[i]) != foldAscii(c)) return false;
  }
  return listed[i] == L'\0' && i == wanted.size();
}

// The full path of the process's executable; empty when it cannot be read (a system
// process, one of higher rights).
std::wstring executablePath(DWORD id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return {};
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (QueryFullProcessImageNameW(process, 0, path.data(), &length) == 0) length = 0;
  CloseHandle(process);
  path.resize(length);
  return path;
}

// True when the executable's path lies directly in the folder, letter case ignored as
// Windows does; a trailing separator of the folder plays no part.
bool liesIn(const std::wstring& path, std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || folder.empty()) return false;
  return CompareStringOrdinal(path.data(), static_cast<int>(slash), folder.data(), static_cast<int>(folder.size()),
                              TRUE) == CSTR_EQUAL;
}

// The id of the first process of the snapshot with that name (and, when `folder` is not
// empty, with its executable in that folder), 0 when none.
std::uint32_t firstNamed(const std::string& name, bool exactCase, const std::string& folder = {}) {
  const std::u16string wanted = textToUtf16(name, CodePage::Gbk936);
  const std::u16string folder16 = textToUtf16(folder, CodePage::Gbk936);
  const std::wstring wantedFolder(folder16.begin(), folder16.end());
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::uint32_t id = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && id == 0; more = Process32NextW(snapshot, &entry)) {
    if (!sameName(entry.szExeFile, wanted, exactCase)) continue;
    if (folder.empty() || liesIn(executablePath(entry.th32ProcessID), wantedFolder)) id = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return id;
}

}  // namespace

bool processExists(const std::string& name, bool exactCase) { return firstNamed(name, exactCase) != 0; }

std::uint32_t findProcessId(const std::string& name, bool exactCase) { return firstNamed(name, exactCase); }

std::uint32_t findProcessIn(const std::string& name, const std::string& folder) {
  return folder.empty() ? 0 : firstNamed(name, false, folder);
}

bool killProcess(std::uint32_t id) {
  // The query right too: a process that has ended but is still held open by someone
  // can be opened, and Wine then reports its termination as a success.
  const HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return false;
  DWORD exitCode = 0;
  const bool running = GetExitCodeProcess(process, &exitCode) != 0 && exitCode == STILL_ACTIVE;
  const bool terminated = running && TerminateProcess(process, 0) != 0;
  CloseHandle(process);
  return terminated;
}
