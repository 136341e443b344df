/*
 * Defines the fake tool's platform facts for Windows. The arguments and the command line are read
 * from the process as UTF-16 and narrowed to code page 936 or UTF-8. Output goes to the standard
 * handles through WriteFile. Copies start through CreateProcessW with inherited handles.
 */
#include <windows.h>
#include <shellapi.h>

#include "tests/fake_tool/fake_platform.h"

namespace {

// Converts in two passes: the first call, with no buffer, returns the byte count, and the second
// fills a string of that size. A zero or negative length gives an empty string.
std::string narrow(const wchar_t* text, int length, UINT codePage) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text, length, result.data(), size, nullptr, nullptr);
  return result;
}

std::string narrow(const std::wstring& text, UINT codePage) {
  return narrow(text.c_str(), static_cast<int>(text.size()), codePage);
}

}  // namespace

const char kExecutableSuffix[] = ".exe";
const char kPipeLineBreak[] = "\r\n";

std::filesystem::path ownExecutablePath() {
  std::wstring name(MAX_PATH, L'\0');
  DWORD length;
  // GetModuleFileNameW returns the whole buffer size when it had to cut the name short. The buffer
  // therefore doubles, from MAX_PATH to twice that and so on, until the returned length is
  // smaller.
  while ((length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()))) == name.size()) {
    name.resize(name.size() * 2);
  }
  name.resize(length);
  return name;
}

std::vector<std::string> ownArguments(int, char**) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // Entry 0 is the program name, so the arguments start at 1.
  for (int i = 1; i < count; ++i) arguments.push_back(narrow(words[i], lstrlenW(words[i]), 936));
  LocalFree(words);
  return arguments;
}

std::string ownRawCommandLine() {
  const wchar_t* line = GetCommandLineW();
  return narrow(line, lstrlenW(line), CP_UTF8);
}

std::string pathText(const std::filesystem::path& path) { return narrow(path.wstring(), 936); }

bool writeStandardStream(int stream, const char* bytes, std::size_t count) {
  HANDLE handle = GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so large writes go in pieces of at most 1 << 30 bytes.
    const DWORD piece = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
    if (!WriteFile(handle, bytes, piece, &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

bool startOwnCopy(const std::vector<std::string>& arguments) {
  // The program path is quoted so that a space in it stays part of the name. The arguments follow
  // unquoted, each after one space.
  std::wstring commandLine = L"\"" + ownExecutablePath().wstring() + L"\"";
  for (const std::string& argument : arguments) {
    const int size = MultiByteToWideChar(936, 0, argument.data(), static_cast<int>(argument.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(936, 0, argument.data(), static_cast<int>(argument.size()), wide.data(), size);
    commandLine += L" " + wide;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION created{};
  // Handles are inherited (TRUE), so the copy can use the standard handles set in STARTUPINFOW.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &created)) {
    return false;
  }
  // The copy is not waited for, so both of its handles are closed at once.
  CloseHandle(created.hThread);
  CloseHandle(created.hProcess);
  return true;
}

// Opened for appending only, each write goes to the file's end as one piece, also
// while other processes append (std::ofstream's append seeks, then writes).
void appendWhole(const std::filesystem::path& file, const std::string& bytes) {
  HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(handle);
}
