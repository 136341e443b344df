// The file browser and the unlock on the in-memory window with a fake adb: a device
// chosen, and the calls read back as the device would receive them.
#pragma once

#include "host/code_page.h"
#include "host/command_line.h"
#include "tests/unit/devices_fixture.h"

#include <string>
#include <vector>

inline constexpr char kSerial[] = "SER";

// Lines for FakeRule::out: each followed by "\n", which the fake writes as the pipe's break.
inline std::string answerLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The arguments adb received, in UTF-8: on Windows read from the raw command line (the
// recorded arguments are code page 936 there), on POSIX as recorded.
inline std::vector<std::string> utf8Arguments(const FakeCall& call) {
  if (call.rawCommandLine.empty()) return call.arguments;
  std::vector<std::string> arguments = splitCommandLine(call.rawCommandLine);
  arguments.erase(arguments.begin());
  return arguments;
}

// The words sh reads from a command made of plain words, single-quoted parts and
// backslash escapes (all that quoting for the device shell writes).
inline std::vector<std::string> shellWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      word += command.substr(i + 1, end - i - 1);
      i = end;
      inWord = true;
    } else if (c == '\\' && i + 1 < command.size()) {
      word += command[++i];
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

struct FilesRig : DevicesRig {
  // Starts the program with the device kSerial chosen.
  AppFixture& startWithDevice() {
    AppFixture& fixture = start();
    fixture.app.selectedTarget.set(kSerial);
    return fixture;
  }

  std::vector<std::vector<std::string>> utf8Calls() const {
    std::vector<std::vector<std::string>> calls;
    for (const FakeCall& call : run.calls("adb")) calls.push_back(utf8Arguments(call));
    return calls;
  }

  std::vector<std::vector<std::string>> rows() {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < app->window.rowCount(ControlId::超级列表框_文件列表); ++row) {
      rows.emplace_back();
      for (int column = 0; column < 3; ++column) {
        rows.back().push_back(app->window.cell(ControlId::超级列表框_文件列表, row, column));
      }
    }
    return rows;
  }

  // Clicks 按钮_返回目录首页 and waits for the listing.
  void listAgain() {
    app->window.click(ControlId::按钮_返回目录首页);
    ASSERT_TRUE(app->settle());
  }

  // Chooses a menu item with the row selected, and waits for what it started.
  void menu(int row, StorageMenuItem item) {
    app->window.answerNextMenu(item);
    app->window.rightPress(ControlId::超级列表框_文件列表, row);
    ASSERT_TRUE(app->settle());
  }
};

struct FilesTest : ::testing::Test, FilesRig {};
