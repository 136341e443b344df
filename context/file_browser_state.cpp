/*
 * Keeps the shown directory and the row entries under namesMutex_. Listing workers count runs and
 * write controls under writing_. Request numbers are atomic, so request never blocks.
 */
#include "context/file_browser_state.h"

void FileBrowserState::setDirectory(const std::string& raw, const std::string& shown) {
  std::lock_guard<std::mutex> lock(namesMutex_);
  directoryRaw_ = raw;
  directoryShown_ = shown;
}

std::optional<std::string> FileBrowserState::directoryFor(const std::string& shown) const {
  std::lock_guard<std::mutex> lock(namesMutex_);
  // A path the user typed differs from directoryShown_ and yields nothing, so it is never paired
  // with another directory's raw bytes.
  if (shown != directoryShown_) return std::nullopt;
  return directoryRaw_;
}

void FileBrowserState::begin(Controls& ui, unsigned listing) {
  std::lock_guard<std::mutex> lock(writing_);
  // Counted before the newest-request check, so a superseded worker still keeps the button greyed
  // until it ends.
  ++running_;
  ui.setEnabled(ControlId::按钮_返回目录首页, false);
  // An older request leaves the list alone, so a newer listing that already published is not
  // emptied.
  if (listing != newestRequest_) return;
  {
    std::lock_guard<std::mutex> namesLock(namesMutex_);
    names_.clear();
  }
  ui.clearRows(ControlId::超级列表框_文件列表);
}

void FileBrowserState::publish(Controls& ui, unsigned listing, std::vector<RemoteEntry> entries,
                               const std::vector<std::vector<std::string>>& rows, const std::string& countCaption) {
  std::lock_guard<std::mutex> lock(writing_);
  if (listing != newestRequest_) return;
  {
    std::lock_guard<std::mutex> namesLock(namesMutex_);
    names_ = std::move(entries);
  }
  ui.setRows(ControlId::超级列表框_文件列表, rows);
  ui.setText(ControlId::标签_目录数量, countCaption);
}

void FileBrowserState::end(Controls& ui) {
  std::lock_guard<std::mutex> lock(writing_);
  // Example: two overlapping listings raise running_ to 2. The first end leaves 1 and the button
  // grey; the second reaches 0 and enables it.
  if (--running_ == 0) ui.setEnabled(ControlId::按钮_返回目录首页, true);
}

std::optional<RemoteEntry> FileBrowserState::entryAt(int row, const std::string& shownName) const {
  std::lock_guard<std::mutex> lock(namesMutex_);
  if (row < 0 || row >= static_cast<int>(names_.size()) || names_[row].shownName != shownName) return std::nullopt;
  return names_[row];
}
