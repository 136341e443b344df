/*
 * Wraps UTF-16 log text into rows by pixel width. rows_ holds the start offset of each row and
 * always begins with 0. Layout runs in slices: layOut handles at most maxUnits units past laidOut_
 * and carries the row still being filled in open_. append only adds text, so the new units stay
 * unlaid until layOut runs. replace lays out again only the lines it touches and shifts the rows
 * after them. The row and position queries read rows_ and measure units through widths_.
 */
#include "window/log_text.h"

#include <algorithm>

namespace {

bool isLineBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }
bool isSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }

}  // namespace

// The table has one width per UTF-16 code unit, 65536 in all, and each entry is zero until its
// block is measured.
CharWidths::CharWidths(MeasureBlock measure) : measure_(std::move(measure)), widths_(1 << 16, 0) {}

// A block covers 256 units. The callback gets the block's first unit and the place in the table
// where that block's widths go, and the block is then marked as known.
void CharWidths::measureBlock(unsigned block) {
  measure_(static_cast<char16_t>(block << 8), widths_.data() + (block << 8));
  known_[block] = true;
}

void LogText::restartLayout() {
  rows_.assign(1, 0);
  laidOut_ = 0;
  open_ = OpenRow{};
}

void LogText::setWrapWidth(int pixels) {
  pixels = std::max(pixels, 1);
  if (pixels == wrapWidth_) return;
  wrapWidth_ = pixels;
  restartLayout();
}

void LogText::relayOut() { restartLayout(); }

void LogText::append(std::u16string_view more) { text_.append(more); }

void LogText::assign(std::u16string_view whole) {
  text_.assign(whole);
  restartLayout();
}

bool LogText::layOut(std::size_t maxUnits) {
  // For example, with 1000 units, laidOut_ at 200 and maxUnits 500, this pass lays out units 200
  // to 700.
  const std::size_t to = text_.size() - laidOut_ > maxUnits ? laidOut_ + maxUnits : text_.size();
  layRange(laidOut_, to, open_, rows_);
  laidOut_ = to;
  return isLaidOut();
}

// Cuts rows into `rows` for the units [from, to), continuing the open row.
void LogText::layRange(std::size_t from, std::size_t to, OpenRow& open, std::vector<std::size_t>& rows) {
  const char16_t* units = text_.data();
  for (std::size_t i = from; i < to; ++i) {
    const char16_t unit = units[i];
    if (unit == u'\n') {
      rows.push_back(i + 1);
      open = OpenRow{i + 1, 0, i + 1, 0};
      continue;
    }
    const int width = widths_(unit);
    // Spaces may hang past the edge; anything else that does not fit begins a row.
    while (!isSpace(unit) && open.width > 0 && open.width + width > wrapWidth_) {
      if (open.cut > open.start) {
        rows.push_back(open.cut);
        open.width -= open.widthAtCut;
        open.start = open.cut;
      } else {
        rows.push_back(i);
        open.start = i;
        open.width = 0;
      }
    }
    open.width += width;
    if (isSpace(unit)) {
      open.cut = i + 1;
      open.widthAtCut = open.width;
    }
  }
}

void LogText::replace(std::size_t from, std::size_t count, std::u16string_view inserted) {
  layOut();
  from = std::min(from, text_.size());
  count = std::min(count, text_.size() - from);
  const std::size_t lineStart = from == 0 ? 0 : text_.rfind(u'\n', from - 1) + 1;  // npos + 1 == 0
  const std::size_t firstRow = rowOf(lineStart);
  const std::size_t oldBreak = text_.find(u'\n', from + count);
  text_.replace(from, count, inserted);

  if (oldBreak == std::u16string::npos) {  // the change reaches into the last line
    rows_.resize(firstRow + 1);
    open_ = OpenRow{lineStart, 0, lineStart, 0};
    laidOut_ = lineStart;
    layOut();
    return;
  }
  // Lines up to the old line break's are laid out again; the rows after it move.
  const std::size_t oldEnd = oldBreak + 1;
  const std::size_t newEnd = oldEnd - count + inserted.size();
  // rows_[lastRow] is the row that begins just after the old line break. It is erased together
  // with the rows from firstRow + 1. It comes back as the last entry of changed, at newEnd,
  // because the line break is laid out again.
  const auto lastRow = static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), oldEnd) - rows_.begin());
  std::vector<std::size_t> changed;
  OpenRow open{lineStart, 0, lineStart, 0};
  layRange(lineStart, newEnd, open, changed);
  for (std::size_t row = lastRow + 1; row < rows_.size(); ++row) rows_[row] = rows_[row] - oldEnd + newEnd;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(firstRow + 1),
              rows_.begin() + static_cast<std::ptrdiff_t>(lastRow + 1));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(firstRow + 1), changed.begin(), changed.end());
  // The open row lies after the changed lines, so its offsets move by the change in length. The
  // size_t arithmetic may wrap in between but still gives the exact shifted offset.
  for (std::size_t* at : {&open_.start, &open_.cut}) *at = *at - oldEnd + newEnd;
  laidOut_ = text_.size();
}

std::size_t LogText::rowEnd(std::size_t row) const {
  std::size_t end = row + 1 < rows_.size() ? rows_[row + 1] : laidOut_;
  while (end > rows_[row] && isLineBreak(text_[end - 1])) --end;
  return end;
}

std::size_t LogText::rowOf(std::size_t offset) const {
  return static_cast<std::size_t>(std::upper_bound(rows_.begin(), rows_.end(), offset) - rows_.begin()) - 1;
}

int LogText::xOf(std::size_t offset) {
  const std::size_t row = rowOf(offset);
  const std::size_t end = std::min(offset, rowEnd(row));
  int x = 0;
  for (std::size_t i = rows_[row]; i < end; ++i) x += widths_(text_[i]);
  return x;
}

std::size_t LogText::offsetAt(std::size_t row, int x) {
  row = std::min(row, rows_.size() - 1);
  const std::size_t end = rowEnd(row);
  int left = 0;
  for (std::size_t i = rows_[row]; i < end; ++i) {
    const int width = widths_(text_[i]);
    // A unit is chosen when x lies left of its midpoint. For a unit 7 pixels wide starting at 20,
    // any x below 24 returns that unit, and any larger x moves on to the next.
    if (x < left + (width + 1) / 2) return i;
    left += width;
  }
  return end;
}

std::pair<std::size_t, std::size_t> LogText::wordAt(std::size_t offset) const {
  auto inWord = [this](std::size_t i) { return !isSpace(text_[i]) && !isLineBreak(text_[i]); };
  offset = std::min(offset, text_.size());
  std::size_t begin = offset, end = offset;
  while (begin > 0 && inWord(begin - 1)) --begin;
  while (end < text_.size() && inWord(end)) ++end;
  return {begin, end};
}
