// This platform's half of direct_start.cpp (direct_start_win32.cpp,
// direct_start_posix.cpp). Not for use elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace direct_start {

// needsCmd or needsSh.
bool needsInterpreter(std::string_view command);

// True when the interpreter's line writes the run directory with escapes of its own, so
// that the program would not receive it as written.
bool runDirectoryNeedsEscapes(const std::string& runDirectory);

// True when the interpreter, given the run directory, the separator and `word`, would
// start this very program file directly.
bool startsAsProgram(const std::string& runDirectory, const std::string& word);

// The direct command line for a command whose first word ends at `wordEnd`.
std::string directLine(const std::string& runDirectory, const std::string& command, std::size_t wordEnd);

}  // namespace direct_start
