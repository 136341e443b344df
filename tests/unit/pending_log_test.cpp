/*
 * Checks PendingLog, which hands text pushed by any thread to the window in slices: push reports
 * when the window must be told, take gives out bounded slices in order, and concurrent pushes stay
 * whole.
 */
#include "window/pending_log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::u16string takeAll(PendingLog& pending, std::size_t sliceUnits, std::vector<std::u16string>* slices = nullptr) {
  std::u16string all;
  for (bool more = true; more;) {
    std::u16string slice = pending.take(sliceUnits, more);
    if (slices != nullptr && !slice.empty()) slices->push_back(slice);
    all += slice;
  }
  return all;
}

TEST(PendingLog, TellsTheWindowOnceATurnAndHandsOutTextsInOrderInSlices) {
  PendingLog pending;
  // The first push into an empty queue returns true; pushes while text still waits, and empty
  // texts, return false.
  EXPECT_TRUE(pending.push(u"first line\r\n"));
  EXPECT_FALSE(pending.push(u"second\r\n"));  // a turn is under way already
  EXPECT_FALSE(pending.push(u""));
  std::vector<std::u16string> slices;
  EXPECT_EQ(takeAll(pending, 5, &slices), u"first line\r\nsecond\r\n");
  // A slice never spans two texts: the first text's 12 units give 5, 5 and 2, and the second's 8
  // give 5 and 3.
  EXPECT_EQ(slices, (std::vector<std::u16string>{u"first", u" line", u"\r\n", u"secon", u"d\r\n"}));
  EXPECT_TRUE(pending.push(u"after the turn\r\n"));

  pending.clear();
  bool more = true;
  EXPECT_EQ(pending.take(100, more), u"");
  EXPECT_FALSE(more);
  EXPECT_TRUE(pending.push(u"x"));
}

TEST(PendingLog, NeverCutsASurrogatePair) {
  PendingLog pending;
  pending.push(u"ab\U0001F600cd");  // a, b, high, low, c, d
  std::vector<std::u16string> slices;
  takeAll(pending, 3, &slices);
  // Three units would end on the pair's first half, so the first slice stops at two and the pair
  // goes whole with c.
  EXPECT_EQ(slices, (std::vector<std::u16string>{u"ab", u"\U0001F600c", u"d"}));
}

TEST(PendingLog, TextsOfManyThreadsComeOutWhole) {
  PendingLog pending;
  constexpr int kThreads = 4;
  constexpr int kTexts = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pending, t] {
      for (int i = 0; i < kTexts; ++i) pending.push(u"<" + std::u16string(40, static_cast<char16_t>(u'a' + t)) + u">");
    });
  }
  std::u16string taken;
  // Taking runs while the threads still push, until all 4 × 500 texts of 42 units, 84000 units in
  // all, have arrived.
  while (taken.size() < kThreads * kTexts * 42u) {
    bool more = false;
    taken += pending.take(7, more);
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t at = 0; at < taken.size(); at += 42) {
    ASSERT_EQ(taken[at], u'<');
    ASSERT_EQ(taken.substr(at + 1, 40), std::u16string(40, taken[at + 1])) << "a text was cut by another";
    ASSERT_EQ(taken[at + 41], u'>');
  }
}

}  // namespace
