#include "files/logged_device_run.h"

#include "context/log.h"
#include "host/code_page.h"
#include "host/console_runner.h"

// Only the two log lines are decoded for display. The command runs on the UTF-8 bytes, and the
// answer is returned undecoded.
ToolRun runLoggedOnDevice(AppContext& app, const std::string& utf8CommandLine) {
  appendLog(app.ui, "输入：" + decodeOutput(utf8CommandLine));
  ToolRun answer = runTool(utf8CommandLine, CodePage::Utf8);
  appendLog(app.ui, "返回：" + decodeOutput(answer.output));
  return answer;
}
