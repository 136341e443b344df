/*
 * Runs the real adb rig on POSIX. TestProcess spawns each helper in a process group of its own,
 * writing to its input through a pipe and reading its output from a pipe or a file; the server and
 * every device are TestProcess instances. The server is a shell that starts adb on a free loopback
 * port and kills it once its input closes. The rig writes an adb script into the run directory
 * that needs that port, so the server must be built first. Each device announces its port on its
 * first output line and records what it received in a tab-separated file.
 */
#include "tests/unit/real_adb_rig.h"

#include "host/command_line.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char kRealAdb[] = "/usr/bin/adb";

}  // namespace

// /usr/bin/python3 wins; otherwise the first PATH folder holding an executable python3 is used,
// skipping empty entries, with an empty result when PATH is unset or has none.
std::string pythonForDevices() {
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = folder + "/python3";
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

namespace {

// The test's environment with `extra` (NAME=VALUE) added or replacing.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  // Entries are keyed by name, so a later entry with the same name replaces the earlier one; an
  // entry with no '=' is keyed by its whole text. The result comes out sorted by name.
  std::map<std::string, std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    entries[text.substr(0, text.find('='))] = text;
  }
  for (const std::string& text : extra) entries[text.substr(0, text.find('='))] = text;
  std::vector<std::string> result;
  for (const auto& [name, text] : entries) result.push_back(text);
  return result;
}

