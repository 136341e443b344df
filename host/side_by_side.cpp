#include "host/side_by_side.h"

#include "host/thread_start.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

void forEachSideBySide(std::size_t count, std::size_t most, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto takeItems = [&] {
    for (std::size_t item; (item = next++) < count;) work(item);
  };
  // Joined before the call returns (by their destructors): the helpers never outlive
  // what `work` refers to.
  std::vector<std::unique_ptr<JoinableThread>> helpers;
  const std::size_t threads = std::min(count, most);
  for (std::size_t started = 1; started < threads; ++started) {
    auto helper = std::make_unique<JoinableThread>();
    if (!helper->start(takeItems)) break;
    helpers.push_back(std::move(helper));
  }
  takeItems();
  for (const std::unique_ptr<JoinableThread>& helper : helpers) helper->join();
}
