// adb's short answers read by the program: getprop and get-state answers, the device
// report's items, and the verdicts of adb's runs (any command, a package command, a
// push, a move inside the device and a remount), from the answer and an exit status.
#include "bridge/adb_verdict.h"
#include "bridge/raw_answer.h"
#include "files/device_write.h"
#include "files/system_unlock.h"
#include "fuzz_support.h"
#include "host/code_page.h"

#include <algorithm>
#include <string>
#include <vector>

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

  // The verdicts of a run: success needs exit status 0 and no error line; the line that
  // says why a run failed is one of the answer's own.
  const int exitCode = static_cast<int>(dice.below(3)) - 1;
  const ToolRun run{answer, exitCode, exitCode >= 0};
  const std::vector<std::string> errors = adbErrorLines(answer);
  FUZZ_CHECK(adbSucceeded(run) == (exitCode == 0 && errors.empty()));
  for (const std::string& error : errors) FUZZ_CHECK(isAdbErrorLine(error) && answer.find(error) != std::string::npos);
  for (const std::string& line : answerLines(answer)) {
    FUZZ_CHECK(!line.empty() && line.find('\n') == std::string::npos && answer.find(line) != std::string::npos);
    FUZZ_CHECK(!(isTransferSummary(line) && isAdbErrorLine(line)));
  }
  const std::string why = failureLine(answer);
  FUZZ_CHECK(why.empty() || answer.find(why) != std::string::npos);
  if (packageCommandSucceeded(run)) FUZZ_CHECK(adbSucceeded(run) && answer.find("Success") != std::string::npos);

  // The verdict lines: always one line of shown text; success only as the answer shows it.
  for (const WriteSuccess success : {WriteSuccess::Pushed, WriteSuccess::Silent}) {
    const std::string verdict = writeVerdict(run, success);
    FUZZ_CHECK(!verdict.empty() && isStable936(verdict));
    if (verdict == kWriteSucceeded) {
      FUZZ_CHECK(adbSucceeded(run));
      const std::vector<std::string> lines = answerLines(answer);
      if (success == WriteSuccess::Pushed) FUZZ_CHECK(std::any_of(lines.begin(), lines.end(), isTransferSummary));
      if (success == WriteSuccess::Silent) FUZZ_CHECK(lines.empty());
    }
  }
  const std::string remount = remountVerdict(exitCode, answer);
  FUZZ_CHECK(!remount.empty() && isStable936(remount));
  return 0;
}
