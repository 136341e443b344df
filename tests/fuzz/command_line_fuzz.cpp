// The quoting that carries a device's own texts (serials, file names) into command
// lines: each argument written with quoteArgument is read back whole by
// splitCommandLine, and a word written with quoteForSh is one word of the device's sh.
#include "fuzz_support.h"
#include "host/command_line.h"
#include "host/interpreter_quote.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <optional>

namespace {

// The words of a POSIX sh command made of plain characters, single-quoted runs and
// backslash escapes (what quoteForSh writes); nothing when it holds anything else.
std::optional<std::vector<std::string>> shWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      if (end == std::string::npos) return std::nullopt;
      word += line.substr(i + 1, end - i - 1);
      i = end;
      inWord = true;
    } else if (c == '\\') {
      if (i + 1 == line.size()) return std::nullopt;
      word += line[++i];
      inWord = true;
    } else if (static_cast<unsigned char>(c) < 0x80 && !std::isalnum(static_cast<unsigned char>(c)) &&
               std::string_view("_@%+=:,./-").find(c) == std::string_view::npos) {
      return std::nullopt;  // a character sh may read as more than itself
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string whole = inputText(data, size);
  FuzzedDataProvider provider(data, size);
  std::vector<std::string> arguments;
  while (provider.remaining_bytes() > 0 && arguments.size() < 16) {
    arguments.push_back(provider.ConsumeRandomLengthString(64));
  }

  std::string line = "adb";
  std::string shLine;
  for (const std::string& argument : arguments) {
    line += " " + quoteArgument(argument);
    shLine += (shLine.empty() ? "" : " ") + quoteForSh(argument);
  }
  std::vector<std::string> expected = {"adb"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  FUZZ_CHECK(splitCommandLine(line) == expected);

  const std::optional<std::vector<std::string>> words = shWords(shLine);
  FUZZ_CHECK(words && *words == arguments);

  // Any line read, written again and read again gives the same arguments.
  const std::vector<std::string> read = splitCommandLine(whole);
  if (!read.empty()) {
    std::string again = "adb";
    for (std::size_t i = 1; i < read.size(); ++i) again += " " + quoteArgument(read[i]);
    std::vector<std::string> reread = splitCommandLine(again);
    reread.front() = read.front();
    FUZZ_CHECK(reread == read);
  }
  return 0;
}
