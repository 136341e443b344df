/*
 * Checks LogText's row layout against a fake width table. It covers fixed wrapping cases,
 * appending piece by piece, laying out again after a width change in bounded steps, and edits
 * anywhere. Each of these is compared with a fresh layout of the same whole text made by
 * freshStarts. It also checks hit testing of offsets, x positions and words.
 */
#include "window/log_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every unit 10 pixels wide, Chinese characters 20, a line break none.
void measure(char16_t first, int* widths) {
  for (int i = 0; i < 256; ++i) {
    const auto unit = static_cast<char16_t>(first + i);
    widths[i] = unit == u'\r' || unit == u'\n' ? 0 : unit >= 0x4E00 ? 20 : 10;
  }
}

// The width table is declared before the text that uses it, so it is built first; rows() and
// starts() finish any pending layout before reading rows.
struct Layout {
  CharWidths widths{measure};
  LogText text{widths};

  explicit Layout(int wrap) { text.setWrapWidth(wrap); }

  std::vector<std::u16string> rows() {
    text.layOut();
    std::vector<std::u16string> shown;
    for (std::size_t row = 0; row < text.rowCount(); ++row) {
      shown.push_back(text.text().substr(text.rowStart(row), text.rowEnd(row) - text.rowStart(row)));
    }
    return shown;
  }
  std::vector<std::size_t> starts() {
    text.layOut();
    std::vector<std::size_t> result;
    for (std::size_t row = 0; row < text.rowCount(); ++row) result.push_back(text.rowStart(row));
    return result;
  }
};

// The reference result: the same text assigned at once to a new layout and laid out in full.
std::vector<std::size_t> freshStarts(const std::u16string& whole, int wrap) {
  Layout fresh(wrap);
  fresh.text.assign(whole);
  return fresh.starts();
}

TEST(LogText, WrapsAtTheWidthAfterTheLastSpaceOrElseBetweenUnits) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> rows;
  };
  const Case cases[] = {
      {u"", {u""}},
      {u"ab\r\ncd\r\n", {u"ab", u"cd", u""}},
      {u"ab\r\n\r\ncd", {u"ab", u"", u"cd"}},
      {u"abcde", {u"abcde"}},                          // exactly the width
      {u"abcdefghijkl", {u"abcde", u"fghij", u"kl"}},  // no space: cut between units
      {u"ab cde fgh", {u"ab ", u"cde ", u"fgh"}},      // cut after the last space that fits
      {u"abcd    ef", {u"abcd    ", u"ef"}},           // spaces hang past the edge
      {u"a bcdefghij", {u"a ", u"bcdef", u"ghij"}},    // a word longer than a row
      {u"中文字符串", {u"中文", u"字符", u"串"}},      // wide units
      {u"ab\tcdefg\r\nx", {u"ab\t", u"cdefg", u"x"}},  // a tab is a space
      {u"abc\rde", {u"abc\rde"}},                      // a lone "\r" takes no room
  };
  for (const Case& c : cases) {
    // Width 50 holds five narrow units or two wide ones, which gives the cuts in the cases above.
    Layout layout(50);
    layout.text.assign(c.text);
    EXPECT_EQ(layout.rows(), c.rows) << std::string(c.text.begin(), c.text.end());
  }
}

// A text of lines of assorted lengths, words and line breaks.
std::u16string sampleText(std::mt19937& random, std::size_t units) {
  const std::u16string alphabet = u"abcdefgh    \r\n中文";
  std::u16string text;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  while (text.size() < units) {
    const char16_t unit = alphabet[pick(random)];
    // A drawn carriage return is always followed by a line feed, while a drawn line feed stays
    // alone, so both kinds of break occur.
    text += unit == u'\r' ? std::u16string(u"\r\n") : std::u16string(1, unit);
  }
  return text;
}

TEST(LogText, AppendingPieceByPieceLaysOutAsTheWholeText) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const std::u16string whole = sampleText(random, 2000);
    Layout layout(73);
    std::uniform_int_distribution<std::size_t> pieceSize(1, 90), budget(1, 200);
    for (std::size_t at = 0; at < whole.size();) {
      const std::size_t size = std::min(pieceSize(random), whole.size() - at);
      layout.text.append(std::u16string_view(whole).substr(at, size));
      // Each append is followed by a layout step with a random budget of 1 to 200 units, which may
      // leave rows unfinished when the next piece arrives.
      layout.text.layOut(budget(random));
      at += size;
    }
    // starts() completes the layout, so the result must match laying out the whole text at once.
    EXPECT_EQ(layout.starts(), freshStarts(whole, 73)) << "round " << round;
  }
}

