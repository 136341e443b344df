/*
 * Starts threads on POSIX through std::thread. JoinableThread keeps its std::thread inside a
 * Handle, so start, join, the destructor and joinable all work on that one thread.
 */
#include "host/thread_start.h"

#include <system_error>
#include <thread>

bool startDetachedThread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

struct JoinableThread::Handle {
  std::thread thread;
};

JoinableThread::JoinableThread() : handle_(std::make_unique<Handle>()) {}

JoinableThread::~JoinableThread() { join(); }

bool JoinableThread::start(std::function<void()> body) {
  // A thread still held is refused, because assigning over a joinable std::thread calls
  // std::terminate.
  if (handle_->thread.joinable()) return false;
  try {
    handle_->thread = std::thread(std::move(body));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void JoinableThread::join() {
  if (handle_->thread.joinable()) handle_->thread.join();
}

bool JoinableThread::joinable() const { return handle_->thread.joinable(); }
