/*
 * Keeps one watcher, swapped and read under a mutex.
 */
#include "host/answer_watch.h"

#include <memory>
#include <mutex>

namespace {

std::mutex watcherMutex;
std::shared_ptr<const AnswerWatcher> installed;  // guarded by watcherMutex

}  // namespace

void setAnswerWatcher(AnswerWatcher watcher) {
  // The shared_ptr lets noticeAnswer call a watcher outside the lock while a replacement is
  // installed.
  auto next = watcher ? std::make_shared<const AnswerWatcher>(std::move(watcher)) : nullptr;
  std::lock_guard<std::mutex> lock(watcherMutex);
  installed = std::move(next);
}

void noticeAnswer(const std::string& answer) {
  std::shared_ptr<const AnswerWatcher> watcher;
  {
    std::lock_guard<std::mutex> lock(watcherMutex);
    watcher = installed;
  }
  // Empty answers never reach the watcher.
  if (watcher && !answer.empty()) (*watcher)(answer);
}
