/*
 * Holds colour rules for one list view and answers its custom-draw notifications from them. The
 * public color* methods turn a condition into an optional rule, append it under the lock, and push
 * the default colours to the window. lookupColors folds all six lists over the defaults, and
 * answerCustomDraw uses it per item or cell while attached. reset and resetToRows swap in a whole
 * new rule set at once.
 */
#include "apps/list_colorizer.h"

#include "host/text_rules.h"

#include <cmath>

namespace {

// Tolerance for the numeric comparisons and for the odd-row test.
constexpr double kEpsilon = 1e-7;

// Maps 0 to near black, so a rule's colour is never 0 and always passes the "greater than 0" test
// when painting.
Colour ruleColour(Colour colour) { return colour == 0 ? kNearBlack : colour; }

bool textPasses(const std::string& text, const std::string& pattern, int mode) {
  switch (mode) {
    case 0:
      return text == pattern;
    case 1:
      return findForward(text, pattern, 1, true) != kNotFound;
    default:
      return false;
  }
}

bool numberPasses(double value, int comparison, double reference) {
  const double d = value - reference;
  switch (comparison) {
    case 1:
      return std::fabs(d) <= kEpsilon;
    case 2:
      return d > kEpsilon;
    case 3:
      return d <= kEpsilon;
    case 4:
      return d >= -kEpsilon;
    case 5:
      return std::fabs(d) > kEpsilon;
    default:
      return false;
  }
}

// Takes text before background, while ColorRule stores background first; the initializer reorders
// them.
ColorRule rule(int column, int row, Colour text, Colour background, std::string pattern = {}) {
  return {column, row, ruleColour(background), ruleColour(text), std::move(pattern)};
}

}  // namespace

ListColorizer::~ListColorizer() { detach(); }

// The two locks are taken one after the other, never together, so two copies running in opposite
// directions cannot deadlock.
void ListColorizer::copyFrom(const ListColorizer& other) {
  if (&other == this) return;
  Rules copied;
  {
    std::lock_guard<std::mutex> lock(other.mutex_);
    copied = other.rules_;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_ = std::move(copied);
  }
  // Only the target is copied; routing_ stays with the original, whose destructor ends it.
  window_ = other.window_;
  list_ = other.list_;
}

void ListColorizer::addRule(std::vector<ColorRule> Rules::*list, bool add, ColorRule rule) {
  if (add) {
    std::lock_guard<std::mutex> lock(mutex_);
    (rules_.*list).push_back(std::move(rule));
  }
  // Called even when no rule was added, so the list's default colours are rewritten on every call.
  writeDefaults();
}

void ListColorizer::writeDefaults() {
  if (window_ == nullptr) return;
  Colour background;
  Colour text;
  {
    // Copies the defaults under the lock and calls the window after releasing it, since the window
    // call may wait for the painting thread.
    std::lock_guard<std::mutex> lock(mutex_);
    background = rules_.defaultBackground;
    text = rules_.defaultText;
  }
  window_->setListColours(list_, background, text);
}

void ListColorizer::colorRowIfText(int row, Colour text, Colour background, const std::string& cellText,
                                   const std::string& pattern, int mode) {
  addRule(&Rules::rowRules, textPasses(cellText, pattern, mode), rule(0, row, text, background, pattern));
}

void ListColorizer::colorRowAlternating(int row, Colour oddText, Colour oddBackground, Colour evenText,
                                        Colour evenBackground) {
  // For row 3, fmod gives 1, which is above the tolerance, so the row is odd; fabs lets -3 count
  // as odd too.
  const bool odd = std::fabs(std::fmod(static_cast<double>(row), 2.0)) > kEpsilon;
  addRule(&Rules::rowRules, true, odd ? rule(0, row, oddText, oddBackground) : rule(0, row, evenText, evenBackground));
}

void ListColorizer::colorRow(int row, Colour text, Colour background) {
  addRule(&Rules::rowColors, true, rule(0, row, text, background));
}

