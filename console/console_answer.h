// A console command's answer shown while it arrives: turns the tool's raw pieces into
// the texts appended to the log, one after the other.
//
// The rules of a whole answer hold for the stream:
// - A character is never cut: an incomplete UTF-8 sequence at the end of a piece is
//   kept back and shown with the next piece (or, when the answer ends there, as what
//   the conversion makes of it).
// - Pieces are converted from UTF-8 to code page 936 until "scrcpy" (letter case
//   respected) has arrived, searched across piece boundaries; the piece in which it
//   arrives and everything after it are shown as the tool printed them. An answer
//   that arrives in one piece is thus treated exactly as a whole answer: unconverted
//   when it holds "scrcpy"; scrcpy's own answers name it in their first line.
// - "more than one device" is looked for in the tool's bytes, across piece
//   boundaries; in UTF-8 an ASCII byte is always a character of its own.
// One object serves one answer on one thread.
#pragma once

#include <string>
#include <string_view>

// Tells whether a fixed text has appeared in a stream of pieces, also when it is split
// between two of them.
class StreamSearch {
 public:
  explicit StreamSearch(std::string_view needle) : needle_(needle) {}
  // Looks through the next piece; true once the text has appeared.
  bool feed(std::string_view piece);
  bool found() const { return found_; }

 private:
  std::string needle_;
  std::string behind_;  // the last bytes before this piece, one fewer than the needle
  bool found_ = false;
};

class LiveAnswer {
 public:
  LiveAnswer();
  // The text to append for the next raw piece; empty when all of it is kept back.
  std::string take(std::string_view piece);
  // What is left once the answer has ended, and the line break that ends the log entry
  // "返回：" + answer: an answer that ended with a line break of its own is thus
  // followed by an empty line, as every logged answer is.
  std::string finish();
  bool moreThanOneDevice() const { return severalDevices_.found(); }

 private:
  std::string shown(const std::string& bytes);

  std::string kept_;  // the start of a character whose other bytes have not arrived
  StreamSearch scrcpy_{"scrcpy"};
  StreamSearch severalDevices_;
};

// How many bytes at the end of `bytes` begin a UTF-8 character that is not complete.
std::size_t incompleteUtf8Tail(std::string_view bytes);
