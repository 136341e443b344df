// The line break of the Windows tools ("\r\n": adb.exe writes its pipes in text mode)
// for the targets that split answers into lines: the POSIX platform file is compiled
// beside this one with its own definition renamed (see CMakeLists.txt), so the same
// parsers run as on Windows.
#include "host/platform.h"

const char kToolLineBreak[] = "\r\n";
