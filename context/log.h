// The log's entry point: every line that reaches the log pane 编辑框_输出 and the
// device state in the status bar 状态条1 goes through here.
//
// appendLog puts each line whole at the very end in one insertion, so lines of
// different threads may follow each other in any order but never cut into each other.
// Callable from any thread.
#pragma once

#include "context/controls.h"

#include <string>

// "HH:MM:SS" of a 24-hour clock, each field padded to two digits.
std::string timeStamp(int hour, int minute, int second);

// The line as appended: "HH:MM:SS text\r\n", or "text\r\n" when untimed.
std::string logLine(const std::string& text, bool untimed, int hour, int minute, int second);

// Appends the text, stamped with the local time unless untimed.
void appendLog(Controls& ui, const std::string& text, bool untimed = false);

// Writes the device state into part 1 of the status bar.
void showDeviceState(Controls& ui, const std::string& text);

// The status bar part that shows the name of, or a hint for, the command last put
// into the command box.
inline constexpr int kCommandHintPart = 3;

// Appends the text as it is, without a line break of its own: a piece of an answer
// that arrives while its command runs. The first piece is stamped like a log line;
// the pieces that follow it are not.
void appendLogPiece(Controls& ui, const std::string& text, bool stamped);
