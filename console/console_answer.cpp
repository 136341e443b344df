/*
 * Turns a command's raw output into log texts. Each piece is fed to two searches that work across
 * piece boundaries. An open UTF-8 tail is held back for the next piece. The rest is converted
 * unless scrcpy has been seen.
 */
#include "console/console_answer.h"

#include "host/adb_texts.h"
#include "host/code_page.h"

bool StreamSearch::feed(std::string_view piece) {
  // Once found, the result stays true without searching again. An empty needle counts as found at
  // once, which also keeps needle_.size() - 1 from wrapping below zero.
  if (found_ || needle_.empty()) return found_ = true;
  std::string window = behind_;
  window += piece;
  found_ = window.find(needle_) != std::string::npos;
  // For "scrcpy" the last 5 bytes are kept, so "scr" ending one piece and "cpy" starting the next
  // still meet in window.
  const std::size_t keep = needle_.size() - 1;
  behind_ = window.size() > keep ? window.substr(window.size() - keep) : window;
  return found_;
}

std::size_t incompleteUtf8Tail(std::string_view bytes) {
  // A character is at most four bytes: its lead byte lies within the last three.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (byte < 0x80) return 0;            // ASCII: nothing open
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // Example: bytes ending E4 B8: back 1 is a continuation byte, back 2 is the lead E4, length 3,
    // 2 < 3, so 2 bytes are held back.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return back < length ? back : 0;
  }
  return 0;
}

LiveAnswer::LiveAnswer() : severalDevices_(adb_texts::kMoreThanOneDevice) {}

std::string LiveAnswer::take(std::string_view piece) {
  scrcpy_.feed(piece);
  severalDevices_.feed(piece);
  std::string bytes = kept_;
  bytes += piece;
  const std::size_t open = incompleteUtf8Tail(bytes);
  kept_ = bytes.substr(bytes.size() - open);
  bytes.resize(bytes.size() - open);
  return shown(bytes);
}

std::string LiveAnswer::finish() {
  std::string text = shown(kept_);
  kept_.clear();
  return text + "\r\n";
}

std::string LiveAnswer::shown(const std::string& bytes) {
  if (bytes.empty()) return bytes;
  // scrcpy_ was already fed this piece in take, so the piece that completes the word is passed
  // through unconverted.
  std::string text = scrcpy_.found() ? bytes : decodeOutput(bytes);
  return text;
}
