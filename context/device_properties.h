// What the listed devices answered about themselves (`getprop` of the model, of the
// serial number), remembered per serial while the serial stays listed, so that a list
// refreshed or updated again asks only the devices that are new to it.
//
// A serial that leaves the list is forgotten: a device that comes back is asked again
// (over WiFi another phone may come at the same address). Safe from any thread; the
// refresh workers and the device tracker share one instance.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DeviceProperties {
 public:
  // The serials of the list just read: what is known of any other serial is forgotten,
  // and answers from it that arrive later are not kept.
  void keepOnly(const std::vector<std::string>& serials);

  // The answer the serial gave to `query`, when it is remembered.
  std::optional<std::string> find(const std::string& serial, const std::string& query) const;

  // Keeps the serial's answer while the serial is listed.
  void remember(const std::string& serial, const std::string& query, const std::string& answer);

 private:
  mutable std::mutex mutex_;
  std::set<std::string> listed_;
  std::map<std::pair<std::string, std::string>, std::string> answers_;
};
