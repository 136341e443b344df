/*
 * Checks the host's text helpers against one byte-level rule with one-based positions. A byte of
 * 0x80 or above opens a two-byte character, and its second byte is never a match start, a
 * separator or a replaced byte. Each test feeds a table of cases to one helper and reports the
 * failing input. The exact-case forward search is also compared with a character-by-character walk
 * over random mixed text. Positions count from 1, and -1 means nothing was found.
 */
#include "host/text_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A two-byte character whose second byte is 0x41, the letter "A".
const std::string kTrailA = "\x81\x41";

// One search call with its expected result. For findForward, start is the one-based first
// position. For findBackward, a start n above 0 limits the search to the first n-1 bytes, and 0 or
// less searches the whole text.
struct SearchCase {
  std::string text;
  std::string needle;
  int start;
  bool ignoreCase;
  int expected;
};

// An empty needle answers 1, not the start, whenever the searched range holds at least one byte:
// "abc" from 3 gives 1, and from 4 gives -1. With ignoreCase, only ASCII letters fold.
TEST(FindForward, FollowsTheSearchRule) {
  const std::vector<SearchCase> cases = {
      {"abcabc", "bc", 1, false, 2},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 0, false, 2},    // 0 means 1
      {"abcabc", "bc", -7, false, 2},   // so does a negative start
      {"abcabc", "bc", 6, false, -1},   // the match must lie inside the text
      {"abcabc", "bc", 99, false, -1},  // start beyond the text
      {"abc", "abcd", 1, false, -1},
      {"", "a", 1, false, -1},
      {"abc", "", 1, false, 1},  // empty needle, range not empty
      {"abc", "", 3, false, 1},
      {"abc", "", 4, false, -1},  // empty needle, range empty
      {"", "", 1, false, -1},
      {"ABab", "ab", 1, false, 3},
      {"ABab", "ab", 1, true, 1},
      {"x[Y", "[y", 1, true, 2},     // only letters fold
      {"@", "`", 1, true, -1},       // "@" and "`" are not a letter pair
      {kTrailA, "A", 1, false, -1},  // never from a second byte
      {kTrailA + "A", "A", 1, false, 3},
      {kTrailA, "a", 1, true, -1},
      {"\x81\x61", kTrailA, 1, true, -1},  // a second byte is compared exactly
      {"中文中文", "文", 1, false, 3},
      {"中文中文", "文", 5, false, 7},
      {"a中文", "中文", 1, true, 2},
  };
  // Each failure names the text, needle and start, so one table line can be found without a
  // debugger.
  for (const SearchCase& c : cases) {
    EXPECT_EQ(findForward(c.text, c.needle, c.start, c.ignoreCase), c.expected)
        << "text \"" << c.text << "\" needle \"" << c.needle << "\" start " << c.start;
  }
}

// The search rule walked character by character: what the fast exact-case search must
// find on any text.
int referenceFind(const std::string& text, const std::string& needle, std::size_t from) {
  // The step is two bytes over a lead byte and one otherwise, so i only lands on character starts.
  // The bound keeps compare inside the text. For kTrailA + "A" and needle "A", i is 0 and then 2,
  // and the result is 3.
  for (std::size_t i = from; i + needle.size() <= text.size();
       i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) {
    // Adds one to the zero-based index so the result compares directly with findForward's
    // one-based answer.
    if (text.compare(i, needle.size(), needle) == 0) return static_cast<int>(i + 1);
  }
  return -1;
}

