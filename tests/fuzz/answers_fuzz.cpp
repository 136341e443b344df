// adb's short answers read by the program: getprop and get-state answers, the device
// report's items, and the verdicts of a push, a move inside the device and a remount.
#include "bridge/raw_answer.h"
#include "files/device_write.h"
#include "files/system_unlock.h"
#include "fuzz_support.h"
#include "host/code_page.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string text) {
  for (char& c : text) c = lower(c);
  return text;
}

// A shown line is code page 936 text: converting it again changes nothing.
bool isStable936(const std::string& text) {
  return utf16ToText(textToUtf16(text, CodePage::Gbk936), CodePage::Gbk936) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = inputText(data, size);
  InputDice dice(answer);

  // A getprop answer without its line breaks.
  const std::string value = withoutTrailingLineBreaks(answer);
  FUZZ_CHECK(answer.starts_with(value));
  FUZZ_CHECK(value.empty() || (value.back() != '\r' && value.back() != '\n'));
  FUZZ_CHECK(answer.find_first_not_of("\r\n", value.size()) == std::string::npos);

  // Words looked for in any letter case (get-state's "device", "offline", "unknown").
  const std::size_t from = dice.below(answer.size() + 1);
  const std::string word = answer.substr(from, dice.below(answer.size() - from + 1));
  FUZZ_CHECK(word.empty() || containsIgnoringCase(answer, word));
  for (const char* state : {"device", "offline", "unknown"}) {
    FUZZ_CHECK(containsIgnoringCase(answer, state) == (lowered(answer).find(state) != std::string::npos));
  }
  FUZZ_CHECK(equalsIgnoringCase(answer, lowered(answer)));
  FUZZ_CHECK(equalsIgnoringCase(value, answer) == (lowered(value) == lowered(answer)));

  // A report item as the log shows it.
  FUZZ_CHECK(isStable936(decodeOutput(answer)));

  // The verdicts: always one line of shown text; success only as the answer shows it.
  for (const WriteSuccess success : {WriteSuccess::Pushed, WriteSuccess::Silent}) {
    const std::string verdict = writeVerdict(answer, success);
    FUZZ_CHECK(!verdict.empty() && isStable936(verdict));
    if (verdict == kWriteSucceeded) {
      FUZZ_CHECK(answer.find("Read-only file system") == std::string::npos);
      FUZZ_CHECK(answer.find("No such file or directory") == std::string::npos);
      if (success == WriteSuccess::Pushed) FUZZ_CHECK(answer.find("pushed") != std::string::npos);
      if (success == WriteSuccess::Silent) FUZZ_CHECK(value.empty());
    } else if (verdict != kWriteReadOnly && verdict != kWriteNoSuchFile) {
      FUZZ_CHECK(verdict.starts_with(kWriteFailed));
    }
  }
  const std::string remount = remountVerdict(answer);
  FUZZ_CHECK(!remount.empty() && isStable936(remount));
  return 0;
}
