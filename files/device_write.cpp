/*
 * Turns adb's answer to a write into one verdict line, and runs such writes with logging. The
 * checks go in a fixed order: not started, read-only file system, missing file, then success.
 * Anything else becomes kWriteFailed plus adb's reason.
 */
#include "files/device_write.h"

#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/log.h"
#include "host/adb_texts.h"
#include "host/code_page.h"

namespace {

bool anyContains(const std::vector<std::string>& lines, const char* text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

bool showsSuccess(const std::vector<std::string>& lines, WriteSuccess success) {
  // For Silent, any line answerLines keeps counts against success.
  if (success == WriteSuccess::Silent) return lines.empty();
  for (const std::string& line : lines) {
    if (isTransferSummary(line)) return true;
  }
  return false;
}

}  // namespace

std::string writeVerdict(const ToolRun& run, WriteSuccess success) {
  if (!run.started) return std::string(kWriteFailed) + kNoAnswer;
  const std::vector<std::string> errors = adbErrorLines(run.output);
  // The two error texts are searched in adb's error lines before success is considered, so they
  // win over the generic failure line.
  if (anyContains(errors, adb_texts::kReadOnlyFileSystem)) return kWriteReadOnly;
  if (anyContains(errors, adb_texts::kNoSuchFile)) return kWriteNoSuchFile;
  if (adbSucceeded(run) && showsSuccess(answerLines(run.output), success)) return kWriteSucceeded;
  const std::string why = failureLine(run.output);
  return std::string(kWriteFailed) + (why.empty() ? std::string(kNoAnswer) : decodeOutput(why));
}

bool runDeviceWrite(AppContext& app, const std::string& command, WriteSuccess success) {
  appendLog(app.ui, "发送：" + command);
  const ToolRun run = runTool(toolCommandLine(app.adbBridge.toolDirectory(), command));
  appendLog(app.ui, "返回：" + decodeOutput(run.output));
  const std::string verdict = writeVerdict(run, success);
  appendLog(app.ui, verdict);
  // True only when the verdict is exactly kWriteSucceeded.
  return verdict == kWriteSucceeded;
}