TEST(FindForward, ExactSearchAgreesWithTheCharacterWalkOnMixedText) {
  // The fixed seed draws the same 3000 texts on every run, so a failure reproduces.
  std::mt19937 random(5);
  // The lone "\xB0" joins with whatever piece follows into one two-byte character, so character
  // borders shift across piece borders.
  const std::vector<std::string> pieces = {"a", "A", "b", "\r\n", " ", "中", kTrailA, "\x81\x81", "\xB0"};
  // These needles begin or end with a lead or second byte, which tests that a match counts only
  // when it starts on a character start.
  const std::vector<std::string> needles = {"A", "AA", "Ab", "\x81\x41", "\x41\x81", "中", "b\r\n", "\x81"};
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Up to 40 pieces, and possibly none, so the empty text is covered too.
    for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    for (const std::string& needle : needles) {
      std::size_t from = 0;  // every character start of the text
      // The do-while runs at least once, so even the empty text is checked with from 0.
      do {
        // findForward takes a one-based start, so from + 1 here matches the reference's zero-based
        // from.
        ASSERT_EQ(findForward(text, needle, static_cast<int>(from + 1)), referenceFind(text, needle, from))
            << "text \"" << text << "\" needle \"" << needle << "\" from " << from;
        // Steps like referenceFind. The from < text.size() guard covers the empty text, where
        // there is no byte to read.
        from += from < text.size() && static_cast<unsigned char>(text[from]) >= 0x80 ? 2 : 1;
      } while (from < text.size());
    }
  }
}

// Only matches that fit wholly in the limit count. A start of 4 on "abab" leaves "aba", so the
// "ab" at 3 sticks out and the answer is 1.
TEST(FindBackward, FindsTheLastMatchWithinTheFirstBytes) {
  const std::vector<SearchCase> cases = {
      {"abab", "ab", 0, false, 3},   // whole text
      {"abab", "ab", -2, false, 3},  // 0 or less: whole text
      {"abab", "ab", 5, false, 3},   // first 4 bytes
      {"abab", "ab", 4, false, 1},   // first 3 bytes: the second "ab" sticks out
      {"abab", "ab", 3, false, 1},
      {"abab", "ab", 2, false, -1},
      {"abab", "ab", 1, false, -1},  // nothing searched
      {"abab", "ab", 50, false, 3},
      {"abAB", "ab", 0, true, 3},
      {"abAB", "ab", 0, false, 1},
      {"A" + kTrailA, "A", 0, false, 1},  // the 0x41 inside the character does not count
      {"abc", "", 0, false, 1},
      {"", "", 0, false, -1},
      {"中=>文=>", "=>", 0, false, 7},
  };
  for (const SearchCase& c : cases) {
    EXPECT_EQ(findBackward(c.text, c.needle, c.start, c.ignoreCase), c.expected)
        << "text \"" << c.text << "\" needle \"" << c.needle << "\" start " << c.start;
  }
}

// One split call with the pieces it must return, in order.
struct SplitCase {
  std::string text;
  std::string separator;
  std::vector<std::string> expected;
};

