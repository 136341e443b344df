// Pulling files from the device to the computer.
#pragma once

#include "context/app_context.h"
#include "context/remote_entry.h"

// The browser's "下载文件": pulls the entry onto the user's desktop under its own name,
// on the calling (window's) thread. Refuses with "请选择操作设备" when no device is
// chosen. Logs "文件保存在：" and the local path only when adb reports the file pulled;
// otherwise a failure line with adb's answer.
void downloadFromBrowser(AppContext& app, const RemoteEntry& entry);
