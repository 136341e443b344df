// The page "本地上传": a file of the computer pushed into a device directory with
// "adb push".
//
// The file comes from the open-file dialog (按钮_选择上传文件) or from a file dropped
// onto the page "文件下载/上传"; 组合框_存储选项 writes a preset directory into
// 编辑框_上传目录. 按钮_上传文件 pushes on a worker, its button disabled meanwhile; the
// command, adb's answer and the verdict go into the log (device_write.h). Both paths
// are adb's own arguments (adb does not hand them to the device shell): the command
// runs directly, no command interpreter, each path one argument.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>
#include <vector>

// The open-file dialog's filter: APK files, as the page's main use, and all files.
inline constexpr char kUploadFileFilter[] = "*.apk|*.apk|所有文件 (*.*)|*.*";

// 按钮_选择上传文件: the chosen file's path into 编辑框_上传文件路径; a cancelled
// dialog changes nothing.
void onChooseUploadFileClicked(AppContext& app, const EventArgs& args);

// 组合框_存储选项: "/sdcard/", "/data/app/" or "/system/app/" by the chosen item
// ("/sdcard/" when none) into 编辑框_上传目录, then the focus into 编辑框_上传文件路径.
void onStoragePresetChosen(AppContext& app, const EventArgs& args);

// 按钮_上传文件: disables the button and runs uploadWorker.
void onUploadClicked(AppContext& app, const EventArgs& args);

// Refuses an empty file ("请选择上传文件") or directory ("请输入设备目录") with a message
// box; otherwise pushes the file with its verdict logged. Enables 按钮_上传文件 again
// on every path.
void uploadWorker(AppContext& app);

// "adb -s " + target + " push " + local path + " " + device directory, each word
// written for adb's command line.
std::string pushCommand(const std::string& target, const std::string& localPath, const std::string& deviceDirectory);

// Files dropped onto the page "文件下载/上传" (window's thread): one regular file fills
// 编辑框_上传文件路径; several files or a folder are refused with a message box.
void onFilesDroppedOnTransferPage(AppContext& app, const std::vector<std::string>& paths);
