// The list colorizer's rules, as the list view paints them: the in-memory window asks
// the routed colorizer through the same custom-draw stages a real list view goes
// through.
#include "apps/list_colorizer.h"
#include "window/memory_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr ControlId kList = ControlId::超级列表框_应用列表;
const Colour kRed = rgb(255, 0, 0);
const Colour kBlue = rgb(0, 0, 255);
const Colour kGreen = rgb(0, 128, 0);
const Colour kWhite = rgb(255, 255, 255);
const Colour kYellow = rgb(255, 255, 0);

struct ColorizerTest : ::testing::Test {
  ColorizerTest() { colorizer.attach(window, kList); }

  // The colours a cell is painted in, as text/background.
  std::pair<Colour, Colour> painted(int row, int column) {
    const MemoryWindow::PaintedColours colours = window.cellColours(kList, row, column);
    return {colours.text, colours.background};
  }

  MemoryWindow window;
  ListColorizer colorizer;
};

TEST_F(ColorizerTest, BeforeResetCellsKeepTheListsOwnColours) {
  window.setListColours(kList, kYellow, kBlue);
  EXPECT_EQ(painted(0, 0), std::make_pair(kBlue, kYellow));
  colorizer.reset();
  EXPECT_EQ(painted(0, 0), std::make_pair(kNearBlack, kWhite));
  colorizer.reset(kBlue, 0);  // a given 0 cannot ask for black either
  EXPECT_EQ(painted(3, 2), std::make_pair(kNearBlack, kBlue));
}

TEST_F(ColorizerTest, EveryRuleKindPaintsItsCellsAndZeroMeansNearBlack) {
  colorizer.reset();
  colorizer.colorRow(1, 0, kGreen);
  colorizer.colorColumn(2, kRed, 0);
  colorizer.colorCell(3, 4, kWhite, kBlue);
  colorizer.colorCellIfText(0, 5, kRed, kYellow, "abc", "abc");
  colorizer.colorCellIfNumber(1, 6, kBlue, kYellow, 2.0, 2, 1.0);
  EXPECT_EQ(painted(1, 0), std::make_pair(kNearBlack, kGreen));
  EXPECT_EQ(painted(0, 2), std::make_pair(kRed, kNearBlack));
  EXPECT_EQ(painted(4, 3), std::make_pair(kWhite, kBlue));
  EXPECT_EQ(painted(4, 2), std::make_pair(kRed, kNearBlack));
  EXPECT_EQ(painted(5, 0), std::make_pair(kRed, kYellow));
  EXPECT_EQ(painted(6, 1), std::make_pair(kBlue, kYellow));
  EXPECT_EQ(painted(6, 0), std::make_pair(kNearBlack, kWhite));
}

TEST_F(ColorizerTest, PrecedenceFollowsTheListsNotTheOrderOfAdding) {
  colorizer.reset();
  // A cell rule added first still beats the column and row rules added after it.
  colorizer.colorCell(1, 1, kWhite, kBlue);
  colorizer.colorRow(1, kRed, kGreen);
  colorizer.colorColumn(1, kYellow, kRed);
  EXPECT_EQ(painted(1, 1), std::make_pair(kWhite, kBlue));
  EXPECT_EQ(painted(1, 0), std::make_pair(kRed, kGreen));   // row beats column
  EXPECT_EQ(painted(0, 1), std::make_pair(kYellow, kRed));  // column alone
  // Within one list the rule added last wins.
  colorizer.colorRow(1, kBlue, kYellow);
  EXPECT_EQ(painted(1, 0), std::make_pair(kBlue, kYellow));
  // Number and text cell rules lose to a column rule, text to number.
  colorizer.colorCellIfText(1, 2, kRed, kRed, "x", "x");
  colorizer.colorCellIfNumber(1, 2, kBlue, kBlue, 1.0, 1, 1.0);
  EXPECT_EQ(colorizer.lookupColors(1, 2).text, kYellow);
  colorizer.colorCellIfText(0, 2, kRed, kRed, "x", "x");
  colorizer.colorCellIfNumber(0, 2, kBlue, kBlue, 1.0, 1, 1.0);
  EXPECT_EQ(colorizer.lookupColors(0, 2).text, kBlue);
}

TEST_F(ColorizerTest, NumberComparisonsUseTheirTolerance) {
  struct Case {
    double value;
    double reference;
    int comparison;
    bool adds;
  };
  const Case cases[] = {
      {3, 3.00000005, 1, true},  {3, 3.00000005, 2, false}, {3, 3.00000005, 3, true}, {3, 3.00000005, 4, true},
      {3, 3.00000005, 5, false}, {4, 3, 1, false},          {4, 3, 2, true},          {4, 3, 3, false},
      {4, 3, 4, true},           {4, 3, 5, true},           {2, 3, 2, false},         {2, 3, 3, true},
      {2, 3, 4, false},          {2, 3, 5, true},           {3, 3, 0, false},         {3, 3, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " cmp " << c.comparison << " " << c.reference);
    colorizer.reset();
    colorizer.colorCellIfNumber(0, 0, kRed, kBlue, c.value, c.comparison, c.reference);
    EXPECT_EQ(painted(0, 0) == std::make_pair(kRed, kBlue), c.adds);
  }
}

