// Files dropped from the file manager onto the page "APP安装": one APK is taken as if
// chosen in the dialog (takeApk); anything else is refused with a message box.
#pragma once

#include "context/app_context.h"

#include <string>
#include <vector>

// True for a name ending in ".apk", in any letter case.
bool hasApkExtension(const std::string& path);

// Runs on the window's thread. Several files, a folder, or a file whose name does not
// end in ".apk" leave both boxes as they were.
void onApkDropped(AppContext& app, const std::vector<std::string>& paths);