// A port nothing listens on now: the system's choice for a socket bound to port 0.
int freePort() {
  // Binding to port 0 lets the system pick a free loopback port, which getsockname reads back; the
  // result is -1 when the socket or either call fails.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

std::string readWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One record line's fields, tabs split and the device's escapes undone.
DeviceRecord recordFields(const std::string& line) {
  // Starts with one empty field, so an empty line gives one empty field and two adjacent tabs give
  // an empty field between them. Backslash t and backslash n become a tab and a line feed, any
  // other escaped character stands for itself, and a backslash at the very end is kept.
  DeviceRecord fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

}  // namespace

// --- TestProcess --------------------------------------------------------------------

TestProcess::TestProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const fs::path& outputFile) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  // Both pipes are close-on-exec, so the test's ends never leak into the child; dup2 onto
  // descriptors 0 and 1 gives the child copies without that flag.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  int outputFd = -1;
  if (outputFile.empty()) {
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      return;
    }
    outputFd = output[1];
  } else {
    outputFd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  if (outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The child starts with no blocked signals and SIGPIPE at its default action, whatever the test
  // had set.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);  // its own group: ended with all it started
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> entries = environmentWith(environment);
  std::vector<char*> envp;
  for (const std::string& entry : entries) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  pid_t pid = -1;
  // posix_spawn does not search PATH, so argv[0] must be a path to the program; a failed spawn
  // leaves pid_ at -1.
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends; if the output pipe's write end stayed open here, reading
  // would never see the end of the output after the child exits.
  close(input[0]);
  close(outputFd);
  input_ = input[1];
  output_ = output[0];
  // After a failed spawn the test's ends are closed too, so started() is false and writeLine
  // fails.
  if (pid_ < 0) {
    close(input_);
    if (output_ >= 0) close(output_);
    input_ = output_ = -1;
  }
}

TestProcess::~TestProcess() {
  if (input_ >= 0) close(input_);  // the devices end when their input closes
  if (pid_ > 0) {
    waitForEnd(std::chrono::seconds(5));
    // Whatever is left of its group (itself when it hung, what it started): the
    // process is not collected yet, so its group's number still names nothing else.
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (output_ >= 0) close(output_);
}

bool TestProcess::writeLine(const std::string& line) {
  const std::string text = line + "\n";
  // One write call; the result is false when the input is closed or the write came up short.
  return input_ >= 0 && write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Bytes read are kept in pending_ across calls and handed out one line at a time; a last line with
// no line feed is never returned.
std::optional<std::string> TestProcess::readLine(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (output_ < 0 || left.count() <= 0) return std::nullopt;
    pollfd state{output_, POLLIN, 0};
    // A timeout or an interrupted poll loops back to the deadline check.
    if (poll(&state, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

bool TestProcess::waitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended_ && pid_ > 0) {
    siginfo_t info{};  // looked at, not collected (the destructor collects it)
    // WNOWAIT only looks at the state and leaves the process for the destructor's waitpid; with
    // WNOHANG, si_pid stays 0 while the process runs, hence the pid check, and ECHILD also counts
    // as ended. ended_ stays set once set.
    const int result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((result == 0 && info.si_pid == pid_) || (result < 0 && errno == ECHILD)) {
      ended_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ended_;
}

// --- EmulatedDevice -----------------------------------------------------------------

EmulatedDevice::EmulatedDevice(const fs::path& folder, const DeviceOptions& options)
    : storage_(folder / "storage"), recordFile_(folder / "received.txt") {
  fs::create_directories(storage_);
  // The python path is the program spawned; when pythonForDevices finds none, no port line arrives
  // and the device is not ready.
  std::vector<std::string> arguments = {pythonForDevices(), VELMORA_EMULATED_DEVICE};
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--storage", storage_.string()},
           {"--record", recordFile_.string()},
           {"--state", (folder / "state").string()},  // inside the test's folder, removed with it
           {"--model", options.model},
           {"--serialno", options.serialno},
           {"--features", options.features}}) {
    arguments.insert(arguments.end(), {option, value});
  }
  if (options.production) arguments.emplace_back("--production");
  process_.emplace(arguments, std::vector<std::string>{});
  const std::optional<std::string> line = process_->readLine(std::chrono::seconds(30));
  // The first line must be port N, so port 40123 gives 40123; anything else, or nothing within 30
  // seconds, leaves port_ at -1 and ready() false.
  if (line && line->rfind("port ", 0) == 0) port_ = std::atoi(line->c_str() + 5);
}

bool EmulatedDevice::command(const std::string& line) {
  // True only when the write worked and the next line is exactly ok; a nullopt from a silent or
  // ended device compares unequal.
  return process_->writeLine(line) && process_->readLine(std::chrono::seconds(30)) == "ok";
}

void EmulatedDevice::putFile(const std::string& devicePath, const std::string& content) const {
  // Leading slashes are dropped, since appending an absolute path would replace storage_:
  // /sdcard/a.txt becomes storage_/sdcard/a.txt. A path made only of slashes throws
  // std::out_of_range.
  const fs::path path = storage_ / devicePath.substr(devicePath.find_first_not_of('/'));
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::optional<std::string> EmulatedDevice::file(const std::string& devicePath) const {
  const fs::path path = storage_ / devicePath.substr(devicePath.find_first_not_of('/'));
  if (!fs::is_regular_file(path)) return std::nullopt;
  return readWholeFile(path);
}

std::vector<DeviceRecord> EmulatedDevice::received() const {
  std::vector<DeviceRecord> records;
  // The record file is read again on each call, so records added since the last call show up; a
  // missing file gives no records.
  std::istringstream lines(readWholeFile(recordFile_));
  for (std::string line; std::getline(lines, line);) records.push_back(recordFields(line));
  return records;
}

std::vector<DeviceRecord> EmulatedDevice::received(const std::string& kind) const {
  std::vector<DeviceRecord> records;
  for (DeviceRecord& record : received()) {
    // front() always exists because recordFields returns at least one field.
    if (record.front() == kind) records.push_back(std::move(record));
  }
  return records;
}

// --- RealAdbServer ------------------------------------------------------------------

RealAdbServer::RealAdbServer(const fs::path& home) : home_(home) {
  fs::create_directories(home_);
  port_ = freePort();
  // No free port, or the default port 5037, leaves ready_ false without starting anything.
  if (port_ <= 0 || port_ == 5037) return;
  // Its keys and its temporary files in a folder of its own: a developer's own adb
  // (~/.android, the default port) stays untouched.
  // Under a shell that ends it when its input closes: when the test itself dies, so does
  // the server, which never reads its input.
  const std::string server = std::string(kRealAdb) + " -P " + std::to_string(port_) +
                             " nodaemon server & server=$!; read line; kill $server 2>/dev/null; wait";
  process_.emplace(std::vector<std::string>{"/bin/sh", "-c", server},
                   std::vector<std::string>{"HOME=" + home_.string(), "TMPDIR=" + home_.string()},
                   home_ / "server.log");
  // Asked only once it listens: a client that found no server would start one itself.
  ready_ = process_->started() && waitFor([&] { return accepts(port_); });
}

RealAdbServer::~RealAdbServer() {
  // kill-server goes to this server's port; resetting process_ then closes the shell's input,
  // which kills adb, and waits for or kills whatever remains of the group.
  if (ready_) adb("kill-server");
  process_.reset();
}

ToolRun RealAdbServer::adb(const std::string& arguments) const {
  return runTool(std::string(kRealAdb) + " -P " + std::to_string(port_) + " " + arguments);
}

std::string RealAdbServer::log() const { return readWholeFile(home_ / "server.log"); }

// --- The rig ------------------------------------------------------------------------

std::string realAdbMissing() {
  if (access(kRealAdb, X_OK) != 0) return std::string(kRealAdb) + " is missing (Debian's package adb)";
  if (pythonForDevices().empty()) return "python3 is missing";
  return {};
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so a condition that already holds returns true at
  // once even with a zero limit; otherwise it is retried every 20 milliseconds.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

RealAdbRig::RealAdbRig() : server(run.folder() / "server") {
  // The program runs "adb" of its run directory: here the real client, told its port.
  const fs::path wrapper = run.folder() / "adb";
  // "$@" passes each argument the program gives as one word, after the server's port.
  std::ofstream(wrapper) << "#!/bin/sh\nexec " << kRealAdb << " -P " << server.port() << " \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

EmulatedDevice* RealAdbRig::addDevice(const DeviceOptions& options, bool connect) {
  // Folder numbers count from device1 by the devices already added, including any that failed to
  // start.
  const fs::path folder = run.folder() / ("device" + std::to_string(devices.size() + 1));
  // A deque keeps earlier devices in place when one is added, so pointers handed out before stay
  // valid.
  EmulatedDevice& device = devices.emplace_back(folder, options);
  // A device that did not start stays in devices, and its process ends with the rig.
  if (!device.ready()) {
    ADD_FAILURE() << "the emulated device did not start";
    return nullptr;
  }
  if (!connect) return &device;
  const ToolRun connection = server.adb("connect " + device.serial());
  // Both the connect reply naming the serial and the state device in the list are required before
  // the device is handed back.
  if (connection.output.find("connected to " + device.serial()) == std::string::npos ||
      !waitFor([&] { return stateOf(device.serial()) == "device"; })) {
    ADD_FAILURE() << "adb did not connect to the emulated device: " << connection.output << "\n" << server.log();
    return nullptr;
  }
  return &device;
}

AppFixture& RealAdbRig::start() {
  app.emplace(run.folderText());
  app->open();
  // The output box is emptied after opening, so log() holds only what the test caused.
  app->window.setText(ControlId::编辑框_输出, "");
  return *app;
}

std::string RealAdbRig::stateOf(const std::string& serial) const {
  std::istringstream lines(server.adb("devices").output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(serial + "\t", 0) == 0) return line.substr(serial.size() + 1);
  }
  return {};
}
