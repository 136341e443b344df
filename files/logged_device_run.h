// Running a device command whose line carries the device's own bytes, with the log
// lines every such command writes.
#pragma once

#include "context/app_context.h"
#include "host/console_runner.h"

#include <string>

// Logs "输入：" + the command line, runs it directly (a UTF-8 line, see remote_path.h),
// logs "返回：" + the answer in code page 936 and returns the answer as adb printed it,
// with its exit status. Standard output and standard error both count: adb and the
// device's shell report their errors on standard error. Blocks the calling thread (messages flow on the
// window's thread) until adb ends.
ToolRun runLoggedOnDevice(AppContext& app, const std::string& utf8CommandLine);
