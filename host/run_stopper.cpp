/*
 * A mutex guards each RunStopper and each RunSlot. RunSlot hands out one stopper per run, and the
 * runner attaches the child it started and releases it afterwards.
 */
#include "host/run_stopper.h"

#include "host/child_process.h"

void RunStopper::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  if (child_ != nullptr) child_->endTree();
}

bool RunStopper::stopped() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

// This shares the mutex with stop, so there are two cases. Either stop sees child_ and ends it, or
// stop set stopped_ first and the child is ended here, so no process escapes a stop.
bool RunStopper::attach(ChildProcess& child) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) {
    child.endTree();
    return false;
  }
  child_ = &child;
  return true;
}

void RunStopper::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  child_ = nullptr;
}

std::shared_ptr<RunStopper> RunSlot::begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (current_) return nullptr;
  current_ = std::make_shared<RunStopper>();
  return current_;
}

void RunSlot::end(const std::shared_ptr<RunStopper>& run) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Comparing pointers keeps a finished run's end from emptying the slot of a newer run.
  if (current_ == run) current_.reset();
}

bool RunSlot::stop() {
  // The copy keeps the stopper alive if end runs meanwhile. The process tree also ends outside the
  // slot's lock.
  std::shared_ptr<RunStopper> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run = current_;
  }
  if (!run) return false;
  run->stop();
  return true;
}

bool RunSlot::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_ != nullptr;
}
