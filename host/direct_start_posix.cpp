#include "host/command_line.h"
#include "host/direct_start.h"
#include "host/direct_start_platform.h"
#include "host/local_files.h"

namespace direct_start {

bool needsInterpreter(std::string_view command) { return needsSh(command); }

// The program's path reaches it through quoteArgument whatever it holds.
bool runDirectoryNeedsEscapes(const std::string&) { return false; }

// sh runs a path with a separator as it is: the file must be there.
bool startsAsProgram(const std::string& runDirectory, const std::string& word) {
  return isExistingFile(runDirectory + "/" + word);
}

// The arguments hold no quote and no backslash (needsSh), so they split at spaces and
// tabs both for sh and for the Windows rules the direct start reads the line by.
std::string directLine(const std::string& runDirectory, const std::string& command, std::size_t wordEnd) {
  return quoteArgument(runDirectory + "/" + command.substr(0, wordEnd)) + command.substr(wordEnd);
}

}  // namespace direct_start
