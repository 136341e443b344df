#include <windows.h>

#include "host/code_page.h"
#include "host/direct_start.h"
#include "host/direct_start_platform.h"
#include "host/interpreter_quote.h"
#include "host/local_files.h"

#include <vector>

namespace {

// What cmd.exe tries after a name without extension, in order, when PATHEXT is unset.
constexpr char kDefaultExtensions[] = ".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC";

std::vector<std::string> programExtensions() {
  std::string list = kDefaultExtensions;
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(L"PATHEXT", value, 1024);
  if (length > 0 && length < 1024) list = utf16ToText(std::u16string(value, value + length));
  std::vector<std::string> extensions;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (end > start) extensions.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return extensions;
}

bool endsWithExe(const std::string& word) {
  if (word.size() < 4) return false;
  std::string tail = word.substr(word.size() - 4);
  for (char& c : tail) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return tail == ".exe";
}

}  // namespace

namespace direct_start {

bool needsInterpreter(std::string_view command) { return needsCmd(command); }

// cmd.exe's line escapes '%' and '"' with carets (quoteForCmd), and '!' could be
// expanded where delayed expansion is on.
bool runDirectoryNeedsEscapes(const std::string& runDirectory) {
  return runDirectory.find_first_of("%\"!") != std::string::npos;
}

// cmd.exe starts NAME.exe for NAME when no file of an earlier PATHEXT extension is
// there, and NAME.exe as named; anything else (a batch file, a name of another
// extension) it runs its own way. Extensions other than .exe that come later could
// not win; they are looked at too, so the answer never depends on PATHEXT's order.
bool startsAsProgram(const std::string& runDirectory, const std::string& word) {
  const std::string path = runDirectory + "\\" + word;
  if (word.find('.') != std::string::npos) return endsWithExe(word) && isExistingFile(path);
  bool exe = false;
  for (const std::string& extension : programExtensions()) {
    if (!isExistingFile(path + extension)) continue;
    if (!endsWithExe(extension)) return false;
    exe = true;
  }
  return exe;
}

// cmd.exe hands the program the line as it reads it, its first word included; with no
// character it acts on, that is the line as written.
std::string directLine(const std::string& runDirectory, const std::string& command, std::size_t) {
  return interpreterToolCommand(runDirectory, command);
}

}  // namespace direct_start
