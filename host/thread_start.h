// Starting threads: the one place where the program creates a thread.
//
// On Windows a thread comes straight from the C runtime (_beginthreadex), not from
// the pthread layer under std::thread. That layer keeps a record per thread in a pool;
// when a detached thread ends while std::thread::detach is still handing its record
// back, the ending thread's clean-up can clear a record that has just been given to a
// new thread, which then never runs its body (seen under Wine: a start in a few
// hundred lost). On POSIX std::thread is used.
//
// Both calls are safe from any thread.
#pragma once

#include <functional>
#include <memory>

// Starts `body` on a new thread that nobody joins. False when no thread could be
// started (out of threads or memory): `body` has then not run and is released.
[[nodiscard]] bool startDetachedThread(std::function<void()> body);

// A thread that its owner waits for. Used by one owning thread.
class JoinableThread {
 public:
  JoinableThread();
  JoinableThread(const JoinableThread&) = delete;
  JoinableThread& operator=(const JoinableThread&) = delete;
  // Joins a thread still running.
  ~JoinableThread();

  // Starts `body`; false when no thread could be started (or one was started before
  // and not joined yet).
  [[nodiscard]] bool start(std::function<void()> body);
  // Waits until the thread has ended; nothing when none was started.
  void join();
  bool joinable() const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};
