// Stopping a command while runCommandLive captures it, from another thread.
//
// A RunStopper serves one run. stop() ends the run's process and every process it
// started (they share one job on Windows, one process group on POSIX; a descendant
// that leaves it on purpose, a daemon, is not followed) and makes the capture return
// at its next poll. A stop that comes before the run has started its process keeps
// it from starting. Every member is safe to call from any thread.
//
// RunSlot holds the stopper of the one run a control starts and stops, so that a
// click can tell "start" from "stop" and the window's close can end what runs.
#pragma once

#include <memory>
#include <mutex>

class ChildProcess;

class RunStopper {
 public:
  // Ends the run's process tree now, or keeps it from starting; idempotent.
  void stop();
  bool stopped();

  // For the runner: the process the run has started, until it is released. attach
  // returns false (and ends the process) when the stop came first.
  bool attach(ChildProcess& child);
  void release();

 private:
  std::mutex mutex_;
  bool stopped_ = false;
  ChildProcess* child_ = nullptr;
};

class RunSlot {
 public:
  // A fresh stopper for a new run, or null while a run is in the slot.
  std::shared_ptr<RunStopper> begin();
  // Empties the slot once its run has returned.
  void end(const std::shared_ptr<RunStopper>& run);
  // Stops the run in the slot; false when there is none.
  bool stop();
  bool busy();

 private:
  std::mutex mutex_;
  std::shared_ptr<RunStopper> current_;
};
