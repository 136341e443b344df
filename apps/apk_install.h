// The page "APP安装": 按钮_选择APK picks an APK on the computer and reads the package
// name it declares (aapt, through the command interpreter and findstr, on the
// window's thread); 按钮_安装APK installs it on the target device on a worker.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>

// The inspection's command line as the interpreter runs it: aapt of the run directory,
// "d badging", the APK's path written for the interpreter, piped through findstr.
std::string apkInspectionCommand(const std::string& runDirectory, const std::string& apkPath);

// 按钮_选择APK (window's thread): empties 编辑框_apk路径 and 编辑框_APK包名, opens
// the open-file dialog on the desktop folder with the filter "*.apk|*.apk" and takes
// the chosen file (takeApk); a cancelled dialog leaves both boxes empty.
void onChooseApkClicked(AppContext& app, const EventArgs& args);

// Takes an APK the user chose (window's thread): its path into 编辑框_apk路径, then,
// when aapt lies in the run directory, logs "执行：" + the inspection's command line,
// runs it and writes the package name into 编辑框_APK包名 and "返回：" + the name
// into the log (empty when aapt's answer has none). Without aapt it stops silently; a
// path the interpreter cannot be trusted with is refused with a message box.
void takeApk(AppContext& app, const std::string& path);

// 按钮_安装APK (window's thread): refuses with a message box when 编辑框_apk路径 is
// empty, or when no device is chosen and no WiFi connect has succeeded; otherwise
// disables the button, logs "开始安装：" + the file's name and starts installWorker.
void onInstallApkClicked(AppContext& app, const EventArgs& args);

// Installs the APK at `path` on the target (targetAddress) through the bridge, which
// logs the verdict, then enables 按钮_安装APK again.
void installWorker(AppContext& app, const std::string& path);
