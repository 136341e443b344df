// Files on the computer, named by paths in code page 936 (as the dialogs and a drop
// from the file manager give them). Safe from any thread.
#pragma once

#include <string>

// The name after the path's last separator ("\\" on Windows, "/" on POSIX), or the
// whole path when it holds none. A separator byte inside a two-byte character is no
// separator.
std::string fileNameOf(const std::string& path);

// True when the path names a file that exists: not a folder, not missing.
bool isExistingFile(const std::string& path);
