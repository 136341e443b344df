/*
 * Formats log lines and appends them to the output edit box, each stamped with the local clock as
 * read at the call. appendLogPiece stamps only when asked and adds no line break, and
 * showDeviceState writes part 1 of the status bar.
 */
#include "context/log.h"

#include "host/local_time.h"

#include <cstdio>

std::string timeStamp(int hour, int minute, int second) {
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", hour, minute, second);
  return stamp;
}

// Built in one allocation: an answer of many megabytes is copied once.
std::string logLine(const std::string& text, bool untimed, int hour, int minute, int second) {
  const std::string stamp = untimed ? std::string() : timeStamp(hour, minute, second) + " ";
  std::string line;
  // The extra 2 is for the "\r\n". For example, stamp "09:05:03 " (9 bytes) plus text "ok" (2)
  // reserves 13.
  line.reserve(stamp.size() + text.size() + 2);
  line.append(stamp).append(text).append("\r\n");
  return line;
}

void appendLog(Controls& ui, const std::string& text, bool untimed) {
  const ClockTime now = localTimeNow();
  ui.appendText(ControlId::编辑框_输出, logLine(text, untimed, now.hour, now.minute, now.second));
}

void showDeviceState(Controls& ui, const std::string& text) { ui.setStatusPart(1, text); }

void appendLogPiece(Controls& ui, const std::string& text, bool stamped) {
  if (!stamped) {
    ui.appendText(ControlId::编辑框_输出, text);
    return;
  }
  const ClockTime now = localTimeNow();
  ui.appendText(ControlId::编辑框_输出, timeStamp(now.hour, now.minute, now.second) + " " + text);
}
