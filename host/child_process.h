// A child process with its output pipes: the platform primitive under the console
// runner (child_process_win32.cpp, child_process_posix.cpp).
//
// One object is used by one thread (endTree excepted); it owns its pipes and process
// handle and closes them when destroyed, without terminating the process.
#pragma once

#include "host/code_page.h"

#include <cstddef>
#include <memory>
#include <string>

class ChildProcess {
 public:
  enum class Start {
    ThroughInterpreter,  // the command line follows the interpreter prefix
    Direct,              // the command line names the program itself
  };
  enum class Streams {
    Merged,    // standard output and standard error share pipe 0
    Separate,  // standard output on pipe 0, standard error on pipe 1
  };

  enum class Tree {
    Shared,  // the process and its descendants stay in the caller's group
    Own,     // they get a job (Windows) or process group (POSIX) of their own, for endTree
  };

  // Starts the command line hidden, with no standard input, its pipes about 1 MiB
  // large. Returns null when the process cannot be created. `lineCode` is the code
  // page the command line is written in: the program's own text is code page 936; a
  // line that carries a device's names exactly as the device sent them is UTF-8. On
  // Windows it decides the conversion to the UTF-16 command line; on POSIX the bytes
  // are passed unchanged either way.
  static std::unique_ptr<ChildProcess> start(const std::string& commandLine, Start how, Streams streams,
                                             CodePage lineCode = CodePage::Gbk936, Tree tree = Tree::Shared);

  virtual ~ChildProcess() = default;

  // Bytes waiting in pipe `stream` (0 or 1) without removing them; -1 once the pipe
  // is closed (its writers are gone and it is empty) or cannot be read.
  virtual long available(int stream) = 0;

  // Reads up to `count` bytes from pipe `stream`; an empty result means it failed.
  virtual std::string read(int stream, std::size_t count) = 0;

  // Closes the reading end of pipe `stream` early.
  virtual void close(int stream) = 0;

  // Waits up to `milliseconds` for bytes in pipe 0, returning early when they come.
  // On Windows, whose pipes cannot be waited on, it is waitPumping: the calling
  // thread's window messages keep flowing either way.
  virtual void waitForOutput(int milliseconds) = 0;

  // True once the process has ended; waits for that up to `milliseconds` (0: only looks).
  virtual bool waitForExit(int milliseconds) = 0;

  // The process's exit status once waitForExit has returned true; -1 before that, or
  // when the status cannot be read.
  virtual int exitCode() = 0;

  // Ends the process and, when started with Tree::Own, every process still in its
  // tree; does not wait. Safe from any thread while the object lives, also while
  // another thread reads its pipes.
  virtual void endTree() = 0;
};
