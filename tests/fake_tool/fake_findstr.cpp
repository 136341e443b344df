// A stand-in for Windows' findstr where there is none (POSIX) or where it prints
// nothing (Wine): `findstr "word1 word2"` copies the lines of its standard input that
// hold any of the words (letter case counts), each ended by the platform's pipe line
// break. Tests put it first on the search path of the interpreter.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fake_tool/fake_platform.h"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::istringstream wordList(argc > 1 ? argv[1] : "");
  for (std::string word; wordList >> word;) words.push_back(word);

  // Standard input is read in text mode: on Windows "\r\n" arrives as "\n".
  std::string line;
  auto keep = [&] {
    for (const std::string& word : words) {
      if (line.find(word) != std::string::npos) {
        const std::string written = line + kPipeLineBreak;
        writeStandardStream(1, written.data(), written.size());
        return;
      }
    }
  };
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '\n') {
      keep();
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) keep();
  return 0;
}
