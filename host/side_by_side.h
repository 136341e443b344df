// Work items run side by side on a few threads, for a worker that waits on several
// tools at once (one phone's answer per item). Safe from any thread.
#pragma once

#include <cstddef>
#include <functional>

// Calls work(0) .. work(count - 1), each once, on at most `most` threads at a time (the
// calling thread is one of them), and returns when every call has returned. The calls
// share nothing but what `work` shares; a thread that cannot be started leaves its
// items to the others.
void forEachSideBySide(std::size_t count, std::size_t most, const std::function<void(std::size_t)>& work);
