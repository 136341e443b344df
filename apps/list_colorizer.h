// ListColorizer: paints the rows, columns and single cells of one report-style list
// view in chosen text and background colours. It keeps colour rules in six lists and
// answers the list's custom-draw notifications with the colours the rules give for
// each cell; the window routes those notifications to it while it is attached.
//
// Threads: rules are added from workers while the window's thread paints. Every rule
// list is guarded by one lock, taken briefly by each operation, so painting sees the
// rules before or after an operation, never part of one. The lock is never held
// while the window is called (writing the list's colour properties waits for the
// window's thread, which may be painting), so the two cannot wait for each other.
//
// Colours are Windows colour values; a colour argument of 0 becomes RGB(22, 22, 22)
// in every rule, so pure black cannot be asked for.
#pragma once

#include "context/controls.h"
#include "context/list_colouring.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ColorRule {
  int column = 0;
  int row = 0;
  Colour background = 0;
  Colour text = 0;
  std::string pattern;  // the text-matched kinds only
};

struct CellColors {
  Colour text = 0;
  Colour background = 0;
};

// A plain row rule, as colorRow takes it.
struct RowColors {
  int row = 0;
  Colour text = 0;
  Colour background = 0;
};

inline constexpr Colour kNearBlack = rgb(22, 22, 22);

class ListColorizer : public CustomDrawAnswerer {
 public:
  ListColorizer() = default;
  ListColorizer(const ListColorizer&) = delete;
  ListColorizer& operator=(const ListColorizer&) = delete;
  // Detaches, then drops every rule.
  virtual ~ListColorizer();

  // Takes over the other's list, rules and default colours; not its attachment, which
  // only one object may end. Calls on the thread that attached.
  virtual void copyFrom(const ListColorizer& other);

  // Mode 0: adds the row rule when text equals pattern exactly; mode 1: when pattern
  // occurs in text, letters compared without case. Other modes add nothing.
  virtual void colorRowIfText(int row, Colour text, Colour background, const std::string& cellText,
                              const std::string& pattern, int mode = 0);
  // The odd pair for an odd row, the even pair otherwise; row 0 is even.
  virtual void colorRowAlternating(int row, Colour oddText, Colour oddBackground, Colour evenText,
                                   Colour evenBackground);
  virtual void colorRow(int row, Colour text, Colour background);
  virtual void colorCellIfText(int column, int row, Colour text, Colour background, const std::string& cellText,
                               const std::string& pattern, int mode = 0);
  virtual void colorCell(int column, int row, Colour text, Colour background);
  // With d = value - reference and e = 1e-7, comparison 1 adds the rule when |d| <= e,
  // 2 when d > e, 3 when d <= e, 4 when d >= -e, 5 when |d| > e; others add nothing.
  virtual void colorCellIfNumber(int column, int row, Colour text, Colour background, double value, int comparison,
                                 double reference);
  virtual void colorColumn(int column, Colour text, Colour background);

  // The colours of one cell: the defaults, overwritten by every matching rule in this
  // order of lists: row rules, text cell rules, number cell rules, column colours,
  // row colours, cell colours; within a list the rule added last wins.
  virtual CellColors lookupColors(int column, int row) const;

  // Drops every rule; the defaults become the background (white when not given) and
  // the text colour (RGB(22, 22, 22) when not given), written into the list.
  virtual void reset(std::optional<Colour> background = std::nullopt, std::optional<Colour> text = std::nullopt);
  // reset() and then the plain row rules, in one step: painting sees either the old
  // rules or all the new ones. The list repaints once.
  virtual void resetToRows(const std::vector<RowColors>& rows);

  // Starts colouring the list view: its notifications come to this object. Attaching
  // again ends the earlier attachment first.
  virtual void attach(Controls& window, ControlId list);
  // Ends the routing; a second call does nothing.
  virtual void detach();

  // The custom-draw answer: the pre-paint stage asks for item notifications; the item
  // stage asks for sub-item notifications while there are no row rules, otherwise
  // colours the item from the record's sub-item index; the sub-item stage colours the
  // cell. Colours that are not greater than 0 are left to the list.
  CustomDrawReply answerCustomDraw(std::uint32_t stage, int row, int column) override;

 private:
  struct Rules {
    std::vector<ColorRule> rowRules;
    std::vector<ColorRule> textCellRules;
    std::vector<ColorRule> rowColors;
    std::vector<ColorRule> columnColors;
    std::vector<ColorRule> cellColors;
    std::vector<ColorRule> numberCellRules;
    Colour defaultBackground = 0;
    Colour defaultText = 0;
  };

  // Appends the rule to the list when `add`, then writes the defaults into the list.
  void addRule(std::vector<ColorRule> Rules::*list, bool add, ColorRule rule);
  void writeDefaults();

  mutable std::mutex mutex_;  // guards rules_
  Rules rules_;

  // Written by attach, detach and copyFrom on the attaching thread only.
  Controls* window_ = nullptr;
  ControlId list_ = ControlId::MainWindow;
  std::unique_ptr<DrawRouting> routing_;
};
