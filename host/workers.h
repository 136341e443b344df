// Worker threads of the window's handlers.
//
// startWorker starts the work on a thread of its own (host/thread_start.h) and counts
// it while it runs, so that the exit and the tests can wait until the work started by
// clicks has ended. Safe from any thread.
#pragma once

#include <functional>

// False when no thread could be started (out of threads or memory): the work has then
// not run, is not counted, and the caller must give its buttons back itself.
[[nodiscard]] bool startWorker(std::function<void()> work);

// Waits until no worker runs, at most `milliseconds`; true when none runs.
bool waitForWorkers(int milliseconds);
