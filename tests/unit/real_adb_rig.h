// The program against the real adb: Debian's adb server on a port of its own, devices
// emulated over TCP by tests/emulated_device/adb_device.py, and a run directory whose
// "adb" is a small script that runs the real client against that server. POSIX only:
// under Wine a Linux adb's output never reaches a Windows program's pipe.
//
// Every process the rig starts (the server, the devices) belongs to it and is ended
// when it goes, also when a test failed half-way.
#pragma once

#include "host/console_runner.h"
#include "tests/fake_tool/scenario.h"
#include "tests/unit/app_fixture.h"

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A process the test started in a process group of its own, its standard input a
// pipe from the test and its standard output a pipe to it (or a file). Destroying it
// closes its input, waits a moment for its end, then kills its group.
class TestProcess {
 public:
  // `environment`: NAME=VALUE entries added to (or replacing) the test's own.
  TestProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
              const std::filesystem::path& outputFile = {});
  ~TestProcess();
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool writeLine(const std::string& line);
  // The next line of its standard output without the line break; nullopt at its end
  // or when none came within the time.
  std::optional<std::string> readLine(std::chrono::milliseconds limit);
  // Waits for its end at most `limit`; true when it ended.
  bool waitForEnd(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool ended_ = false;
  std::string pending_;
};

struct DeviceOptions {
  std::string model = "Emulated Phone";
  std::string serialno = "EMU0001";
  // What the device announces; fewer features make adb take its older paths (a shell
  // without exit status, stat v1).
  std::string features = "shell_v2,cmd,stat_v2,ls_v2,fixed_push_mkdir";
  bool production = false;  // refuses root as a user build does
};

// One line the device recorded: its kind ("open", "shell", "send", ...) and fields.
using DeviceRecord = std::vector<std::string>;

class EmulatedDevice {
 public:
  EmulatedDevice(const std::filesystem::path& folder, const DeviceOptions& options);

  bool ready() const { return port_ > 0; }
  int port() const { return port_; }
  // Its address as adb connects to it and names it.
  std::string serial() const { return "127.0.0.1:" + std::to_string(port_); }
  // "leave", "return", "slow MS", "readonly on|off": true once the device confirmed it.
  bool command(const std::string& line);

  // The folder standing for the device's root: storage() / "sdcard" is /sdcard.
  const std::filesystem::path& storage() const { return storage_; }
  void putFile(const std::string& devicePath, const std::string& content) const;
  // The content of a device file; nullopt when it does not exist.
  std::optional<std::string> file(const std::string& devicePath) const;

  // Everything the device recorded so far, in order.
  std::vector<DeviceRecord> received() const;
  // The records of one kind.
  std::vector<DeviceRecord> received(const std::string& kind) const;

 private:
  std::filesystem::path storage_;
  std::filesystem::path recordFile_;
  std::optional<TestProcess> process_;
  int port_ = -1;
};

// Debian's adb server, started as a child of the test ("nodaemon server") on a free
// port, with a home and temporary folder of its own; kill-server and the kill of its
// process when the object goes.
class RealAdbServer {
 public:
  explicit RealAdbServer(const std::filesystem::path& home);
  ~RealAdbServer();
  RealAdbServer(const RealAdbServer&) = delete;
  RealAdbServer& operator=(const RealAdbServer&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }
  // The real client against this server, with its arguments as one command line.
  ToolRun adb(const std::string& arguments) const;
  // What the server's log says, for a failure's message.
  std::string log() const;

 private:
  std::filesystem::path home_;
  int port_ = -1;
  std::optional<TestProcess> process_;
  bool ready_ = false;
};

// The python that runs the emulated devices; empty when there is none.
std::string pythonForDevices();

// Why the real adb tests cannot run here; empty when they can.
std::string realAdbMissing();

// Waits until the condition holds, at most `limit`; false when it never did.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));

// The rig: a run directory whose "adb" runs the real client against a server of its
// own, the devices the test adds, and the program on the in-memory window.
struct RealAdbRig {
  RealAdbRig();

  // Starts a device and connects the server to it (adb connect), waiting until the
  // server lists it as "device". Null, with a test failure, when that did not work.
  EmulatedDevice* addDevice(const DeviceOptions& options = {}, bool connect = true);

  // Opens the program's window on the run directory and empties its log.
  AppFixture& start();
  std::vector<std::string> log() { return app->logTexts(); }
  // The state the server gives the serial in "adb devices"; empty when not listed.
  std::string stateOf(const std::string& serial) const;

  TestRunDir run;  // first: removed last, after every process that used it ended
  RealAdbServer server;
  std::deque<EmulatedDevice> devices;
  std::optional<AppFixture> app;
};
