// Reads that may overlap (a second click while the first read still runs) of which
// only the newest may show its result, so what is shown is always one whole read.
//
// begin and publish are called by workers; the lock they hold while the callbacks
// write the window is never taken on the window's thread, so a window that hands a
// worker's write over to its own thread cannot deadlock with it.
#pragma once

#include <functional>
#include <mutex>

class NewestRead {
 public:
  // A read starts: `start` runs (emptying what is shown) and the read's number is
  // returned.
  unsigned begin(const std::function<void()>& start) {
    std::lock_guard<std::mutex> lock(writing_);
    start();
    return ++newest_;
  }

  // Runs `show` when no newer read has begun since; false when one has.
  bool publish(unsigned read, const std::function<void()>& show) {
    std::lock_guard<std::mutex> lock(writing_);
    if (read != newest_) return false;
    show();
    return true;
  }

 private:
  std::mutex writing_;
  unsigned newest_ = 0;
};
