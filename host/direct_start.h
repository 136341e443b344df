// Starting a console command without the command interpreter where the interpreter
// would add nothing: a command for the run directory's program with plain arguments.
// The interpreter's own start is most of a short command's round trip.
//
// Which commands qualify is decided here and nowhere else. The rules of both
// interpreters are portable functions, tested on every platform; directToolCommand
// applies this platform's. Safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True when cmd.exe could read the command as more than a program and its arguments:
// it holds one of | < > & ^ % " ( ) !, a line break or another control character. The
// text is code page 936, read character by character: the second byte of a two-byte
// character is never taken for one of these.
bool needsCmd(std::string_view command);

// True when /bin/sh could read the command as more than a program and its arguments
// split at spaces and tabs: it holds anything but letters, digits, bytes from 0x80 and
// _ - . , : / @ + = %.
bool needsSh(std::string_view command);

// True when the word names a command of the interpreter itself (dir, echo, set, cd,
// type, copy, del, ...), in any letter case, also with an extension ("echo.").
bool isInterpreterBuiltin(std::string_view word);

// The command line that starts a command typed for the run directory ("adb devices")
// directly, with the arguments the interpreter would have passed: on Windows the very
// line cmd.exe hands to the program (interpreterToolCommand's), on POSIX the program's
// path and the words sh would split. Empty when the command must go through the
// interpreter: this platform's interpreter would read more in it (needsCmd, needsSh),
// its first word is a built-in or more than a plain name, the run directory holds a
// character the interpreter line escapes, or the run directory holds no program the
// interpreter would start directly under that name (on Windows: NAME.exe found
// before any other extension of PATHEXT, or NAME given with ".exe").
std::optional<std::string> directToolCommand(const std::string& runDirectory, const std::string& command);
