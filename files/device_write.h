// Writing into the device's storage (a push from the computer, a move inside the
// device) with the command and adb's answer in the log and a verdict line after them.
//
// The verdict reads the whole answer, standard output and standard error alike (adb
// prints a push's outcome on standard error since 2024, on standard output before),
// and adb's exit status: success only when adb succeeded (adb_verdict.h) and the answer
// shows it, every other outcome a failure line that carries adb's own words. Safe from
// any thread; runs on the workers.
#pragma once

#include "context/app_context.h"
#include "host/console_runner.h"

#include <string>

// What a successful answer looks like.
enum class WriteSuccess {
  Pushed,  // adb push: the answer reports the file "pushed" (a summary line)
  Silent,  // a device shell's mv: no text at all (adb's notices aside)
};

inline constexpr char kWriteSucceeded[] = "上传成功";
inline constexpr char kWriteReadOnly[] = "上传失败：只读文件系统";
inline constexpr char kWriteNoSuchFile[] = "上传失败：没有这样的文件或目录";
// Followed by adb's last error line, else the last line of its answer, else kNoAnswer.
inline constexpr char kWriteFailed[] = "上传失败：";
inline constexpr char kNoAnswer[] = "adb 没有返回结果";

// The verdict line for adb's run, its answer raw (UTF-8).
std::string writeVerdict(const ToolRun& run, WriteSuccess success);

// Logs "发送：" + command, runs the tool directory's adb with it (directly, no command
// interpreter: the command's words are written with quoteArgument), logs "返回：" +
// the answer in code page 936, then the verdict line. True when it succeeded.
bool runDeviceWrite(AppContext& app, const std::string& command, WriteSuccess success);
