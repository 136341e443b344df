#include "devices/device_entries.h"

#include "bridge/adb_bridge.h"
#include "bridge/raw_answer.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/console_runner.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kEntrySeparator[] = "=>";
constexpr char kServiceSuffix[] = "._tcp";
constexpr char kServicePrefix[] = "adb-";
constexpr char kConnectService[] = "._adb-tls-connect._tcp";

bool isReady(const DeviceLine& line) { return equalsIgnoringCase(line.state, adb_texts::kDeviceState); }

// The trimmed answer of `adb -s SERIAL shell getprop PROPERTY`.
std::string askProperty(AppContext& app, const std::string& serial, const char* query) {
  const std::string command = adb_texts::kAdb + std::string(adb_texts::kSerialOption) + quoteArgument(serial) + query;
  return withoutTrailingLineBreaks(runDirect(toolCommandLine(app.adbBridge.toolDirectory(), command)));
}

// A serial number as adb and the phone print it: one line of visible ASCII. Anything
// else (an error text, an empty answer) does not tell the phone.
bool looksLikeSerialNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

// The serial number in a service-discovery name "adb-SERIAL-xxxxxx._adb-tls-connect._tcp"
// (empty when the name has another form): how an entry that cannot be asked is known.
std::string serialInServiceName(const std::string& serial) {
  if (!serial.starts_with(kServicePrefix) || !serial.ends_with(kConnectService)) return {};
  const std::string instance = serial.substr(0, serial.size() - std::strlen(kConnectService));
  const std::size_t dash = instance.rfind('-');
  const std::size_t start = std::strlen(kServicePrefix);
  return dash == std::string::npos || dash <= start ? std::string() : instance.substr(start, dash - start);
}

// The entry of one line. A device that is not ready (unauthorized, offline, ...) is not
// asked: its state word stands where the model would, telling the user why.
DeviceEntry entryFor(AppContext& app, const PhoneLine& phone) {
  const DeviceLine& line = phone.line;
  const std::string shown = isReady(line) ? askProperty(app, line.serial, adb_texts::kModelQuery) : line.state;
  return {shown + kEntrySeparator + line.serial, line.serial, phone.phone};
}

}  // namespace

bool isNetworkSerial(const std::string& serial) {
  if (serial.size() > sizeof kServiceSuffix && serial.ends_with(kServiceSuffix)) return true;
  // "host:port": a port of digits after the last colon.
  const std::size_t colon = serial.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == serial.size()) return false;
  return std::all_of(serial.begin() + static_cast<std::ptrdiff_t>(colon) + 1, serial.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<PhoneLine> identifyPhones(AppContext& app, const std::vector<DeviceLine>& lines) {
  std::vector<PhoneLine> phones;
  for (const DeviceLine& line : lines) {
    std::string phone = line.serial;
    if (isReady(line) && isNetworkSerial(line.serial)) {
      const std::string number = askProperty(app, line.serial, adb_texts::kSerialNumberQuery);
      if (looksLikeSerialNumber(number)) phone = number;
    } else if (const std::string named = serialInServiceName(line.serial); !named.empty()) {
      phone = named;
    }
    phones.push_back({line, phone});
  }
  return phones;
}

std::vector<DeviceEntry> deviceEntries(AppContext& app, const std::vector<PhoneLine>& phones) {
  // Each phone's line to show: its first ready line, else its first line.
  std::vector<const PhoneLine*> shown;
  for (const PhoneLine& phone : phones) {
    auto same = [&](const PhoneLine* other) { return other->phone == phone.phone; };
    const auto found = std::find_if(shown.begin(), shown.end(), same);
    if (found == shown.end()) {
      shown.push_back(&phone);
    } else if (!isReady((*found)->line) && isReady(phone.line)) {
      *found = &phone;
    }
  }
  std::vector<DeviceEntry> entries;
  for (const PhoneLine* phone : shown) entries.push_back(entryFor(app, *phone));
  return entries;
}
