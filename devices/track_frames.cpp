/*
 * Cuts adb's track-devices byte stream into length-prefixed frames. feed appends each piece to
 * pending_, folding "\r\n" to "\n" in text mode, then removes every frame whose length is fully
 * present. trackedLines splits one frame's list into serial and state.
 */
#include "devices/track_frames.h"

namespace {

constexpr std::size_t kLengthDigits = 4;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string> TrackFrameReader::feed(std::string_view piece) {
  std::vector<std::string> lists;
  if (malformed_) return lists;
  for (const char c : piece) {
    if (heldReturn_) {
      heldReturn_ = false;
      // A held "\r" not followed by "\n" is put back before this byte, so only "\r\n" pairs
      // shrink.
      if (c != '\n') pending_ += '\r';
    }
    if (textMode_ && c == '\r') {
      heldReturn_ = true;
      continue;
    }
    pending_ += c;
  }
  while (pending_.size() >= kLengthDigits) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < kLengthDigits; ++i) {
      const int digit = hexValue(pending_[i]);
      if (digit < 0) {
        // Any non-hex byte in a length marks the reader malformed for good, and its pending bytes
        // are dropped.
        malformed_ = true;
        pending_.clear();
        return lists;
      }
      length = length * 16 + static_cast<std::size_t>(digit);
    }
    // "000Aab\tdevice\n" has length 0x000A = 10 and needs 14 bytes in all. Fewer bytes wait for
    // the next piece, while "0000" yields one empty list.
    if (pending_.size() < kLengthDigits + length) break;
    lists.push_back(pending_.substr(kLengthDigits, length));
    pending_.erase(0, kLengthDigits + length);
  }
  return lists;
}

std::vector<DeviceLine> trackedLines(const std::string& list) {
  std::vector<DeviceLine> lines;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    const std::string line = list.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    DeviceLine device{line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)};
    if (!device.serial.empty()) lines.push_back(std::move(device));
    start = end + 1;
  }
  return lines;
}