TEST_F(ColorizerTest, TextModesMatchExactlyOrIgnoringCase) {
  struct Case {
    const char* text;
    const char* pattern;
    int mode;
    bool adds;
  };
  const Case cases[] = {
      {"com.Example.App", "com.Example.App", 0, true},
      {"com.example.app", "EXAMPLE", 0, false},
      {"com.example.app", "EXAMPLE", 1, true},
      {"com.example.app", "", 1, true},
      {"", "", 1, false},
      {"应用abc", "ABC", 1, true},
      {"com.example.app", "com.example.app", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern << " mode " << c.mode);
    colorizer.reset();
    colorizer.colorCellIfText(0, 0, kRed, kBlue, c.text, c.pattern, c.mode);
    colorizer.colorRowIfText(1, kRed, kBlue, c.text, c.pattern, c.mode);
    EXPECT_EQ(colorizer.lookupColors(0, 0).background == kBlue, c.adds);
    EXPECT_EQ(colorizer.lookupColors(3, 1).background == kBlue, c.adds);
  }
}

TEST_F(ColorizerTest, RowRulesColourTheWholeRowFromItsFirstCell) {
  colorizer.reset();
  colorizer.colorRowAlternating(0, kRed, kRed, kBlue, kBlue);
  colorizer.colorRowAlternating(1, kRed, kRed, kBlue, kBlue);
  colorizer.colorRowAlternating(-3, kRed, kRed, kBlue, kBlue);
  EXPECT_EQ(painted(0, 0).second, kBlue);  // row 0 is even
  EXPECT_EQ(painted(1, 0).second, kRed);   // odd
  EXPECT_EQ(painted(-3, 0).second, kRed);  // the remainder's absolute value decides
  // With row rules present the list paints each row once, at sub-item 0: a cell rule
  // of another column is not asked for.
  colorizer.colorCell(2, 0, kWhite, kGreen);
  EXPECT_EQ(painted(0, 2).second, kBlue);
  EXPECT_EQ(colorizer.lookupColors(2, 0).background, kGreen);
}

TEST_F(ColorizerTest, ResetDropsEveryRule) {
  colorizer.reset();
  colorizer.colorRow(0, kRed, kBlue);
  colorizer.colorColumn(0, kRed, kBlue);
  colorizer.colorRowIfText(0, kRed, kBlue, "a", "a");
  colorizer.reset(kYellow, kGreen);
  EXPECT_EQ(painted(0, 0), std::make_pair(kGreen, kYellow));
  colorizer.resetToRows({{2, kWhite, kGreen}});
  EXPECT_EQ(painted(0, 0), std::make_pair(kNearBlack, kWhite));
  EXPECT_EQ(painted(2, 3), std::make_pair(kWhite, kGreen));
}

TEST_F(ColorizerTest, ACopyHasTheRulesButNotTheAttachment) {
  colorizer.reset();
  colorizer.colorRow(0, kRed, kBlue);
  {
    ListColorizer copy;
    copy.copyFrom(colorizer);
    EXPECT_EQ(copy.lookupColors(1, 0).background, kBlue);
    copy.colorRow(0, kWhite, kGreen);  // repaints the same list, changes only the copy
    EXPECT_EQ(colorizer.lookupColors(1, 0).background, kBlue);
    copy.detach();
  }
  EXPECT_EQ(painted(0, 0), std::make_pair(kRed, kBlue)) << "the copy ended the source's routing";
  colorizer.detach();
  colorizer.detach();
  window.setListColours(kList, kWhite, kRed);
  EXPECT_EQ(painted(0, 0), std::make_pair(kRed, kWhite));
}

// Painting while a worker replaces the rules sees one whole set or the other.
TEST_F(ColorizerTest, PaintingWhileAWorkerReplacesRulesSeesWholeSets) {
  std::vector<RowColors> reds;
  std::vector<RowColors> blues;
  for (int row = 0; row < 200; ++row) {
    reds.push_back({row, kWhite, kRed});
    blues.push_back({row, kWhite, kBlue});
  }
  colorizer.resetToRows(reds);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    for (int round = 0; round < 300; ++round) {
      colorizer.resetToRows(round % 2 == 0 ? blues : reds);
      colorizer.colorRow(round % 200, kWhite, kYellow);
    }
    stop = true;
  });
  while (!stop) {
    for (int row = 0; row < 200; row += 37) {
      const Colour background = painted(row, 1).second;
      EXPECT_TRUE(background == kRed || background == kBlue || background == kYellow) << background;
    }
  }
  worker.join();
}

}  // namespace
