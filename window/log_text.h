// The log pane's text and its layout into rows, without any drawing: the part of the
// Win32 log view (win32/log_view.cpp) that can be tested on any platform.
//
// The text is UTF-16. A line ends at "\n" ("\r\n" as the program writes it; a "\r"
// takes no room). A line wider than the wrap width is cut after its last space or tab
// that fits, or before the first unit that does not fit when the row has no space.
// Rows are laid out incrementally: appending lays out only what was appended, and a
// new wrap width lays the text out again from the start in bounded steps (layOut).
//
// Not thread-safe: one thread (the window's) owns an object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Pixel widths of UTF-16 units, measured 256 units at a time on first use and kept.
class CharWidths {
 public:
  // Writes the widths of the units first .. first + 255 into widths[0..255].
  using MeasureBlock = std::function<void(char16_t first, int* widths)>;

  explicit CharWidths(MeasureBlock measure);

  int operator()(char16_t unit) {
    const unsigned block = static_cast<unsigned>(unit) >> 8;
    if (!known_[block]) measureBlock(block);
    return widths_[unit];
  }

  // Forgets every width (a new font).
  void reset() { known_.fill(false); }

 private:
  void measureBlock(unsigned block);

  MeasureBlock measure_;
  std::array<bool, 256> known_{};
  std::vector<int> widths_;
};

class LogText {
 public:
  explicit LogText(CharWidths& widths) : widths_(widths) {}

  const std::u16string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }

  // The room a row has, in pixels (at least 1). A change lays the text out again.
  void setWrapWidth(int pixels);
  int wrapWidth() const { return wrapWidth_; }
  // Lays the whole text out again (the widths changed).
  void relayOut();

  // Appends at the very end; laid out by the next layOut.
  void append(std::u16string_view more);
  // Replaces the whole text; laid out by the next layOut.
  void assign(std::u16string_view whole);
  // Replaces `count` units at `from` by `inserted` (the user's typing) and lays the
  // changed lines out at once; rows after them only move.
  void replace(std::size_t from, std::size_t count, std::u16string_view inserted);

  // Lays out at most `maxUnits` more units; true once the whole text is laid out.
  bool layOut(std::size_t maxUnits = SIZE_MAX);
  bool isLaidOut() const { return laidOut_ == text_.size(); }

  // Rows laid out so far: at least one (an empty text has one empty row).
  std::size_t rowCount() const { return rows_.size(); }
  std::size_t rowStart(std::size_t row) const { return rows_[row]; }
  // Where the row's shown units end: before its line break, if any.
  std::size_t rowEnd(std::size_t row) const;
  // The row an offset lies in (an offset at a wrap belongs to the row it begins).
  std::size_t rowOf(std::size_t offset) const;
  // Pixels from the start of its row to the offset.
  int xOf(std::size_t offset);
  // The offset nearest to `x` pixels in the row (the nearer edge of the unit hit).
  std::size_t offsetAt(std::size_t row, int x);
  // The word around an offset: a run of units that are neither spaces nor line breaks.
  std::pair<std::size_t, std::size_t> wordAt(std::size_t offset) const;

 private:
  // The row being filled: where it starts, its width, and the last place after a space
  // where it may be cut (== start: none yet).
  struct OpenRow {
    std::size_t start = 0;
    int width = 0;
    std::size_t cut = 0;
    int widthAtCut = 0;
  };

  void layRange(std::size_t from, std::size_t to, OpenRow& open, std::vector<std::size_t>& rows);
  void restartLayout();

  CharWidths& widths_;
  std::u16string text_;
  int wrapWidth_ = 1;
  std::vector<std::size_t> rows_{0};
  std::size_t laidOut_ = 0;  // units laid out, from the start
  OpenRow open_;
};
