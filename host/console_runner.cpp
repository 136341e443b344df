#include "host/console_runner.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "host/answer_watch.h"
#include "host/child_process.h"
#include "host/direct_start.h"
#include "host/interpreter_quote.h"
#include "host/run_stopper.h"

namespace {

// runConsoleProgram reads in pieces of at most this size: 64 KiB captured a busy
// tool about three times as fast as 1 KiB pieces (bench/runner_bench.cpp).
constexpr long kConsolePiece = 1 << 16;

// How much of a tool's standard error runConsoleProgram keeps for the answer watcher:
// adb's notices come first, and a flood must not grow without end.
constexpr std::size_t kWatchedErrorBytes = 1 << 16;

// The longest wait of a capture that waits for the program's end between two looks
// at its pipe: a quiet program's pipe (1 MiB) cannot fill meanwhile.
constexpr int kMostQuietWait = 16;

// Cuts a text at its first zero byte: what follows it is not part of the text.
void endAtZeroByte(std::string& text) { text.resize(std::strlen(text.c_str())); }

// Reads pipe `stream` until it is empty, appending to `into`; false once it is closed.
bool drainPipe(ChildProcess& child, int stream, std::string& into) {
  long count;
  while ((count = child.available(stream)) > 0) {
    const std::string piece = child.read(stream, static_cast<std::size_t>(std::min(count, kConsolePiece)));
    if (piece.empty()) return false;
    into += piece;
  }
  return count == 0;
}

// What a capture does with the bytes it reads: runCommand's chunk callback and
// gathered output, or runCommandLive's batched pieces.
class CaptureTarget {
 public:
  virtual ~CaptureTarget() = default;
  // One read's bytes, cut at their first zero byte; false stops the capture.
  virtual bool chunk(const std::string& bytes) = 0;
  // Called after every poll, and once more with `last` when the capture ends.
  virtual void polled(bool last) = 0;
};

class Gathered : public CaptureTarget {
 public:
  Gathered(ChunkCallback callback, bool useCallback) : callback_(std::move(callback)), useCallback_(useCallback) {}

  bool chunk(const std::string& bytes) override {
    if (useCallback_ && callback_ && callback_(bytes) != 0) return false;
    output += bytes;
    return true;
  }
  void polled(bool) override {}

  std::string output;

 private:
  const ChunkCallback callback_;
  const bool useCallback_;
};

class Batched : public CaptureTarget {
 public:
  explicit Batched(const PieceSink& sink) : sink_(sink) {}

  bool chunk(const std::string& bytes) override {
    pending_ += bytes;
    if (pending_.size() >= kMostAtOnce) handOver();
    return true;
  }

  // A piece goes out when the previous one is old enough: the first bytes of a
  // quiet tool at once, a fast tool's bytes gathered over a few polls.
  void polled(bool last) override {
    if (!pending_.empty() && (last || Clock::now() - handedAt_ >= kGathering)) handOver();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMostAtOnce = 1 << 20;
  static constexpr std::chrono::milliseconds kGathering{25};

  void handOver() {
    noticeAnswer(pending_);
    sink_(pending_);
    pending_.clear();
    handedAt_ = Clock::now();
  }

  const PieceSink& sink_;
  std::string pending_;
  Clock::time_point handedAt_{};
};

// Keeps a stopper told which process its run has, for as long as that process object lives.
class StopperLink {
 public:
  StopperLink(RunStopper* stopper, ChildProcess& child) : stopper_(stopper) {
    if (stopper_ && !stopper_->attach(child)) stopper_ = nullptr, refused_ = true;
  }
  ~StopperLink() {
    if (stopper_) stopper_->release();
  }
  StopperLink(const StopperLink&) = delete;
  StopperLink& operator=(const StopperLink&) = delete;

  bool stopped() const { return refused_ || (stopper_ && stopper_->stopped()); }

