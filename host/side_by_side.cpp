#include "host/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void forEachSideBySide(std::size_t count, std::size_t most, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto takeItems = [&] {
    for (std::size_t item; (item = next++) < count;) work(item);
  };
  // Joined before the call returns: the helpers never outlive what `work` refers to.
  std::vector<std::thread> helpers;
  const std::size_t threads = std::min(count, most);
  for (std::size_t started = 1; started < threads; ++started) {
    try {
      helpers.emplace_back(takeItems);
    } catch (const std::system_error&) {
      break;
    }
  }
  takeItems();
  for (std::thread& helper : helpers) helper.join();
}
