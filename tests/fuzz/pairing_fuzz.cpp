// `adb pair` answers, and the address and code typed for it.
#include "bridge/adb_verdict.h"
#include "devices/pairing.h"
#include "fuzz_support.h"

namespace {

// A plain model of "a line of the answer begins with `start`".
bool startsALine(const std::string& text, const std::string& start) {
  // The first line has no line break before it, so it is tested on its own; later lines are found
  // by the "\n" before them, which also covers lines that end in "\r\n".
  if (text.starts_with(start)) return true;
  return text.find("\n" + start) != std::string::npos;
}

// Rejects empty text, more than `digits` characters or any non-digit, so the value stays below
// 10^digits and cannot overflow; leading zeros pass, so "007" is 7.
bool isNumberUpTo(const std::string& text, std::size_t digits, long most, long least) {
  if (text.empty() || text.size() > digits) return false;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= least && value <= most;
}

// "a.b.c.d:port", each part a number of its own range.
bool isAddress(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || !isNumberUpTo(text.substr(colon + 1), 5, 65535, 1)) return false;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // Parts 0 to 2 end at the next dot and part 3 ends at the colon; "1.2.3:80" fails because part
    // 2 finds no dot.
    const std::size_t end = part < 3 ? text.find('.', start) : colon;
    if (end == std::string::npos || end > colon || !isNumberUpTo(text.substr(start, end - start), 3, 255, 0))
      return false;
    start = end + 1;
  }
  return start == colon + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = inputText(data, size);
  InputDice dice(answer);
  // The exit code, 0 or 1, comes from the input's own bytes, so both statuses get tried and a
  // saved crash replays the same way.
  const int exitCode = static_cast<int>(dice.below(2));
  const PairingOutcome outcome = pairingOutcome(exitCode, answer);
  const bool paired = adbSucceeded(exitCode, answer) && startsALine(answer, "Successfully paired to ");
  FUZZ_CHECK((outcome == PairingOutcome::Paired) == paired);
  if (outcome == PairingOutcome::WrongCode) {
    FUZZ_CHECK(answer.find("Failed: Wrong password or connection was dropped.") != std::string::npos);
  }
  if (outcome == PairingOutcome::Unreachable) {
    FUZZ_CHECK(answer.find("Failed: Unable to start pairing client.") != std::string::npos);
  }

  const std::optional<std::string> address = pairingAddress(answer);
  if (address) {
    FUZZ_CHECK(isAddress(*address));
    FUZZ_CHECK(answer.find(*address) != std::string::npos);
    // Spaces and tabs around an address do not change what is found.
    FUZZ_CHECK(pairingAddress(" \t" + *address + "\t ") == address);
  } else {
    FUZZ_CHECK(!isAddress(answer));
  }
  // Exactly six digits: "000000" is a code, while "12345" and "1234567" are not.
  FUZZ_CHECK(isPairingCode(answer) == (answer.size() == 6 && isNumberUpTo(answer, 6, 999999, 0)));
  return 0;
}
