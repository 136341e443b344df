// What a local path names, asked of the file system. The path is code page 936 text
// (as the window and the file manager hand it over), never read through the ANSI
// code page. Safe from any thread.
#pragma once

#include <string>

// True when the path names an existing regular file (not a folder, not missing).
bool isRegularFile(const std::string& path);
