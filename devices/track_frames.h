// Reading the output of `adb track-devices`: adb prints the device list whenever it
// changes, each time as a frame of four hexadecimal digits giving the length of the
// list, then the list itself ("SERIAL\tSTATE\n" per device, nothing for no device),
// with nothing between frames. Pipes deliver the frames in pieces of any size.
//
// On Windows adb.exe writes its pipe in text mode, so every "\n" arrives as "\r\n"
// while the length still counts the "\n" alone: the reader then takes "\r\n" as "\n"
// (also when the two bytes arrive in different pieces) before counting.
//
// Plain data, used by one thread.
#pragma once

#include "devices/device_list.h"

#include <string>
#include <string_view>
#include <vector>

class TrackFrameReader {
 public:
  // `textModeLineBreaks`: the tool writes "\n" as "\r\n" (kToolLineBreak on Windows).
  explicit TrackFrameReader(bool textModeLineBreaks) : textMode_(textModeLineBreaks) {}

  // Takes the next piece of output; returns the lists of the frames it completed.
  std::vector<std::string> feed(std::string_view piece);

  // True once the output was not frames (a length that is not four hex digits): an adb
  // that cannot track prints something else, and the rest of its output is ignored.
  bool malformed() const { return malformed_; }

 private:
  bool textMode_;
  bool heldReturn_ = false;  // a "\r" at the end of the last piece, "\n" may follow
  bool malformed_ = false;
  std::string pending_;  // bytes of a frame not yet complete
};

// The device lines of one frame's list, in adb's order, without lines of an empty
// serial; a line without a tab has an empty state.
std::vector<DeviceLine> trackedLines(const std::string& list);
