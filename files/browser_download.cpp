/*
 * Pulls one browser entry onto the desktop on the calling thread. The desktop folder is converted
 * with encodeForDevice and the entry's raw deviceName is appended. The log then names the shown
 * path or adb's failure line.
 */
#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/log.h"
#include "files/file_download.h"
#include "files/logged_device_run.h"
#include "files/remote_path.h"
#include "host/code_page.h"
#include "host/command_line.h"
#include "host/desktop_folder.h"

void downloadFromBrowser(AppContext& app, const RemoteEntry& entry) {
  const std::string target = app.selectedTarget.get();
  if (target.empty()) {
    app.ui.inform("请选择操作设备");
    return;
  }
  const std::string desktop = desktopFolderWithSeparator();
  // The local name is the device's own: a name code page 936 cannot hold arrives whole.
  const std::string local = encodeForDevice(desktop) + entry.deviceName;
  const ToolRun pull =
      runLoggedOnDevice(app, adbLine(app.adbBridge.toolDirectory(), target,
                                     "pull " + quoteArgument(entry.devicePath()) + " " + quoteArgument(local)));
  // Success is judged by filePulled, which also needs a transfer summary, not by the exit status
  // alone.
  if (filePulled(pull)) {
    appendLog(app.ui, "文件保存在：" + desktop + entry.shownName);
  } else {
    const std::string why = failureLine(pull.output);
    appendLog(app.ui, "文件下载失败：" + (why.empty() ? std::string("adb 没有返回结果") : decodeOutput(why)));
  }
}
