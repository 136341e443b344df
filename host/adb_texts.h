// What the program sends to adb and the texts of adb's answers it relies on, gathered
// in one place. The features compose their command lines from these pieces; nothing
// else of adb's answers is interpreted.
#pragma once

#include "host/platform.h"

#include <string>

namespace adb_texts {

// Answer texts.
inline const std::string kDevicesHeader = std::string("List of devices attached") + kToolLineBreak;
inline const std::string kDevicesEnd = std::string(kToolLineBreak) + kToolLineBreak;
inline constexpr char kDeviceState[] = "device";
inline constexpr char kConnected[] = "connected to";
inline constexpr char kAlreadyConnected[] = "already connected to";
inline constexpr char kOffline[] = "offline";
inline constexpr char kUnknown[] = "unknown";
inline constexpr char kSuccess[] = "Success";
inline constexpr char kNoDevices[] = "no devices/emulators found";
inline constexpr char kPackage[] = "package";
inline constexpr char kReadOnlyFileSystem[] = "Read-only file system";
inline constexpr char kNoSuchFile[] = "No such file or directory";
inline constexpr char kPushed[] = "pushed";
inline constexpr char kRestartingAsRoot[] = "restarting adbd as root";
inline constexpr char kAlreadyRoot[] = "adbd is already running as root";
inline constexpr char kMoreThanOneDevice[] = "more than one device";
inline constexpr char kProductionBuild[] = "adbd cannot run as root in production builds";
inline constexpr char kPulled[] = "pulled";
// Before 2016 a transfer's summary gave only the rate: "1234 KB/s (5678 bytes in 0.1s)".
inline constexpr char kBytesIn[] = " bytes in ";

// Where adb's lines of failure begin: its file transfers' "adb: error: ", its other
// errors after its own program name ("adb: ", "adb.exe: " on Windows), the server's
// refusals ("error: ", and the device's package manager's "Error: "), the package
// manager's "Failure [", a device command that threw, and adb before 2016, which
// printed a failed copy without any prefix. Compared without case.
inline constexpr const char* kErrorLineStarts[] = {
    "adb: ", "adb.exe: ", "error: ", "Failure [", "Exception occurred while executing", "failed to copy ",
};
// "adb: warning: skipping special file ..." is only a warning.
inline constexpr const char* kWarningLineStarts[] = {"adb: warning: ", "adb.exe: warning: "};
// The device's own errors, as its tools end their lines (strerror texts, and the
// device shell's word for a command it lacks); a device too old to pass a shell
// command's exit status on reports failures with these alone.
inline constexpr const char* kDeviceErrors[] = {
    "Read-only file system",
    "No such file or directory",
    "Permission denied",
    "No space left on device",
    "Operation not permitted",
    "File exists",
    "Is a directory",
    "Not a directory",
    "Directory not empty",
    "inaccessible or not found",
    ": not found",
};
// adb's own notices, on standard error, that say nothing about the command: the server
// starting, a server of another version being replaced, a wait for the device.
inline constexpr const char* kNoticeLineStarts[] = {"* daemon ", "adb server version (", "- waiting for "};
// "adb server version (41) doesn't match this client (39); killing...", on standard
// error, when a client meets a server of another version and replaces it.
inline constexpr char kServerVersionMismatch[] = "doesn't match this client";

// Command pieces.
inline constexpr char kAdb[] = "adb ";
inline constexpr char kSerialOption[] = "-s ";
inline constexpr char kDevices[] = "devices";
inline constexpr char kModelQuery[] = " shell getprop ro.product.model";
inline constexpr char kSerialNumberQuery[] = " shell getprop ro.serialno";
inline constexpr char kConnect[] = "connect ";
inline constexpr char kDisconnect[] = "disconnect ";
inline constexpr char kGetState[] = "get-state";
inline constexpr char kKillServer[] = "kill-server";
inline constexpr char kStartServer[] = "start-server";

}  // namespace adb_texts
