// The fake adb / aapt / scrcpy: answers from <own name>.scenario beside itself and
// records each invocation in <own name>.calls (see scenario.h).

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "tests/fake_tool/fake_platform.h"
#include "tests/fake_tool/scenario.h"

namespace {

std::string withPipeLineBreaks(const std::string& text) {
  std::string written;
  for (const char c : text) {
    if (c == '\n') {
      written += kPipeLineBreak;
    } else {
      written += c;
    }
  }
  return written;
}

bool repeatByte(int stream, char fill, std::size_t count) {
  const std::string block(std::min<std::size_t>(count, 1 << 16), fill);
  for (std::size_t left = count; left > 0;) {
    const std::size_t piece = std::min(left, block.size());
    if (!writeStandardStream(stream, block.data(), piece)) return false;
    left -= piece;
  }
  return true;
}

// `count` lines of `length` bytes each, words of nine letters and a space, every line
// ended by the pipe line break; written in large pieces.
bool writeLines(int stream, std::size_t count, std::size_t length) {
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 10);
  line += kPipeLineBreak;
  std::string block;
  for (std::size_t left = count; left > 0;) {
    block.clear();
    for (; left > 0 && block.size() < (1 << 16); --left) block += line;
    if (!writeStandardStream(stream, block.data(), block.size())) return false;
  }
  return true;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Until the test creates the file; also ends once the test's folder is gone (a test
// that failed before releasing) or after ten minutes.
void waitForFile(const std::filesystem::path& file, const std::filesystem::path& folder) {
  for (int waited = 0; waited < 600000; waited += 10) {
    std::error_code error;
    if (std::filesystem::exists(file, error) || !std::filesystem::exists(folder, error)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Plays the steps in order; stops early when the reader has gone.
void play(const FakeRule& rule, const std::filesystem::path& folder) {
  std::this_thread::sleep_for(std::chrono::milliseconds(rule.delay()));
  for (const FakeStep& step : rule.steps()) {
    bool written = true;
    switch (step.kind) {
      case FakeStep::Kind::Write: {
        const std::string bytes = step.translateLineBreaks ? withPipeLineBreaks(step.bytes) : step.bytes;
        written = writeStandardStream(step.stream, bytes.data(), bytes.size());
        break;
      }
      case FakeStep::Kind::Repeat:
        written = repeatByte(step.stream, step.bytes.empty() ? 'x' : step.bytes[0], step.count);
        break;
      case FakeStep::Kind::Lines:
        written = writeLines(step.stream, step.count, step.lineLength);
        break;
      case FakeStep::Kind::Sleep:
        std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
        break;
      case FakeStep::Kind::StartCopy:
        startOwnCopy(wordsOf(step.bytes));
        break;
      case FakeStep::Kind::WaitForFile:
        waitForFile(folder / step.bytes, folder);
        break;
    }
    if (!written) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = ownExecutablePath();
  const std::filesystem::path folder = self.parent_path();
  const std::string tool = self.stem().string();  // adb.exe and adb both answer from adb.scenario

  // The scenario is read before the call is recorded: a test that sees the call may
  // replace the scenario without changing what this call plays.
  const Scenario scenario = Scenario::readFrom(folder, tool);
  FakeCall call{ownArguments(argc, argv), ownRawCommandLine()};
  appendCall(folder, tool, call);

  const FakeRule* rule = scenario.match(call.joined(), readCalls(folder, tool));
  if (!rule) return 0;
  play(*rule, folder);
  return rule->exitCodeValue();
}
