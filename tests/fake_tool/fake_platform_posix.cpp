/*
 * Defines the fake tool's platform facts for POSIX. Paths and arguments pass as raw bytes, and
 * standard streams are written with write. Copies of the program are started with posix_spawn.
 */
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>

#include "tests/fake_tool/fake_platform.h"

extern char** environ;

const char kExecutableSuffix[] = "";
const char kPipeLineBreak[] = "\n";

// Reads the link that the Linux /proc file system keeps to the running program's file.
std::filesystem::path ownExecutablePath() { return std::filesystem::read_symlink("/proc/self/exe"); }

std::vector<std::string> ownArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::string ownRawCommandLine() { return {}; }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

bool writeStandardStream(int stream, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(stream, bytes, count);
    // A write interrupted before it wrote anything is tried again. A short write moves past the
    // written bytes and loops for the rest; zero or another error gives false.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool startOwnCopy(const std::vector<std::string>& arguments) {
  const std::string self = ownExecutablePath().string();
  std::vector<char*> argv{const_cast<char*>(self.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The copy gets this process's environment and inherits its open descriptors, so it shares the
  // standard streams.
  return posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

void appendWhole(const std::filesystem::path& file, const std::string& bytes) {
  // O_APPEND moves to the end and writes in one step, which keeps lines from concurrent appenders
  // whole.
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = write(fd, bytes.data(), bytes.size());
  close(fd);
}
