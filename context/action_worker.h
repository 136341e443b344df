// Starting the work of a click on a worker thread, with the one answer the user gets
// when no thread can be started at all (out of threads or memory): a log line, and the
// buttons the click disabled are enabled again, so nothing waits for work that never ran.
#pragma once

#include "context/app_context.h"

#include <functional>
#include <initializer_list>

// The log line of a click whose work could not be started.
inline constexpr char kWorkerNotStarted[] = "无法启动后台任务（系统线程或内存不足），请稍后重试";

// Starts `work` on a worker (host/workers.h). When it cannot start, logs
// kWorkerNotStarted, enables `buttons` again and returns false. Any thread.
bool startActionWorker(AppContext& app, std::initializer_list<ControlId> buttons, std::function<void()> work);
