// Whether an adb command succeeded, from its exit status and its lines together.
//
// adb's exit status alone is not enough (adb root exits 0 after refusing; a device
// too old to pass a shell command's status on always gives 0; pm answered
// "Failure [...]" with 0), and neither is a line that looks like success: a transfer's
// summary comes before the error for that same file, and adb has printed its summary
// and errors on standard output before 2024, on standard error since. So a command
// succeeded only when adb exited with 0 and printed no error line.
//
// Lines may end in "\n", "\r\n" (adb.exe's text-mode pipes) or "\r\r\n". The answers
// are read as adb printed them (UTF-8); only ASCII words are looked for. Pure, safe
// from any thread.
#pragma once

#include "host/console_runner.h"

#include <string>
#include <string_view>
#include <vector>

// The answer's lines without their line breaks, without empty lines and without adb's
// notices that say nothing about the command (the server starting, a wait).
std::vector<std::string> answerLines(std::string_view output);

// A transfer's summary: "x: 1 file pushed, 0 skipped. ..." (or "pulled"), and before
// 2016 "1234 KB/s (5678 bytes in 0.1s)". Never an error line, never success alone.
bool isTransferSummary(std::string_view line);

// A line that reports a failure: adb's error prefixes ("adb: error: ", "adb.exe: ",
// "error: "), the package manager's "Failure [" and "Error: ", or the device's own
// error words ("Read-only file system", "Permission denied", ...). Warnings and
// summaries are not errors.
bool isAdbErrorLine(std::string_view line);

// The error lines of an answer, in their order, without line breaks and leading blanks.
std::vector<std::string> adbErrorLines(std::string_view output);

// Exit status 0 and no error line.
bool adbSucceeded(int exitCode, std::string_view output);
// The same for a run; a tool that did not start did not succeed.
bool adbSucceeded(const ToolRun& run);

// An install or uninstall: adb succeeded and the package manager said "Success" (on
// standard output today, on standard error from adb of 2015 to 2017).
bool packageCommandSucceeded(const ToolRun& run);

// True when a line of the answer begins with `start`.
bool hasLineStarting(std::string_view output, std::string_view start);

// The line that best says why a command failed: its last error line, else its last
// line with text (adb's notices left out), else empty.
std::string failureLine(std::string_view output);
