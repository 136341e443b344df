#include "devices/device_entries.h"

#include "bridge/adb_bridge.h"
#include "bridge/raw_answer.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/console_runner.h"
#include "host/side_by_side.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kEntrySeparator[] = "=>";
constexpr char kServiceSuffix[] = "._tcp";
constexpr char kServicePrefix[] = "adb-";
constexpr char kConnectService[] = "._adb-tls-connect._tcp";

bool isReady(const DeviceLine& line) { return equalsIgnoringCase(line.state, adb_texts::kDeviceState); }

// At most this many adb processes ask devices at a time: fifty phones are asked in
// about the time of seven, and a hub of phones does not start fifty adb clients at once.
constexpr std::size_t kMostAsking = 8;

// One `adb -s SERIAL shell getprop PROPERTY` to make: the serial and the query.
struct Question {
  std::string serial;
  const char* query;
};

// The trimmed answers of `adb -s SERIAL shell getprop PROPERTY`, side by side, in the
// order of the questions. An answer remembered for the serial is taken as it is; a
// new one is remembered when adb ended with 0 and the device said something.
std::vector<std::string> askProperties(AppContext& app, const std::vector<Question>& questions) {
  std::vector<std::string> answers(questions.size());
  std::vector<std::size_t> asked;
  for (std::size_t index = 0; index < questions.size(); ++index) {
    const std::optional<std::string> known = app.deviceProperties.find(questions[index].serial, questions[index].query);
    if (known) {
      answers[index] = *known;
    } else {
      asked.push_back(index);
    }
  }
  const std::string tools = app.adbBridge.toolDirectory();
  forEachSideBySide(asked.size(), kMostAsking, [&](std::size_t item) {
    const Question& question = questions[asked[item]];
    const std::string command =
        adb_texts::kAdb + std::string(adb_texts::kSerialOption) + quoteArgument(question.serial) + question.query;
    const ToolRun run = runToolWaiting(toolCommandLine(tools, command));
    std::string answer = withoutTrailingLineBreaks(run.output);
    if (run.exitCode == 0 && !answer.empty()) app.deviceProperties.remember(question.serial, question.query, answer);
    answers[asked[item]] = std::move(answer);
  });
  return answers;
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
  std::vector<std::string> serials;
  for (const DeviceLine& line : lines) serials.push_back(line.serial);
  app.deviceProperties.keepOnly(serials);

  std::vector<PhoneLine> phones;
  std::vector<Question> questions;
  std::vector<std::size_t> askedPhones;
  for (const DeviceLine& line : lines) {
    std::string phone = line.serial;
    if (isReady(line) && isNetworkSerial(line.serial)) {
      questions.push_back({line.serial, adb_texts::kSerialNumberQuery});
      askedPhones.push_back(phones.size());
    } else if (const std::string named = serialInServiceName(line.serial); !named.empty()) {
      phone = named;
    }
    phones.push_back({line, phone});
  }
  const std::vector<std::string> numbers = askProperties(app, questions);
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    if (looksLikeSerialNumber(numbers[index])) phones[askedPhones[index]].phone = numbers[index];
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
  // A device that is not ready (unauthorized, offline, ...) is not asked: its state
  // word stands where the model would, telling the user why.
  std::vector<Question> questions;
  for (const PhoneLine* phone : shown) {
    if (isReady(phone->line)) questions.push_back({phone->line.serial, adb_texts::kModelQuery});
  }
  const std::vector<std::string> models = askProperties(app, questions);
  std::vector<DeviceEntry> entries;
  std::size_t model = 0;
  for (const PhoneLine* phone : shown) {
    const DeviceLine& line = phone->line;
    const std::string text = isReady(line) ? models[model++] : line.state;
    entries.push_back({text + kEntrySeparator + line.serial, line.serial, phone->phone});
  }
  return entries;
}
