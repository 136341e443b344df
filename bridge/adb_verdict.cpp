#include "bridge/adb_verdict.h"

#include "bridge/raw_answer.h"
#include "host/adb_texts.h"

namespace {

// The line without its trailing "\r" bytes ("\r\n", and "\r\r\n" from some devices).
std::string_view withoutCarriageReturns(std::string_view line) {
  const std::size_t end = line.find_last_not_of('\r');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// The line without its trailing "\r" bytes and leading blanks.
std::string_view trimmed(std::string_view line) {
  line = withoutCarriageReturns(line);
  const std::size_t begin = line.find_first_not_of(" \t");
  return begin == std::string_view::npos ? std::string_view() : line.substr(begin);
}

bool startsIgnoringCase(std::string_view line, std::string_view start) {
  return line.size() >= start.size() && equalsIgnoringCase(line.substr(0, start.size()), start);
}

// Calls `visit` with each line that holds more than blanks, without its line break.
template <typename Visit>
void forEachLine(std::string_view output, Visit visit) {
  for (std::size_t at = 0; at < output.size();) {
    std::size_t end = output.find('\n', at);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = withoutCarriageReturns(output.substr(at, end - at));
    if (!trimmed(line).empty()) visit(line);
    at = end + 1;
  }
}

bool isNotice(std::string_view line) {
  for (const char* start : adb_texts::kNoticeLineStarts) {
    if (trimmed(line).starts_with(start)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> answerLines(std::string_view output) {
  std::vector<std::string> lines;
  forEachLine(output, [&](std::string_view line) {
    if (!isNotice(line)) lines.emplace_back(line);
  });
  return lines;
}

bool isTransferSummary(std::string_view line) {
  // "N file pushed" / "N files pulled": the count makes it a summary, so a line reads
  // the same with or without the blanks around it.
  for (const char* count : {" file ", " files "}) {
    for (const char* done : {adb_texts::kPushed, adb_texts::kPulled}) {
      const std::string words = std::string(count) + done;
      for (std::size_t at = line.find(words); at != std::string_view::npos; at = line.find(words, at + 1)) {
        if (at > 0 && line[at - 1] >= '0' && line[at - 1] <= '9') return true;
      }
    }
  }
  return line.find(adb_texts::kBytesIn) != std::string_view::npos && line.ends_with("s)");
}

bool isAdbErrorLine(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || isTransferSummary(line)) return false;
  for (const char* start : adb_texts::kWarningLineStarts) {
    if (startsIgnoringCase(line, start)) return false;
  }
  for (const char* start : adb_texts::kErrorLineStarts) {
    if (startsIgnoringCase(line, start)) return true;
  }
  for (const char* error : adb_texts::kDeviceErrors) {
    if (line.find(error) != std::string_view::npos) return true;
  }
  return false;
}

std::vector<std::string> adbErrorLines(std::string_view output) {
  std::vector<std::string> lines;
  forEachLine(output, [&](std::string_view line) {
    if (isAdbErrorLine(line)) lines.emplace_back(trimmed(line));
  });
  return lines;
}

bool adbSucceeded(int exitCode, std::string_view output) { return exitCode == 0 && adbErrorLines(output).empty(); }

bool adbSucceeded(const ToolRun& run) { return run.started && adbSucceeded(run.exitCode, run.output); }

bool packageCommandSucceeded(const ToolRun& run) {
  return adbSucceeded(run) && run.output.find(adb_texts::kSuccess) != std::string::npos;
}

bool hasLineStarting(std::string_view output, std::string_view start) {
  bool found = false;
  forEachLine(output, [&](std::string_view line) { found = found || line.starts_with(start); });
  return found;
}

std::string failureLine(std::string_view output) {
  const std::vector<std::string> errors = adbErrorLines(output);
  if (!errors.empty()) return errors.back();
  const std::vector<std::string> lines = answerLines(output);
  return lines.empty() ? std::string() : lines.back();
}
