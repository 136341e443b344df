// The page "内部上传system": a file already on the device moved into /system/app/
// (编辑框_内部上传路径), under a new name when 编辑框_内部上传保存文件名 holds one,
// with "mv" in the device shell.
//
// The move runs on a worker; its button is never disabled, so moves may overlap. Both
// paths are quoted for the device shell (adb joins the words after "shell" and the
// device shell parses them) and the command runs directly, no command interpreter on
// the computer. The command, adb's answer and the verdict go into the log
// (device_write.h): mv prints nothing when it succeeds.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>

// 按钮_内部文件上传: runs moveWorker.
void onMoveClicked(AppContext& app, const EventArgs& args);

// Refuses an empty source directory ("请输入外部存储路径") or file name ("请选择上传文件")
// with a message box and the focus in that box; otherwise moves source directory +
// name to the destination directory + new name, with the verdict logged. Enables
// 按钮_内部文件上传 at its end.
void moveWorker(AppContext& app);

// "adb -s " + target + " shell mv " + source + " " + destination, the paths quoted for
// the device shell and every word written for adb's command line.
std::string moveCommand(const std::string& target, const std::string& source, const std::string& destination);
