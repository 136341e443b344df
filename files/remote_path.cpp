/*
 * Builds device paths and adb command lines. adbLine takes the tool directory, converted with
 * encodeForDevice, and forms "adb -s <target> <arguments>" from it. adbShellLine wraps a shell
 * command for that line.
 */
#include "files/remote_path.h"

#include "bridge/adb_bridge.h"
#include "host/adb_texts.h"
#include "host/code_page.h"
#include "host/command_line.h"

#include <algorithm>
#include <vector>

std::string parentDirectory(std::string_view directory) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start < directory.size();) {
    // find returns npos when no "/" remains, and min clamps it to the end, so the last piece runs
    // to the end of the text.
    const std::size_t slash = std::min(directory.find('/', start), directory.size());
    pieces.push_back(directory.substr(start, slash - start));
    start = slash + 1;
    if (slash + 1 == directory.size()) break;  // an empty piece after the last "/" does not count
  }
  std::string parent;
  // The last piece is dropped and empty ones skipped: "a//b" splits into "a", "", "b" and gives
  // "/a/", so a path without a leading "/" gains one.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (!pieces[i].empty()) parent.append("/").append(pieces[i]);
  }
  return parent + "/";
}

std::string childDirectory(std::string_view directory, std::string_view name) {
  return std::string(directory).append(name).append("/");
}

std::string adbLine(const std::string& toolDirectory, const std::string& target, const std::string& arguments) {
  return toolCommandLine(encodeForDevice(toolDirectory), std::string(adb_texts::kAdb) + adb_texts::kSerialOption +
                                                             quoteArgument(target) + " " + arguments);
}

std::string adbShellLine(const std::string& toolDirectory, const std::string& target, const std::string& command) {
  // The whole command is quoted as one word so that adb passes it to the shell unsplit.
  return adbLine(toolDirectory, target, "shell " + quoteArgument(command));
}
