/*
 * Keeps every control of the control table as plain State in memory, so tests can drive the
 * program as a user would and read the results back. One mutex_ guards all state. Each user action
 * updates state under the lock, then dispatch hands the event to the EventSink with the lock
 * released, so a handler can call back into any Controls method without blocking on the
 * non-recursive mutex. Boxes, dialogs, forms and the storage menu record what was shown and pop
 * scripted answers from FIFO queues, falling back to fixed defaults.
 */
#include "window/memory_window.h"

#include "window/control_table.h"

#include <chrono>

namespace {

// Assumes ControlId values run densely from 0; at() uses vector::at, so an id outside controls_
// throws std::out_of_range.
int indexOf(ControlId id) { return static_cast<int>(id); }

// The answer an unscripted box returns: Ok alone gives Ok, Yes/No gives No, and any box with a
// Cancel button gives Cancel.
BoxAnswer defaultAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return BoxAnswer::No;
    case BoxButtons::YesNoCancel:
    case BoxButtons::OkCancel:
      return BoxAnswer::Cancel;
  }
  return BoxAnswer::Ok;
}

// Pops the oldest scripted answer, or returns fallback when none is queued; callers hold mutex_.
template <typename T>
T takeFirst(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T first = std::move(queue.front());
  queue.pop_front();
  return first;
}

}  // namespace

MemoryWindow::MemoryWindow() : controls_(kControlCount) {
  for (const ControlDef& def : controlTable()) {
    State& state = controls_[indexOf(def.id)];
    // A combo box starts with empty text; its text follows its selected item instead (choose,
    // setSelectedIndex).
    if (def.kind != ControlKind::ComboBox) state.text = def.caption;
    state.items.assign(def.items.begin(), def.items.end());
    for (const RowDef& row : def.rows) {
      std::vector<std::string> cells;
      // Copies cells up to the first null cell or the column count, whichever comes first, so a
      // seeded row may have fewer cells than columns.
      for (std::size_t column = 0; column < def.columns.size() && row.cells[column] != nullptr; ++column)
        cells.emplace_back(row.cells[column]);
      state.rows.push_back(std::move(cells));
    }
    // Every tab control starts on page 0, and only tab controls get an entry, so pages_.at in
    // dropFiles throws if 高级选择夹1 is not a tab control in the table.
    if (def.kind == ControlKind::TabControl) pages_[def.id] = 0;
  }
  // One string per status part, seeded with its table text; statusPart and setStatusPart bound
  // their indices by this size.
  for (const StatusPartDef& part : statusParts()) statusParts_.emplace_back(part.text);
}

MemoryWindow::State& MemoryWindow::at(ControlId id) { return controls_.at(indexOf(id)); }

void MemoryWindow::dispatch(ControlId id, Event event, const EventArgs& args) {
  EventSink* sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A disabled control, or an event other than the one the control table gives this control,
    // dispatches nothing.
    if (!at(id).enabled || controlDef(id).event != event) return;
    // The sink is copied under the lock and called after the lock is released, so the handler can
    // use text, setText and the rest, which take mutex_ again.
    sink = sink_;
  }
  // Before open and after close there is no sink, and the event is dropped.
  if (sink != nullptr) sink->controlEvent(id, event, args);
}

void MemoryWindow::open(EventSink& sink) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = &sink;
  }
  // Called outside the lock, like dispatch, so windowCreated may set up controls through this
  // object.
  sink.windowCreated();
}

void MemoryWindow::close() {
  EventSink* sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink = sink_;
  }
  // The sink is still set while aboutToBeDestroyed runs, so events dispatched from it still
  // arrive; it is cleared only afterwards.
  if (sink != nullptr) sink->aboutToBeDestroyed();
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = nullptr;
}

void MemoryWindow::click(ControlId id) {
  if (controlDef(id).kind == ControlKind::CheckBox) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check box flips before dispatch so the handler reads the new state; a disabled one
    // neither flips nor fires.
    if (at(id).enabled) at(id).checked = !at(id).checked;
  }
  dispatch(id, Event::Clicked, {});
}

