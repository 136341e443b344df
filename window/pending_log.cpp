#include "window/pending_log.h"

#include <algorithm>

bool PendingLog::push(std::u16string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (text.empty()) return false;
  texts_.push_back(std::move(text));
  const bool tell = !told_;
  told_ = true;
  return tell;
}

std::u16string PendingLog::take(std::size_t maxUnits, bool& more) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::u16string slice;
  if (!texts_.empty()) {
    std::u16string& front = texts_.front();
    std::size_t count = std::min(std::max<std::size_t>(maxUnits, 2), front.size() - frontTaken_);
    const std::size_t end = frontTaken_ + count;
    if (end < front.size() && front[end - 1] >= 0xD800 && front[end - 1] <= 0xDBFF) --count;  // keep the pair whole
    if (frontTaken_ == 0 && count == front.size()) {
      slice = std::move(front);
      texts_.pop_front();
    } else {
      slice = front.substr(frontTaken_, count);
      frontTaken_ += count;
      if (frontTaken_ == front.size()) {
        texts_.pop_front();
        frontTaken_ = 0;
      }
    }
  }
  more = !texts_.empty();
  if (!more) told_ = false;
  return slice;
}

void PendingLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  texts_.clear();
  frontTaken_ = 0;
}
