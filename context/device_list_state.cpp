/*
 * Numbers refreshes under writing_ so that only the newest one publishes. entries_ has its own
 * lock, so readers never wait on a worker that is writing the combo box.
 */
#include "context/device_list_state.h"

unsigned DeviceListState::begin(Controls& ui) {
  std::lock_guard<std::mutex> lock(writing_);
  {
    std::lock_guard<std::mutex> entriesLock(entriesMutex_);
    entries_.clear();
  }
  // The list is emptied while writing_ is held, so no older refresh can publish between the
  // emptying and the new number.
  ui.setItems(ControlId::组合框_设备, {});
  return ++newest_;
}

unsigned DeviceListState::claim() {
  std::lock_guard<std::mutex> lock(writing_);
  return ++newest_;
}

bool DeviceListState::publish(Controls& ui, unsigned refresh, const std::vector<DeviceEntry>& entries) {
  std::lock_guard<std::mutex> lock(writing_);
  if (refresh != newest_) return false;
  std::vector<std::string> texts;
  for (const DeviceEntry& entry : entries) texts.push_back(entry.text);
  {
    std::lock_guard<std::mutex> entriesLock(entriesMutex_);
    entries_ = entries;
  }
  ui.setItems(ControlId::组合框_设备, texts);
  return true;
}

std::vector<DeviceEntry> DeviceListState::shown() const {
  std::lock_guard<std::mutex> lock(entriesMutex_);
  return entries_;
}

std::optional<std::string> DeviceListState::serialOf(int index, const std::string& text) const {
  std::lock_guard<std::mutex> lock(entriesMutex_);
  // Both the index and the text are checked, so a list replaced since the user chose yields
  // nothing rather than another device's serial.
  if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[index].text != text) return std::nullopt;
  return entries_[index].serial;
}
