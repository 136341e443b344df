// `adb devices` answers and the state words: the lines the list keeps, the network
// serials, and the change lines the tracker logs between two lists.
//
// The lines are cut by the text rules: a byte of 0x80 or more begins a two-byte
// character, so a line break right after one belongs to that character and does not
// end the line (adb's lines end in an ASCII state word, so this never happens).
#include "bridge/raw_answer.h"
#include "devices/device_entries.h"
#include "devices/device_list.h"
#include "devices/device_tracker.h"
#include "fuzz_support.h"
#include "host/adb_texts.h"
#include "host/platform.h"

#include <set>

namespace {

// A line break in a parsed line that no lead byte (0x80 or more) stands right before.
bool hasBreakOutsideCharacter(const std::string& text) {
  for (std::size_t at = 0; (at = text.find(kToolLineBreak, at)) != std::string::npos; ++at) {
    if (at == 0 || static_cast<unsigned char>(text[at - 1]) < 0x80) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = inputText(data, size);
  const std::vector<DeviceLine> lines = deviceLines(answer);
  if (answer.find(adb_texts::kDevicesHeader) == std::string::npos) FUZZ_CHECK(lines.empty());

  std::set<std::string> serials;
  bool unique = true;
  for (const DeviceLine& line : lines) {
    FUZZ_CHECK(!line.serial.empty());
    FUZZ_CHECK(line.serial.find('\t') == std::string::npos);
    // A line reaches into the next one only through a two-byte character.
    FUZZ_CHECK(!hasBreakOutsideCharacter(line.serial) && !hasBreakOutsideCharacter(line.state));
    FUZZ_CHECK(answer.find(line.serial + "\t" + line.state) != std::string::npos ||
               (line.state.empty() && answer.find(line.serial) != std::string::npos));
    (void)isNetworkSerial(line.serial);
    (void)equalsIgnoringCase(line.state, adb_texts::kDeviceState);
    unique = serials.insert(line.serial).second && unique;
  }

  // The change lines between this list and one without its first half.
  const std::vector<DeviceLine> later(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2), lines.end());
  if (unique) {
    FUZZ_CHECK(deviceChangeLines(lines, lines).empty());
    FUZZ_CHECK(deviceChangeLines(lines, later).size() == lines.size() / 2);  // one removal per line gone
    FUZZ_CHECK(deviceChangeLines(later, lines).size() == lines.size() / 2);  // one arrival per line added
  } else {
    (void)deviceChangeLines(lines, later);
  }
  return 0;
}