// Leading and inner empty pieces stay, and only one trailing empty piece is dropped. So "," gives
// one empty piece, "" gives none, and an empty separator returns the text whole.
TEST(SplitText, KeepsInnerEmptyPiecesButNotATrailingOne) {
  const std::vector<SplitCase> cases = {
      {"a,b", ",", {"a", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",", ",", {""}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {"abc", "", {"abc"}},
      {"A\r\nB\r\n\r\n", "\r\n", {"A", "B", ""}},
      {kTrailA + "xAy", "A", {kTrailA + "x", "y"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitText(c.text, c.separator), c.expected) << "text \"" << c.text << "\"";
  }
}

// Every empty piece goes, and an empty separator falls back to ",".
TEST(SplitNonEmpty, DropsEmptyPiecesAndDefaultsToComma) {
  const std::vector<SplitCase> cases = {
      {"\r\nA\r\n\r\nB\r\n", "\r\n", {"A", "B"}},
      {"a,,b,", "", {"a", "b"}},
      {"", "\r\n", {}},
      {"\r\n\r\n", "\r\n", {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitNonEmpty(c.text, c.separator), c.expected) << "text \"" << c.text << "\"";
  }
  // The third argument caps the result: of a, b and c, only the first two non-empty pieces come
  // back.
  EXPECT_EQ(splitNonEmpty(",a,,b,c", ",", 2), (std::vector<std::string>{"a", "b"}));
}

// Scanning resumes after each replaced match, so "aaa" with "aa" yields "ba" and not "bb". An
// empty needle leaves the text unchanged.
TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlap) {
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replaceAll("a-b-c", "-", "=>"), "a=>b=>c");
  EXPECT_EQ(replaceAll("aAa", "a", ""), "A");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(replaceAll(kTrailA + "A", "A", "B"), kTrailA + "B");
}

// middlePart takes a one-based start where 0 acts as 1. Both helpers clip their lengths to the
// text, and a start past the end or a length of 0 gives "".
TEST(TextParts, RightAndMiddlePartsAreCutToTheText) {
  EXPECT_EQ(rightPart("abcdef", 2), "ef");
  EXPECT_EQ(rightPart("abc", 3), "abc");
  EXPECT_EQ(rightPart("abc", 10), "abc");
  EXPECT_EQ(rightPart("abc", 0), "");
  EXPECT_EQ(rightPart("abc", -1), "");
  EXPECT_EQ(middlePart("abcdef", 2, 3), "bcd");
  EXPECT_EQ(middlePart("abcdef", 5, 10), "ef");
  EXPECT_EQ(middlePart("abcdef", 7, 1), "");
  EXPECT_EQ(middlePart("abcdef", 0, 2), "ab");
  EXPECT_EQ(middlePart("abcdef", 2, 0), "");
}

struct BetweenCase {
  std::string text;
  std::string startMarker;
  std::string endMarker;
  int start;
  bool ignoreCase;
  std::string expected;
};

// The end marker is sought only after the start marker's match, and a missing marker gives "". In
// the "#引号" case, the expected "bc" shows that "#引号" in a marker matches a double quote.
TEST(TextBetween, CutsBetweenTheFirstStartMarkerAndTheEndMarkerAfterIt) {
  // adb's device list ends with an empty line, so "\r\n\r\n" closes the list after its last
  // device.
  const std::string devices =
      "* daemon started successfully\r\nList of devices attached\r\nA\tdevice\r\nB\tdevice\r\n\r\n";
  const std::vector<BetweenCase> cases = {
      {"package: name='com.example.app' versionCode='1'", "package: name='", "'", 1, false, "com.example.app"},
      {devices, "List of devices attached\r\n", "\r\n\r\n", 1, false, "A\tdevice\r\nB\tdevice"},
      {"List of devices attached\r\n\r\n", "List of devices attached\r\n", "\r\n\r\n", 1, false, ""},
      {"x\"a\"bc\"d", "#引号a#引号", "#引号", 1, false, "bc"},
      {"end<start", "start", "end", 1, false, ""},  // end marker only before the start marker
      {"<a>", "<", ">", 1, false, "a"},
      {"<>", "<", ">", 1, false, ""},
      {"no markers", "<", ">", 1, false, ""},
      {"<a><b>", "<", ">", 2, false, "b"},
      {"KEY=v;", "key=", ";", 1, true, "v"},
      {"KEY=v;", "key=", ";", 1, false, ""},
      {"名称：中文。", "名称：", "。", 1, false, "中文"},
  };
  for (const BetweenCase& c : cases) {
    EXPECT_EQ(textBetween(c.text, c.startMarker, c.endMarker, c.start, c.ignoreCase), c.expected)
        << "text \"" << c.text << "\"";
  }
}

// A text searched for "=>", with the position passed to textAfterMarker.
struct AfterMarkerCase {
  std::string text;
  int position;
  std::string expected;
};

// Position 0 takes the text after the last marker. A positive p searches backward within the first
// size-p bytes. A negative -k searches forward from position k. On "a=>b=>c", -3 finds the "=>" at
// 5 and gives "c".
TEST(TextAfterMarker, TakesTheTextAfterTheChosenOccurrence) {
  const std::vector<AfterMarkerCase> cases = {
      {"Pixel=>emulator-5554", 0, "emulator-5554"},
      {"a=>b=>c", 0, "c"},
      {"no marker", 0, ""},
      {"abc=>", 0, ""},
      {"", 0, ""},
      {"a=>b=>c", 1, "c"},     // the last within the first 6 bytes
      {"a=>b=>c", 2, "b=>c"},  // within the first 5 bytes the second "=>" sticks out
      {"a=>b=>c", 7, ""},      // nothing left to search
      {"a=>b=>c", 100, ""},
      {"a=>b=>c", -1, "b=>c"},  // forward from position 1
      {"a=>b=>c", -2, "b=>c"},
      {"a=>b=>c", -3, "c"},
      {"a=>b=>c", -7, ""},
      {"设备\r\n=>序列号", 0, "序列号"},
  };
  for (const AfterMarkerCase& c : cases) {
    EXPECT_EQ(textAfterMarker(c.text, "=>", c.position), c.expected)
        << "text \"" << c.text << "\" position " << c.position;
  }
  // The fourth argument folds case: with true, "x" also meets the "X" at 2, but the last match, at
  // 4, is taken.
  EXPECT_EQ(textAfterMarker("aXbxc", "x", 0, true), "c");
  EXPECT_EQ(textAfterMarker("aXbxc", "X", 0, false), "bxc");
}

TEST(CountOccurrences, CountsWithoutOverlapIgnoringCaseByDefault) {
  EXPECT_EQ(countOccurrences("a?b?", "?"), 2);
  EXPECT_EQ(countOccurrences("ABab", "ab"), 2);
  EXPECT_EQ(countOccurrences("ABab", "ab", true), 1);
  EXPECT_EQ(countOccurrences("???", "??"), 1);
  EXPECT_EQ(countOccurrences("", "?"), 0);
  EXPECT_EQ(countOccurrences("abc", ""), 0);
  EXPECT_EQ(countOccurrences(kTrailA + "A" + kTrailA, "A"), 1);
  EXPECT_EQ(countOccurrences("中文中文", "文"), 2);
}

// The name is split on "." as splitText does. ".nomedia" gives "" and "nomedia", two pieces.
// "name." and "." lose their trailing empty piece and give only one.
TEST(DotTest, IsFalseOnlyForExactlyTwoPieces) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"a.txt", false}, {"Download", true}, {"base.apk.bak", true}, {".nomedia", false}, {"name.", true},
      {"", true},       {".", true},        {"中文.txt", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(dotTest(name), expected) << "name \"" << name << "\"";
}

// The third argument is how many matches to replace, with 0 meaning all. The fourth is the
// one-based match to begin at: (1, 2) replaces only the second "a". By default case is ignored, so
// "\tDEVICE" goes too, and true makes matching exact-case. Pairs with an empty needle are skipped.
TEST(ReplacePairs, AppliesThePairsOneAfterTheOther) {
  EXPECT_EQ(replacePairs("A\tdevice\r\nB\tDEVICE\r\nC\toffline\r\n", {{"\tdevice", ""}}), "A\r\nB\r\nC\toffline\r\n");
  EXPECT_EQ(replacePairs("abc", {{"a", "b"}, {"b", "c"}}), "ccc");  // the second pair sees the first's result
  EXPECT_EQ(replacePairs("aAaA", {{"a", "x"}}, 0, 1, true), "xAxA");
  EXPECT_EQ(replacePairs("aaaa", {{"a", "x"}}, 2), "xxaa");
  EXPECT_EQ(replacePairs("aaaa", {{"a", "x"}}, 0, 3), "aaxx");
  EXPECT_EQ(replacePairs("aaaa", {{"a", "x"}}, 1, 2), "axaa");
  EXPECT_EQ(replacePairs("abc", {{"", "x"}, {"c", "d"}}), "abd");
  EXPECT_EQ(replacePairs("abc", {}), "abc");
}

}  // namespace
