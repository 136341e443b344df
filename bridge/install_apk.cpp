#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/app_context.h"
#include "context/log.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/console_runner.h"
#include "host/local_files.h"

namespace {

constexpr char kInstallReplacing[] = " install -r ";

}  // namespace

bool AdbBridge::installApk(AppContext& app, const std::string& apkPath, const std::string& target) {
  // The target may be a device's serial and the path holds whatever the user's folders
  // are called: each is one argument of adb, and the log shows them as adb got them.
  const std::string command = std::string(adb_texts::kAdb) + adb_texts::kSerialOption + quoteArgument(target) +
                              kInstallReplacing + quoteArgument(apkPath);
  // Both streams: "Success" came on standard error from some adb versions, and the
  // failure ("adb: failed to install ...: Failure [...]") comes there today.
  const ToolRun install = runTool(toolCommandLine(toolDirectory(), command));
  appendLog(app.ui, "发送：" + command);
  if (packageCommandSucceeded(install)) {
    appendLog(app.ui, "已安装 " + fileNameOf(apkPath));
    return true;
  }
  appendLog(app.ui, "安装失败");
  return false;
}
