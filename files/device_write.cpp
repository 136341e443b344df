#include "files/device_write.h"

#include "bridge/adb_bridge.h"
#include "context/log.h"
#include "host/adb_texts.h"
#include "host/code_page.h"
#include "host/console_runner.h"

namespace {

bool contains(const std::string& answer, const char* text) { return answer.find(text) != std::string::npos; }

// The last line of the answer that holds more than line breaks: where adb puts its error.
std::string lastLine(const std::string& answer) {
  const std::size_t end = answer.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t breakBefore = answer.find_last_of("\r\n", end);
  const std::size_t begin = breakBefore == std::string::npos ? 0 : breakBefore + 1;
  return answer.substr(begin, end + 1 - begin);
}

}  // namespace

std::string writeVerdict(const std::optional<std::string>& answer, WriteSuccess success) {
  if (!answer) return std::string(kWriteFailed) + kNoAnswer;
  if (contains(*answer, adb_texts::kReadOnlyFileSystem)) return kWriteReadOnly;
  if (contains(*answer, adb_texts::kNoSuchFile)) return kWriteNoSuchFile;
  const std::string last = lastLine(*answer);
  const bool succeeded = success == WriteSuccess::Pushed ? contains(*answer, adb_texts::kPushed) : last.empty();
  if (succeeded) return kWriteSucceeded;
  return std::string(kWriteFailed) + (last.empty() ? std::string(kNoAnswer) : decodeOutput(last));
}

bool runDeviceWrite(AppContext& app, const std::string& command, WriteSuccess success) {
  appendLog(app.ui, "发送：" + command);
  const std::optional<std::string> answer = runDirectIfStarted(toolCommandLine(app.adbBridge.toolDirectory(), command));
  appendLog(app.ui, "返回：" + decodeOutput(answer.value_or(std::string())));
  const std::string verdict = writeVerdict(answer, success);
  appendLog(app.ui, verdict);
  return verdict == kWriteSucceeded;
}