TEST(LogText, ANewWidthLaysOutAgainInBoundedSteps) {
  std::mt19937 random(11);
  const std::u16string whole = sampleText(random, 5000);
  Layout layout(60);
  layout.text.assign(whole);
  layout.text.layOut();
  layout.text.setWrapWidth(130);
  int steps = 0;
  while (!layout.text.layOut(1000)) ++steps;
  EXPECT_EQ(steps, 4);  // 5000 units in steps of 1000: the fifth one finishes
  EXPECT_EQ(layout.starts(), freshStarts(whole, 130));
}

TEST(LogText, TypingAnywhereLaysOutAsTheEditedText) {
  std::mt19937 random(3);
  std::u16string expected = sampleText(random, 1500);
  Layout layout(57);
  layout.text.assign(expected);
  const std::u16string inserts[] = {u"", u"x", u"\r\n", u"word ", u"中", u"long-inserted-text-without-space"};
  for (int edit = 0; edit < 300; ++edit) {
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, expected.size())(random);
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 4)(random);
    const std::u16string& inserted = inserts[std::uniform_int_distribution<std::size_t>(0, 5)(random)];
    expected.replace(from, std::min(count, expected.size() - from), inserted);
    // count may run past the end; the expected string clamps it with min, so LogText must stop its
    // removal at the text's end as well.
    layout.text.replace(from, count, inserted);
    ASSERT_EQ(layout.text.text(), expected);
    ASSERT_EQ(layout.starts(), freshStarts(expected, 57)) << "edit " << edit;
  }
  layout.text.append(u" appended\r\n");  // appending after edits continues the last row
  layout.text.layOut();
  EXPECT_EQ(layout.starts(), freshStarts(expected + u" appended\r\n", 57));
}

TEST(LogText, FindsOffsetsAndPointsAndWords) {
  Layout layout(50);
  // Offsets: ab and its space are 0 to 2, cde and its space 3 to 6, fgh 7 to 9, the break 10 and
  // 11, and the two wide units 12 and 13.
  layout.text.assign(u"ab cde fgh\r\n中文");  // rows "ab ", "cde ", "fgh", "中文"
  layout.text.layOut();
  EXPECT_EQ(layout.text.rowOf(0), 0u);
  EXPECT_EQ(layout.text.rowOf(3), 1u);  // a wrap's offset begins the next row
  // Offset 10, the line break, belongs to the row it ends.
  EXPECT_EQ(layout.text.rowOf(10), 2u);
  EXPECT_EQ(layout.text.rowOf(12), 3u);
  // Offset 5 is e, after c and d of row 1, giving 2 × 10 = 20; offset 13 follows the one wide unit
  // of row 3, also 20.
  EXPECT_EQ(layout.text.xOf(5), 20);
  EXPECT_EQ(layout.text.xOf(13), 20);
  EXPECT_EQ(layout.text.offsetAt(1, 0), 3u);
  // x 14 falls inside d, which spans 10 to 20 on row 1, and the answer 4 is the offset before d.
  EXPECT_EQ(layout.text.offsetAt(1, 14), 4u);    // nearer the unit's right edge
  EXPECT_EQ(layout.text.offsetAt(2, 500), 10u);  // past the end: before the line break
  // The first wide unit spans 0 to 20: x 9 lies before its middle and gives 12, while x 11 lies
  // after it and gives 13.
  EXPECT_EQ(layout.text.offsetAt(3, 9), 12u);
  EXPECT_EQ(layout.text.offsetAt(3, 11), 13u);
  EXPECT_EQ(layout.text.wordAt(7), (std::pair<std::size_t, std::size_t>(7, 10)));
  // Offset 2 is the space after ab; the word returned is the one ending there, with an exclusive
  // end.
  EXPECT_EQ(layout.text.wordAt(2), (std::pair<std::size_t, std::size_t>(0, 2)));
}

}  // namespace
