#include "host/side_by_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Each item once, never more than `most` at a time, and `most` at once when there are
// as many items: the first `most` items wait until all of them are inside together.
TEST(ForEachSideBySide, RunsEachItemOnceAtMostSoManyAtATime) {
  struct Case {
    std::size_t count;
    std::size_t most;
  };
  for (const Case c : {Case{0, 8}, Case{1, 8}, Case{5, 8}, Case{50, 8}, Case{100, 8}, Case{7, 1}}) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.most) + " at a time");
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> calls(c.count, 0);
    std::size_t inside = 0, mostInside = 0;
    const std::size_t together = std::min(c.count, c.most);
    bool gathered = together == 0, timedOut = false;
    forEachSideBySide(c.count, c.most, [&](std::size_t item) {
      std::unique_lock<std::mutex> lock(mutex);
      ++calls[item];
      mostInside = std::max(mostInside, ++inside);
      if (inside == together) gathered = true;
      changed.notify_all();
      if (!changed.wait_for(lock, std::chrono::seconds(20), [&] { return gathered; })) timedOut = true;
      --inside;
    });
    EXPECT_FALSE(timedOut) << "fewer threads than allowed";
    EXPECT_EQ(mostInside, together);
    EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](int n) { return n == 1; }));
  }
}

}  // namespace
