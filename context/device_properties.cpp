/*
 * Caches getprop answers by serial and query, limited to the serials of the latest list; one mutex
 * guards both.
 */
#include "context/device_properties.h"

void DeviceProperties::keepOnly(const std::vector<std::string>& serials) {
  std::lock_guard<std::mutex> lock(mutex_);
  listed_ = std::set<std::string>(serials.begin(), serials.end());
  // Drops the answers of serials no longer listed, so a serial listed again starts with nothing.
  std::erase_if(answers_, [&](const auto& known) { return !listed_.contains(known.first.first); });
}

std::optional<std::string> DeviceProperties::find(const std::string& serial, const std::string& query) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = answers_.find({serial, query});
  if (found == answers_.end()) return std::nullopt;
  return found->second;
}

void DeviceProperties::remember(const std::string& serial, const std::string& query, const std::string& answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An answer for a serial that keepOnly dropped meanwhile is discarded.
  if (listed_.contains(serial)) answers_[{serial, query}] = answer;
}