void MemoryWindow::choose(ControlId comboBox, int index) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    State& state = at(comboBox);
    // A disabled combo box, or an index outside its items, changes nothing and sends no event.
    if (!state.enabled || index < 0 || index >= static_cast<int>(state.items.size())) return;
    state.selected = index;
    // The text mirrors the chosen item: choosing index 1 of {"a", "b"} sets the text to "b".
    state.text = state.items[index];
  }
  dispatch(comboBox, Event::ItemSelected, {});
}

void MemoryWindow::moveSelection(ControlId listView, int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(listView);
  // Any row outside the list, e.g. -1 or rows.size(), clears the selection to -1 instead of being
  // rejected.
  state.selected = row >= 0 && row < static_cast<int>(state.rows.size()) ? row : -1;
}

void MemoryWindow::clickRow(ControlId listView, int row) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!at(listView).enabled) return;
  }
  // The selection moves before the event so the handler reads the clicked row through
  // selectedIndex.
  moveSelection(listView, row);
  dispatch(listView, Event::Clicked, {});
}

void MemoryWindow::rightPress(ControlId listView, int row) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!at(listView).enabled) return;
  }
  moveSelection(listView, row);
  dispatch(listView, Event::RightPressed, {});
}

// Typing changes only the text and sends no event; a disabled or kReadOnly control keeps its text.
void MemoryWindow::type(ControlId id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  if (state.enabled && (controlDef(id).flags & kReadOnly) == 0) state.text = text;
}

void MemoryWindow::dropFiles(const std::vector<std::string>& paths) {
  EventSink* sink;
  int page;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink = sink_;
    // The page is read at the moment of the drop; no control's enabled state is checked.
    page = pages_.at(ControlId::高级选择夹1);
  }
  if (sink != nullptr) sink->filesDropped(page, paths);
}

void MemoryWindow::pressEnter(ControlId id) { dispatch(id, Event::EnterPressed, {}); }

// The press position travels in EventArgs, the only user action here that passes arguments.
void MemoryWindow::pressStatusBar(int x, int y) { dispatch(ControlId::状态条1, Event::LeftPressed, {x, y}); }

void MemoryWindow::selectPage(ControlId tabControl, int page) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A page must be below the number of captions in the tab control's table items; other values are
  // ignored.
  if (page >= 0 && page < static_cast<int>(controlDef(tabControl).items.size())) pages_[tabControl] = page;
}

bool MemoryWindow::isVisible(ControlId id) {
  // A flagged control is hidden at once; otherwise every tab page the control lies on (from
  // pagesOf) must be the selected one.
  if ((controlDef(id).flags & kInvisible) != 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const PagePlace& place : pagesOf(id))
    if (pages_[place.tab] != place.page) return false;
  return true;
}

ControlId MemoryWindow::focused() {
  std::lock_guard<std::mutex> lock(mutex_);
  return focused_;
}

int MemoryWindow::selectionFieldHeight(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).fieldHeight;
}

void MemoryWindow::answerNextBox(BoxAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  boxAnswers_.push_back(answer);
}

void MemoryWindow::answerNextOpenFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  openFileAnswers_.push_back(path);
}

void MemoryWindow::answerNextFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  folderAnswers_.push_back(path);
}

void MemoryWindow::answerNextMenu(StorageMenuItem item) {
  std::lock_guard<std::mutex> lock(mutex_);
  menuAnswers_.push_back(item);
}

void MemoryWindow::answerNextForm(std::optional<std::vector<std::string>> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A missing answer is queued as a cancelled FormAnswer, which askForm turns back into nullopt.
  formAnswers_.push_back(answer ? FormAnswer{false, std::move(*answer)} : FormAnswer{true, {}});
}

std::vector<MemoryWindow::ShownForm> MemoryWindow::shownForms() {
  std::lock_guard<std::mutex> lock(mutex_);
  return shownForms_;
}

std::vector<MemoryWindow::ShownBox> MemoryWindow::shownBoxes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return shownBoxes_;
}

bool MemoryWindow::waitForBoxes(std::size_t count, int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate also counts boxes shown before the wait began; false means the count was not
  // reached in time.
  return boxShown_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return shownBoxes_.size() >= count; });
}

std::string MemoryWindow::text(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).text;
}

void MemoryWindow::setText(ControlId id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).text = text;
}