 private:
  RunStopper* stopper_;
  bool refused_ = false;
};

// How a capture waits while the program is quiet.
enum class Waiting {
  Pumping,  // about a millisecond at a time, the caller's window messages flowing
  ForExit,  // on the program's end, looking at the pipe less often while it stays quiet
};

// The capture of runCommand, runDirect and runCommandLive: one merged pipe polled on
// the caller's thread. Returns true when the stopper ended it. `started`, when given,
// tells whether the program could be started at all; `exitCode`, when given, receives
// the exit status of a program that ended by itself (-1 otherwise).
bool captureMerged(const std::string& commandLine, ChildProcess::Start how, CodePage lineCode, CaptureTarget& target,
                   RunStopper* stopper = nullptr, bool* started = nullptr, int* exitCode = nullptr,
                   Waiting waiting = Waiting::Pumping) {
  if (exitCode != nullptr) *exitCode = -1;
  if (stopper && stopper->stopped()) return true;
  const std::unique_ptr<ChildProcess> child =
      ChildProcess::start(commandLine, how, ChildProcess::Streams::Merged, lineCode,
                          stopper ? ChildProcess::Tree::Own : ChildProcess::Tree::Shared);
  if (started != nullptr) *started = child != nullptr;
  if (!child) return false;
  const StopperLink link(stopper, *child);

  bool exited = false;
  int quietWait = 1;
  for (;;) {
    if (link.stopped()) {
      target.polled(true);  // what had arrived before the stop is still handed over
      return true;
    }
    // Everything that has arrived is taken before waiting, so the tool never waits
    // on a full pipe; each read is one chunk.
    bool found = false;
    for (long count; (count = child->available(0)) > 0;) {
      found = true;
      std::string chunk = child->read(0, static_cast<std::size_t>(count));
      endAtZeroByte(chunk);
      if (!target.chunk(chunk)) return false;
    }
    // The exit is checked only on a poll that found nothing; after it has been seen,
    // one more poll takes what the tool wrote just before it ended.
    if (!found) {
      if (exited) break;
      exited = child->waitForExit(0);
      if (exited) continue;
    }
    target.polled(false);
    if (waiting == Waiting::ForExit) {
      // Woken at once by the end; output waits in the pipe until the next look.
      quietWait = found ? 1 : std::min(quietWait * 2, kMostQuietWait);
      child->waitForExit(quietWait);
      continue;
    }
    pumpPendingMessages();
    child->waitForOutput(1);  // waitPumping(1), woken early by output where the pipe allows
  }
  target.polled(true);
  if (exitCode != nullptr) *exitCode = child->exitCode();
  return false;
}

}  // namespace

std::string runCommand(const std::string& commandLine, const ChunkCallback& callback, bool useCallback) {
  Gathered gathered(callback, useCallback);
  captureMerged(commandLine, ChildProcess::Start::ThroughInterpreter, CodePage::Gbk936, gathered);
  noticeAnswer(gathered.output);
  return gathered.output;
}

bool runCommandLive(const std::string& commandLine, const PieceSink& sink, RunStopper* stopper) {
  Batched batched(sink);
  return captureMerged(commandLine, ChildProcess::Start::ThroughInterpreter, CodePage::Gbk936, batched, stopper);
}

bool runToolCommandLive(const std::string& runDirectory, const std::string& command, const PieceSink& sink,
                        RunStopper* stopper, bool mayStartDirectly) {
  Batched batched(sink);
  if (mayStartDirectly) {
    if (const std::optional<std::string> direct = directToolCommand(runDirectory, command)) {
      bool started = false;
      const bool stopped =
          captureMerged(*direct, ChildProcess::Start::Direct, CodePage::Gbk936, batched, stopper, &started);
      if (started || stopped) return stopped;
    }
  }
  return captureMerged(interpreterToolCommand(runDirectory, command), ChildProcess::Start::ThroughInterpreter,
                       CodePage::Gbk936, batched, stopper);
}

std::string runDirect(const std::string& commandLine, CodePage lineCode) {
  Gathered gathered(nullptr, false);
  captureMerged(commandLine, ChildProcess::Start::Direct, lineCode, gathered);
  noticeAnswer(gathered.output);
  return gathered.output;
}

namespace {

ToolRun captureRun(const std::string& commandLine, CodePage lineCode, Waiting waiting) {
  Gathered gathered(nullptr, false);
  ToolRun run;
  captureMerged(commandLine, ChildProcess::Start::Direct, lineCode, gathered, nullptr, &run.started, &run.exitCode,
                waiting);
  if (run.started) noticeAnswer(gathered.output);
  run.output = std::move(gathered.output);
  return run;
}

}  // namespace

ToolRun runTool(const std::string& commandLine, CodePage lineCode) {
  return captureRun(commandLine, lineCode, Waiting::Pumping);
}

ToolRun runToolWaiting(const std::string& commandLine, CodePage lineCode) {
  return captureRun(commandLine, lineCode, Waiting::ForExit);
}

std::string runConsoleProgram(const std::string& commandLine, CodePage lineCode) {
  std::string output;
  const std::unique_ptr<ChildProcess> child =
      ChildProcess::start(commandLine, ChildProcess::Start::Direct, ChildProcess::Streams::Separate, lineCode);
  if (!child) return output;

  std::string errors;  // read so the tool never blocks on it; only the watcher sees it
  bool outputOpen = true, errorsOpen = true, ended = false;
  int idleWait = 1;
  while (outputOpen || errorsOpen || !ended) {
    const std::size_t before = output.size(), errorsBefore = errors.size();
    if (outputOpen) outputOpen = drainPipe(*child, 0, output);
    if (errorsOpen) errorsOpen = drainPipe(*child, 1, errors);
    const bool found = output.size() != before || errors.size() != errorsBefore;
    if (errors.size() > kWatchedErrorBytes) errors.resize(kWatchedErrorBytes);
    if (!ended) {
      // A tool that is printing is read again within a millisecond, so it never waits
      // long on a full pipe; while it stays quiet the wait doubles up to 100 ms.
      idleWait = found ? 1 : std::min(idleWait * 2, 100);
      ended = child->waitForExit(idleWait);
    } else if (outputOpen || errorsOpen) {
      // Ended, but a descendant still holds a pipe: keep draining without spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  endAtZeroByte(output);
  noticeAnswer(output + errors);
  return output;
}
