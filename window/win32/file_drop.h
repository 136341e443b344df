// Files dropped from the file manager onto the main window.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// The dropped files' full paths (code page 936), in the order given; releases the drop.
std::vector<std::string> takeDroppedFiles(HDROP drop);