void MemoryWindow::appendText(ControlId id, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).text += text;
}

bool MemoryWindow::isEnabled(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).enabled;
}

void MemoryWindow::setEnabled(ControlId id, bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).enabled = enabled;
}

void MemoryWindow::setFocus(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  focused_ = id;
}

bool MemoryWindow::isChecked(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).checked;
}

void MemoryWindow::setChecked(ControlId id, bool checked) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).checked = checked;
}

std::vector<std::string> MemoryWindow::items(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).items;
}

void MemoryWindow::setItems(ControlId id, const std::vector<std::string>& items) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  state.items = items;
  // New items clear the selection but leave the combo box text as it was.
  state.selected = -1;
}

void MemoryWindow::addItem(ControlId id, const std::string& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).items.push_back(item);
}

void MemoryWindow::setSelectionFieldHeight(ControlId id, int pixels) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).fieldHeight = pixels;
}

int MemoryWindow::selectedIndex(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return at(id).selected;
}

void MemoryWindow::setSelectedIndex(ControlId id, int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  const bool isCombo = controlDef(id).kind == ControlKind::ComboBox;
  const int count = static_cast<int>(isCombo ? state.items.size() : state.rows.size());
  // An index out of range becomes -1; index 3 in a list of 3 rows gives -1.
  state.selected = index >= 0 && index < count ? index : -1;
  // Only a valid combo selection updates the text; -1 leaves it unchanged.
  if (isCombo && state.selected >= 0) state.text = state.items[state.selected];
}

int MemoryWindow::rowCount(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(at(id).rows.size());
}

void MemoryWindow::clearRows(ControlId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).rows.clear();
  at(id).selected = -1;
}

int MemoryWindow::addRow(ControlId id, const std::vector<std::string>& cells) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  state.rows.push_back(cells);
  // Cells are padded with empty strings or cut to the table's column count; returns the new row's
  // index.
  state.rows.back().resize(controlDef(id).columns.size());
  return static_cast<int>(state.rows.size()) - 1;
}

void MemoryWindow::setRows(ControlId id, const std::vector<std::vector<std::string>>& rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  state.rows = rows;
  // Each replacing row is sized to the column count in the same way, and the selection is cleared.
  for (std::vector<std::string>& cells : state.rows) cells.resize(controlDef(id).columns.size());
  state.selected = -1;
}

std::string MemoryWindow::cell(ControlId id, int row, int column) {
  std::lock_guard<std::mutex> lock(mutex_);
  const State& state = at(id);
  // Out-of-range rows and columns read as empty strings instead of throwing.
  if (row < 0 || row >= static_cast<int>(state.rows.size())) return {};
  const std::vector<std::string>& cells = state.rows[row];
  return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

void MemoryWindow::setCell(ControlId id, int row, int column, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  State& state = at(id);
  if (row < 0 || row >= static_cast<int>(state.rows.size())) return;
  std::vector<std::string>& cells = state.rows[row];
  if (column >= 0 && column < static_cast<int>(cells.size())) cells[column] = text;
}

void MemoryWindow::setListColours(ControlId id, Colour background, Colour text) {
  std::lock_guard<std::mutex> lock(mutex_);
  at(id).listBackground = background;
  at(id).listText = text;
}

// Ends the routing of one list; the window outlives every routing it made.
class MemoryWindow::Routing : public DrawRouting {
 public:
  Routing(MemoryWindow& window, ControlId id) : window_(window), id_(id) {}
  // Clears the answerer by control id under the window's lock, so cellColours stops consulting it
  // once the routing is destroyed.
  ~Routing() override {
    std::lock_guard<std::mutex> lock(window_.mutex_);
    window_.at(id_).drawAnswerer = nullptr;
  }

 private:
  MemoryWindow& window_;
  ControlId id_;
};

std::unique_ptr<DrawRouting> MemoryWindow::routeCustomDraw(ControlId id, CustomDrawAnswerer& answerer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The window keeps only a raw pointer; the answerer must live until the returned routing is
  // destroyed.
  at(id).drawAnswerer = &answerer;
  return std::make_unique<Routing>(*this, id);
}

MemoryWindow::PaintedColours MemoryWindow::cellColours(ControlId listView, int row, int column) {
  CustomDrawAnswerer* answerer;
  PaintedColours colours{};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answerer = at(listView).drawAnswerer;
    colours = {at(listView).listText, at(listView).listBackground};
  }
  if (answerer == nullptr) return colours;
  // A list view's stages: the whole paint, each row (sub-item 0), each cell when asked.
  auto apply = [&](const CustomDrawReply& reply) {
    if (reply.hasText) colours.text = reply.text;
    if (reply.hasBackground) colours.background = reply.background;
  };
  const CustomDrawReply paint = answerer->answerCustomDraw(draw_stage::kPrePaint, 0, 0);
  // Unless the pre-paint stage answers by asking for item notifications, the list's own colours
  // stand.
  if (!paint.answered || paint.result != draw_stage::kNotifyItemDraw) return colours;
  const CustomDrawReply item = answerer->answerCustomDraw(draw_stage::kItemPrePaint, row, 0);
  if (!item.answered) {
    apply(item);
    return colours;
  }
  // Per-cell colours are asked for only when the row stage requested sub-item notifications.
  if (item.result == draw_stage::kNotifySubItemDraw)
    apply(answerer->answerCustomDraw(draw_stage::kSubItemPrePaint, row, column));
  return colours;
}