void ListColorizer::colorCellIfText(int column, int row, Colour text, Colour background, const std::string& cellText,
                                    const std::string& pattern, int mode) {
  addRule(&Rules::textCellRules, textPasses(cellText, pattern, mode), rule(column, row, text, background, pattern));
}

void ListColorizer::colorCell(int column, int row, Colour text, Colour background) {
  addRule(&Rules::cellColors, true, rule(column, row, text, background));
}

void ListColorizer::colorCellIfNumber(int column, int row, Colour text, Colour background, double value, int comparison,
                                      double reference) {
  addRule(&Rules::numberCellRules, numberPasses(value, comparison, reference), rule(column, row, text, background));
}

void ListColorizer::colorColumn(int column, Colour text, Colour background) {
  addRule(&Rules::columnColors, true, rule(column, 0, text, background));
}

// Each later match overwrites the earlier. With a row rule making row 2 red and a cell colour
// making (1, 2) blue, cell (1, 2) is blue and cell (0, 2) red.
CellColors ListColorizer::lookupColors(int column, int row) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // In a fresh object the defaults are 0, so until reset or resetToRows, unmatched cells keep the
  // list's own colours.
  CellColors colors{rules_.defaultText, rules_.defaultBackground};
  auto walk = [&](const std::vector<ColorRule>& rules, bool byColumn, bool byRow) {
    for (const ColorRule& each : rules) {
      if ((!byColumn || each.column == column) && (!byRow || each.row == row)) colors = {each.text, each.background};
    }
  };
  walk(rules_.rowRules, false, true);
  walk(rules_.textCellRules, true, true);
  walk(rules_.numberCellRules, true, true);
  walk(rules_.columnColors, true, false);
  walk(rules_.rowColors, false, true);
  walk(rules_.cellColors, true, true);
  return colors;
}

void ListColorizer::reset(std::optional<Colour> background, std::optional<Colour> text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_ = Rules{};
    rules_.defaultBackground = background ? ruleColour(*background) : rgb(255, 255, 255);
    rules_.defaultText = text ? ruleColour(*text) : kNearBlack;
  }
  writeDefaults();
}

void ListColorizer::resetToRows(const std::vector<RowColors>& rows) {
  // The new set is built outside the lock and moved in with one assignment, so painting never sees
  // a half-filled set.
  Rules fresh;
  fresh.defaultBackground = rgb(255, 255, 255);
  fresh.defaultText = kNearBlack;
  fresh.rowColors.reserve(rows.size());
  for (const RowColors& each : rows) fresh.rowColors.push_back(rule(0, each.row, each.text, each.background));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_ = std::move(fresh);
  }
  writeDefaults();
}

void ListColorizer::attach(Controls& window, ControlId list) {
  // Detaching first drops any earlier routing before window_ and list_ change.
  detach();
  window_ = &window;
  list_ = list;
  routing_ = window.routeCustomDraw(list, *this);
}

void ListColorizer::detach() { routing_.reset(); }

CustomDrawReply ListColorizer::answerCustomDraw(std::uint32_t stage, int row, int column) {
  CustomDrawReply reply;
  if (stage == draw_stage::kPrePaint) {
    reply.answered = true;
    reply.result = draw_stage::kNotifyItemDraw;
    return reply;
  }
  // With row rules present, the item stage falls through to lookupColors and colours the whole
  // item from the record's column; without them it asks for per-cell notifications instead.
  if (stage == draw_stage::kItemPrePaint) {
    bool noRowRules;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      noRowRules = rules_.rowRules.empty();
    }
    if (noRowRules) {
      reply.answered = true;
      reply.result = draw_stage::kNotifySubItemDraw;
      return reply;
    }
  } else if (stage != draw_stage::kSubItemPrePaint) {
    // Other stages go back unanswered, leaving the list's default drawing.
    return reply;
  }
  const CellColors colors = lookupColors(column, row);
  reply.hasText = colors.text > 0;
  reply.text = colors.text;
  reply.hasBackground = colors.background > 0;
  reply.background = colors.background;
  return reply;
}
