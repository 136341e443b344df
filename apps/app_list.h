// The installed application list on the page "应用列表": 按钮_获取已安装应用 reads
// the chosen device's packages into 超级列表框_应用列表 (removable ones white on
// green), a click on a row picks its package, 按钮_卸载应用 uninstalls the picked one
// after the "警告" question.
//
// The serial and the package name are the device's own texts: they reach adb as
// arguments of a program started without the command interpreter, never as part of a
// command the interpreter reads.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>

// Reads the list on the calling thread (a worker): adb's answer, the rows and their
// colours, the summary in the log. Reads may overlap; the list ends as the whole
// result of the newest one.
void readAppList(AppContext& app);

// Uninstalls the package from the device on the calling thread (a worker) and logs
// the verdict; enables 按钮_卸载应用 and clears the picked package at its end.
void uninstallPackage(AppContext& app, const std::string& serial, const std::string& package);

// 按钮_获取已安装应用: clears the picked package and starts readAppList on a worker.
// The button stays enabled.
void onReadAppListClicked(AppContext& app, const EventArgs& args);

// A click in 超级列表框_应用列表: the clicked row's package becomes the picked one;
// the check box 选择框_是否系统应用 is ticked unless the row is removable.
void onAppRowClicked(AppContext& app, const EventArgs& args);

// 按钮_卸载应用: asks, refuses while the check box is ticked, then starts
// uninstallPackage on a worker with the button disabled.
void onUninstallClicked(AppContext& app, const EventArgs& args);
