#include "files/logged_device_run.h"

#include "context/log.h"
#include "host/code_page.h"
#include "host/console_runner.h"

std::string runLoggedOnDevice(AppContext& app, const std::string& utf8CommandLine) {
  appendLog(app.ui, "输入：" + decodeOutput(utf8CommandLine));
  std::string answer = runDirect(utf8CommandLine, CodePage::Utf8);
  appendLog(app.ui, "返回：" + decodeOutput(answer));
  return answer;
}
