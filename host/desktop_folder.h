// The user's desktop folder as the window's boxes show it. Safe from any thread.
#pragma once

#include <string>

// desktopFolder() (platform.h) ending in exactly one separator; the separator alone
// when the platform has no desktop.
std::string desktopFolderWithSeparator();
