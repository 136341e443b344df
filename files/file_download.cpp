/*
 * Runs the download group and the pull helpers it shares with the browser. onDownloadClicked greys
 * 按钮_拷贝 and, on a worker, checks getState before calling downloadWorker. downloadWorker builds a
 * pull from three boxes and targetAddress, runs it, and judges it with filePulled. Each refusal,
 * and the end of downloadWorker, enables the button again.
 */
#include "files/file_download.h"

#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "devices/target.h"
#include "host/adb_texts.h"
#include "host/code_page.h"
#include "host/command_line.h"
#include "host/console_runner.h"
#include "host/desktop_folder.h"
#include "host/platform.h"

namespace {

// A refusal of the worker: the message, then the button enabled again.
void refuse(AppContext& app, const char* message) {
  app.ui.inform(message);
  app.ui.setEnabled(ControlId::按钮_拷贝, true);
}

}  // namespace

bool filePulled(const ToolRun& pull) {
  // The exit status is checked first; an exit of 0 without a transfer summary line still counts as
  // failed.
  if (!adbSucceeded(pull)) return false;
  for (const std::string& line : answerLines(pull.output)) {
    if (isTransferSummary(line)) return true;
  }
  return false;
}

std::string pullCommand(const std::string& target, const std::string& remotePath, const std::string& localFolder) {
  return std::string(adb_texts::kAdb) + adb_texts::kSerialOption + quoteArgument(target) + " pull " +
         quoteArgument(remotePath) + " " + quoteArgument(localFolder);
}

void onChooseDownloadFolderClicked(AppContext& app, const EventArgs&) {
  const std::string folder = app.ui.chooseFolder("请选择文件存放路径");
  app.ui.setText(ControlId::编辑框_拷贝文件存放路径, folder.empty() ? desktopFolderWithSeparator() : folder);
}

void onDownloadClicked(AppContext& app, const EventArgs&) {
  app.ui.setEnabled(ControlId::按钮_拷贝, false);
  startActionWorker(app, {ControlId::按钮_拷贝}, [&app] {
    if (app.adbBridge.getState(app)) {
      downloadWorker(app);
    } else {
      refuse(app, "未连接设备，请重新连接");
    }
  });
}

void downloadWorker(AppContext& app) {
  std::string directory = app.ui.text(ControlId::编辑框_设备目录);
  // A missing trailing "/" is added: "/sdcard" plus "a.txt" becomes "/sdcard/a.txt", and an empty
  // box becomes "/".
  if (directory.empty() || directory.back() != '/') directory += '/';
  const std::string name = app.ui.text(ControlId::编辑框_拷贝文件名);
  // return refuse(...) compiles because both functions return void.
  if (name.empty()) return refuse(app, "请输入文件名，不支持中文");
  const std::string folder = app.ui.text(ControlId::编辑框_拷贝文件存放路径);
  if (folder.empty()) return refuse(app, "请选择保存路径");

  const std::string commandLine =
      toolCommandLine(app.adbBridge.toolDirectory(), pullCommand(targetAddress(app), directory + name, folder));
  appendLog(app.ui, "输入：" + commandLine);
  const ToolRun pull = runTool(commandLine);
  appendLog(app.ui, "返回：" + decodeOutput(pull.output));
  if (filePulled(pull)) {
    // folder is non-empty here, so back() is valid. "C:\Data" gets kPathSeparator before the name,
    // while "C:\Data\" does not.
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    appendLog(app.ui, "文件保存在：" + folder + (separated ? "" : kPathSeparator) + name);
  } else {
    const std::string why = failureLine(pull.output);
    appendLog(app.ui, "文件下载失败：" + (why.empty() ? std::string("adb 没有返回结果") : decodeOutput(why)));
  }
  app.ui.setEnabled(ControlId::按钮_拷贝, true);
}
