#include "console/console_answer.h"

#include "host/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// What the log shows of an answer that arrives in these pieces.
std::string shownOf(const std::vector<std::string>& pieces, LiveAnswer& answer) {
  std::string shown;
  for (const std::string& piece : pieces) shown += answer.take(piece);
  return shown + answer.finish();
}

std::string shownOf(const std::vector<std::string>& pieces) {
  LiveAnswer answer;
  return shownOf(pieces, answer);
}

TEST(IncompleteUtf8Tail, CountsOnlyTheStartOfACharacterStillOpen) {
  struct Case {
    std::string bytes;
    std::size_t open;
  };
  const std::vector<Case> cases = {
      {"", 0},     {"abc", 0},          {utf8(u8"中"), 0}, {"a\xE4", 1},        {"a\xE4\xB8", 2},
      {"\xC3", 1}, {"\xF0\x9F\x98", 3}, {utf8(u8"😀"), 0},  {"\x80\x80\x80", 0},  // stray continuation bytes: nothing to
                                                                                 // wait for
  };
  for (const Case& c : cases) EXPECT_EQ(incompleteUtf8Tail(c.bytes), c.open) << testing::PrintToString(c.bytes);
}

// However the tool's bytes are cut into pieces, the log shows what the whole answer
// converted at once shows, with the closing line break.
TEST(LiveAnswer, EveryCutShowsTheWholeAnswersText) {
  const std::vector<std::string> answers = {
      utf8(u8"ab中文.txt\r\n😀x\r\n"),
      "a\xC3(b\n",             // invalid UTF-8 stays what the conversion makes of it
      "x\xE4\xB8",             // ends inside a character
      "\xE0\x80\xE4\xB8\xAD",  // an invalid start right before a valid character
  };
  for (const std::string& whole : answers) {
    const std::string expected = decodeOutput(whole) + "\r\n";
    for (std::size_t first = 0; first <= whole.size(); ++first) {
      for (std::size_t second = first; second <= whole.size(); ++second) {
        const std::vector<std::string> pieces = {whole.substr(0, first), whole.substr(first, second - first),
                                                 whole.substr(second)};
        EXPECT_EQ(shownOf(pieces), expected) << testing::PrintToString(whole) << " cut at " << first << ", " << second;
      }
    }
  }
}

TEST(LiveAnswer, ACharacterSplitBetweenPiecesIsShownWithItsSecondPiece) {
  LiveAnswer answer;
  EXPECT_EQ(answer.take("a\xE4\xB8"), "a");
  EXPECT_EQ(answer.take("\xAD"
                        "b"),
            "中b");
  EXPECT_EQ(answer.finish(), "\r\n");
}

// The entry ends with the log line's own break after the whole answer, so an answer
// that ends with a line break is followed by an empty line.
TEST(LiveAnswer, EndsWithTheLogLinesBreakAfterTheWholeAnswer) {
  EXPECT_EQ(shownOf({}), "\r\n");  // an empty answer: "返回：" alone on its line
  EXPECT_EQ(shownOf({"done\r\n"}), "done\r\n\r\n");
  EXPECT_EQ(shownOf({"done\n"}), "done\n\r\n");
  EXPECT_EQ(shownOf({"done", "\r\n"}), "done\r\n\r\n");
  EXPECT_EQ(shownOf({"done\r\n", "more"}), "done\r\nmore\r\n");
  EXPECT_EQ(shownOf({"done\r"}), "done\r\r\n");
}

// Pieces are converted until "scrcpy" has arrived; from the piece that completes it on,
// the bytes are shown as printed.
TEST(LiveAnswer, ScrcpyAnswersAreShownAsPrintedFromThePieceThatNamesIt) {
  const std::string chinese = utf8(u8"中");
  EXPECT_EQ(shownOf({"scrcpy 2.4\n" + chinese + "\n"}), "scrcpy 2.4\n" + chinese + "\n\r\n") << "one piece: as a whole";
  EXPECT_EQ(shownOf({chinese + "\n", "INFO: scr", "cpy " + chinese + "\n", chinese + "\n"}),
            "中\nINFO: scrcpy " + chinese + "\n" + chinese + "\n\r\n");
  EXPECT_EQ(shownOf({"Scrcpy " + chinese + "\n"}), "Scrcpy 中\n\r\n") << "letter case counts";
}

TEST(LiveAnswer, FindsSeveralDevicesAcrossPieces) {
  struct Case {
    std::vector<std::string> pieces;
    bool found;
  };
  const std::vector<Case> cases = {
      {{"adb: more than one device/emulator\n"}, true},
      {{"adb: more than o", "ne device/emulator\n"}, true},
      {{"m", "o", "r", "e than one devic", "e"}, true},
      {{"adb: more than one", "\n device"}, false},
      {{"\xE4\xB8", "more than one device"}, true},  // right after a character still open
      {{"scrcpy ", utf8(u8"中") + "more than one device"}, true},
      {{"devices\n"}, false},
  };
  for (const Case& c : cases) {
    LiveAnswer answer;
    shownOf(c.pieces, answer);
    EXPECT_EQ(answer.moreThanOneDevice(), c.found) << testing::PrintToString(c.pieces);
  }
}

}  // namespace
