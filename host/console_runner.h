// The console runner: the one place where command lines are started and their
// printed output captured.
//
// Both runners block the calling thread until the capture ends and return the bytes
// exactly as the tool printed them (no conversion; see code_page.h). Calls on
// different threads share nothing and may run at the same time. A tool that cannot
// start yields empty text; nothing is ever reported to the user from here.
#pragma once

#include "host/code_page.h"

#include <functional>
#include <string>

// Receives one chunk of output; a non-zero result stops the capture (the chunk is
// then not kept and the tool goes on running).
using ChunkCallback = std::function<int(const std::string& chunk)>;

// Runs the command line through the command interpreter ("cmd.exe /c " on Windows,
// "/bin/sh -c " on POSIX) with standard output and standard error in one pipe, and
// returns what arrived. A chunk's text ends at its first zero byte. The pipe is read
// until empty on every poll, the interpreter's exit is checked only on a poll that
// found nothing, and between polls the caller's window messages keep flowing, so the
// window's thread may call it. The process is never terminated by the runner.
std::string runCommand(const std::string& commandLine, const ChunkCallback& callback = nullptr,
                       bool useCallback = false);

class RunStopper;

// Receives one piece of output as it arrives (what came in one poll, or a batch of
// polls while a tool prints fast); it never holds a zero byte.
using PieceSink = std::function<void(const std::string& piece)>;

// runCommand for a command the user watches and may stop: hands the output to `sink`
// piece by piece while the command runs instead of returning it. Pieces follow each
// other at most about every 25 ms and hold at most 1 MiB, so a chatty tool is shown
// in batches, not byte by byte, and a quiet one at once. When `stopper` (may be null)
// is stopped, the command's whole process tree ends and the call returns at its next
// poll, without the output still on its way; true then.
bool runCommandLive(const std::string& commandLine, const PieceSink& sink, RunStopper* stopper);

// runCommandLive for a command typed for the run directory ("adb devices"): the
// program is started directly when the interpreter would only have passed the line on
// (directToolCommand, direct_start.h), which saves the interpreter's start, and
// through the interpreter (interpreterToolCommand's line) otherwise, also when the
// direct start fails, so that the interpreter's complaint is the answer. With
// `mayStartDirectly` false it always goes through the interpreter.
bool runToolCommandLive(const std::string& runDirectory, const std::string& command, const PieceSink& sink,
                        RunStopper* stopper, bool mayStartDirectly = true);

// What runCommand captures, but the program is started directly, without an
// interpreter: for command lines that carry text from a device (a serial), so that no
// character of it can make the interpreter run anything. Arguments are written with
// quoteArgument (command_line.h). `lineCode`: see ChildProcess::start; UTF-8 for a
// line that carries a device's names as the device sent them.
std::string runDirect(const std::string& commandLine, CodePage lineCode = CodePage::Gbk936);

// What a tool printed and how it ended: for the actions whose verdict rests on both.
struct ToolRun {
  std::string output;  // standard output and standard error in the order written (one pipe)
  int exitCode = -1;   // the tool's exit status; -1 when it did not start or is unknown
  bool started = false;
};

// What runDirect captures, with the tool's exit status and whether it started at all.
// Standard error shares the pipe, so adb's errors (on standard error) stand in place
// among its other lines, wherever each adb version prints them.
ToolRun runTool(const std::string& commandLine, CodePage lineCode = CodePage::Gbk936);

// What runTool captures, for a thread that owns no window: instead of looking at the
// pipe about every millisecond it waits on the program's end, looking again after 1,
// 2, 4 .. 16 ms while the program stays quiet. Many of these side by side (one per
// phone) then cost the system, and Wine's server, little besides the programs' starts.
ToolRun runToolWaiting(const std::string& commandLine, CodePage lineCode = CodePage::Gbk936);

// Runs the command line directly, without an interpreter (on POSIX it is split into
// arguments by the Windows rules, see command_line.h), hidden, waits for its end and
// returns its standard output only; standard error is read and thrown away.
std::string runConsoleProgram(const std::string& commandLine, CodePage lineCode = CodePage::Gbk936);

// On Windows: when keyboard or mouse input waits in the calling thread's queue,
// dispatches every waiting message of that thread. On POSIX: nothing to dispatch.
void pumpPendingMessages();

// Returns true after `milliseconds` have passed, dispatching the calling thread's
// window messages whenever they arrive (a plain sleep on POSIX and on workers).
bool waitPumping(int milliseconds);
