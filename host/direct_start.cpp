/*
 * Decides whether a typed command can be started without the command interpreter. needsCmd and
 * needsSh scan the text for anything the interpreter would act on, and isInterpreterBuiltin checks
 * a word against the built-in table. directToolCommand chains these with this platform's
 * direct_start functions and gives the direct line only when every check passes. The text checks
 * run before startsAsProgram's file lookups, so a command that fails early never touches the file
 * system.
 */
#include "host/direct_start.h"

#include "host/direct_start_platform.h"

#include <algorithm>
#include <array>

namespace {

// The interpreter's own commands: cmd.exe's, Wine's cmd's and command.com's. A word
// among them, or one of them followed by an extension, goes to the interpreter.
constexpr auto kBuiltins = std::to_array<std::string_view>(
    {"assoc",    "break", "call",   "cd",       "chdir",    "choice", "cls",    "color", "copy",   "ctty",  "date",
     "del",      "dir",   "echo",   "endlocal", "erase",    "exit",   "for",    "ftype", "goto",   "help",  "if",
     "keys",     "label", "lfnfor", "lh",       "loadhigh", "lock",   "md",     "mkdir", "mklink", "more",  "move",
     "path",     "pause", "popd",   "prompt",   "pushd",    "rd",     "rem",    "ren",   "rename", "rmdir", "set",
     "setlocal", "shift", "start",  "time",     "title",    "type",   "unlock", "ver",   "verify", "vol"});

// Only ASCII counts here, so the result does not depend on the locale that the <cctype> functions
// read.
bool isAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `word` is folded, so `lower` must already be lower case, as every entry of kBuiltins is.
bool equalsLowered(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lowered(word[i]) != lower[i]) return false;
  return true;
}

// A program's name as it may follow the run directory: letters, digits, _ - . and
// two-byte characters, nothing the interpreter could read as a separator or a path.
bool isPlainName(std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // A lead byte in 0x81..0xFE takes the next byte with it. A lead byte that ends the word is
    // checked alone and fails, since it is no letter.
    if (c >= 0x81 && c <= 0xFE && i + 1 < word.size()) {
      ++i;  // the second byte of a two-byte character
    } else if (!isAsciiLetterOrDigit(c) && c != '_' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool needsCmd(std::string_view command) {
  for (std::size_t i = 0; i < command.size(); ++i) {
    const auto c = static_cast<unsigned char>(command[i]);
    // Skipping the trail byte keeps "\x81|" from counting as a pipe. A lead byte that ends the
    // text falls through, and it matches no case below.
    if (c >= 0x81 && c <= 0xFE && i + 1 < command.size()) {
      ++i;  // a two-byte character: cmd.exe reads it as one character
      continue;
    }
    // Tab is the one control character let through, because cmd.exe splits arguments at it as at a
    // space.
    if (c < 0x20 && c != '\t') return true;
    switch (c) {
      case '|':
      case '<':
      case '>':
      case '&':
      case '^':
      case '%':
      case '"':
      case '(':
      case ')':
      case '!':
        return true;
      default:
        break;
    }
  }
  return false;
}

bool needsSh(std::string_view command) {
  for (const char ch : command) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 pass because sh gives them no meaning. For example, "adb -s 12:34 shell"
    // passes, while "adb $X" or "adb 'x'" needs sh.
    if (c >= 0x80 || isAsciiLetterOrDigit(c)) continue;
    switch (c) {
      case ' ':
      case '\t':
      case '_':
      case '-':
      case '.':
      case ',':
      case ':':
      case '/':
      case '@':
      case '+':
      case '=':
      case '%':
        continue;
      default:
        return true;
    }
  }
  return false;
}

bool isInterpreterBuiltin(std::string_view word) {
  // The name runs up to the first '.', or is the whole word when there is none. So "ECHO." and
  // "echo.bat" both give "echo" and match, while ".x" gives an empty name and matches nothing.
  const std::string_view name = word.substr(0, word.find('.'));
  for (const std::string_view builtin : kBuiltins)
    if (equalsLowered(name, builtin)) return true;
  return false;
}

std::optional<std::string> directToolCommand(const std::string& runDirectory, const std::string& command) {
  if (direct_start::needsInterpreter(command)) return std::nullopt;
  // With no blank, find_first_of gives npos and min turns it into the size. For "adb devices",
  // wordEnd is 3 and word is "adb".
  const std::size_t wordEnd = std::min(command.find_first_of(" \t"), command.size());
  const std::string word = command.substr(0, wordEnd);
  // A command that starts with a blank has an empty first word, which isPlainName rejects.
  if (!isPlainName(word) || isInterpreterBuiltin(word)) return std::nullopt;
  if (direct_start::runDirectoryNeedsEscapes(runDirectory)) return std::nullopt;
  if (!direct_start::startsAsProgram(runDirectory, word)) return std::nullopt;
  return direct_start::directLine(runDirectory, command, wordEnd);
}
