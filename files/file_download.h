// Pulling files from the device to the computer: the download group of the page
// "文件下载/上传" (a file of a device directory pulled into a chosen local folder) and
// the file browser's "下载文件" (onto the desktop).
//
// 按钮_选择存放路径 chooses the folder on the window's thread; 按钮_拷贝 checks for an
// attached device and pulls on a worker, its button disabled meanwhile. The command
// runs directly (no command interpreter), each path one argument of adb (adb does not
// hand a pull's paths to the device shell), and the log shows adb's whole answer,
// standard error included.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"
#include "context/remote_entry.h"
#include "host/console_runner.h"

#include <string>

// 按钮_选择存放路径: the folder dialog with the prompt "请选择文件存放路径"; the chosen
// folder, or the desktop folder (with its separator) when cancelled, into
// 编辑框_拷贝文件存放路径.
void onChooseDownloadFolderClicked(AppContext& app, const EventArgs& args);

// 按钮_拷贝: disables the button; on a worker asks adb whether a device is attached
// (AdbBridge::getState) and then runs downloadWorker, or shows "未连接设备，请重新连接"
// and enables the button again.
void onDownloadClicked(AppContext& app, const EventArgs& args);

// Reads the three boxes, refuses an empty name or folder with a message box, pulls
// directory + name into the folder with the command and answer logged, then
// "文件保存在：" + folder + name when the file was pulled, else "文件下载失败：" + the
// line that says why; enables 按钮_拷贝 again on every path.
void downloadWorker(AppContext& app);

// A pull succeeded: adb exited with 0, printed no error line and reported the file
// pulled ("1 file pulled", before 2016 "... bytes in ...").
bool filePulled(const ToolRun& pull);

// "adb -s " + target + " pull " + remote path + " " + local folder, each word written
// for adb's command line.
std::string pullCommand(const std::string& target, const std::string& remotePath, const std::string& localFolder);

// The browser's "下载文件": pulls the entry onto the user's desktop under its own name,
// on the calling (window's) thread. Refuses with "请选择操作设备" when no device is
// chosen. Logs "文件保存在：" and the local path only when the file was pulled
// (filePulled); otherwise "文件下载失败：" + the line that says why.
void downloadFromBrowser(AppContext& app, const RemoteEntry& entry);