std::string MemoryWindow::statusPart(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  return index >= 0 && index < static_cast<int>(statusParts_.size()) ? statusParts_[index] : std::string();
}

void MemoryWindow::setStatusPart(int index, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index >= 0 && index < static_cast<int>(statusParts_.size())) statusParts_[index] = text;
}

BoxAnswer MemoryWindow::messageBox(const std::string& text, const std::string& title, BoxButtons buttons) {
  return showBox(text, title, buttons, false);
}

BoxAnswer MemoryWindow::ownedMessageBox(const std::string& text, const std::string& title, BoxButtons buttons) {
  return showBox(text, title, buttons, true);
}

// Records the box and whether it is owned, wakes waitForBoxes, then answers from the queue or with
// defaultAnswer.
BoxAnswer MemoryWindow::showBox(const std::string& text, const std::string& title, BoxButtons buttons, bool owned) {
  std::lock_guard<std::mutex> lock(mutex_);
  shownBoxes_.push_back({text, title, buttons, owned});
  boxShown_.notify_all();
  return takeFirst(boxAnswers_, defaultAnswer(buttons));
}

std::optional<std::vector<std::string>> MemoryWindow::askForm(const std::string& title,
                                                              const std::vector<FormField>& fields) {
  std::lock_guard<std::mutex> lock(mutex_);
  shownForms_.push_back({title, fields});
  // Every form is recorded, even when no answer is queued; an empty queue means cancelled.
  if (formAnswers_.empty()) return std::nullopt;
  const FormAnswer answer = std::move(formAnswers_.front());
  formAnswers_.pop_front();
  if (answer.cancelled) return std::nullopt;
  return answer.texts;
}

// Title and filter are ignored; with nothing scripted the result is an empty path.
std::string MemoryWindow::chooseOpenFile(const std::string&, const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeFirst(openFileAnswers_, std::string());
}

std::string MemoryWindow::chooseFolder(const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  return takeFirst(folderAnswers_, std::string());
}

StorageMenuItem MemoryWindow::popupStorageMenu() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The enabled state of every item is recorded on each opening, before the answer is taken.
  shownMenus_.push_back(menuEnabled_);
  const StorageMenuItem chosen = takeFirst(menuAnswers_, StorageMenuItem::Count);
  // A scripted item that is greyed turns into Count: after setMenuItemEnabled(item, false),
  // answerNextMenu(item) makes this return Count.
  return chosen != StorageMenuItem::Count && menuEnabled_[static_cast<std::size_t>(chosen)] ? chosen
                                                                                            : StorageMenuItem::Count;
}

void MemoryWindow::setMenuItemEnabled(StorageMenuItem item, bool enabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (item != StorageMenuItem::Count) menuEnabled_[static_cast<std::size_t>(item)] = enabled;
}

std::vector<std::vector<bool>> MemoryWindow::shownMenus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return shownMenus_;
}
