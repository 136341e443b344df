// Text on its way to the log pane: appended by any thread, taken by the window's
// thread in bounded slices, so an append never waits for the window and the window
// never spends long on one message.
//
// The texts come out whole and in the order they went in; a slice cut out of a long
// text is followed by the rest of that text before anything appended later. Safe from
// any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class PendingLog {
 public:
  // Queues the text. True when the window's thread has to be told: nothing was queued
  // and no turn of takes is under way.
  bool push(std::u16string text);

  // Takes at most `maxUnits` from the front (never cutting between the two halves of
  // a surrogate pair). `more` tells whether anything stays queued; when nothing does,
  // the next push tells the window's thread again.
  std::u16string take(std::size_t maxUnits, bool& more);

  // Drops everything queued (the pane is cleared).
  void clear();

 private:
  std::mutex mutex_;
  std::deque<std::u16string> texts_;
  std::size_t frontTaken_ = 0;  // units of texts_.front() already taken
  bool told_ = false;
};
