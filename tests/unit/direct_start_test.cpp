#include "host/direct_start.h"
#include "host/interpreter_quote.h"
#include "host/platform.h"
#include "tests/fake_tool/fake_platform.h"
#include "tests/fake_tool/scenario.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Two-byte characters of code page 936 whose second byte is "\\", "|" or "^" (the
// literals are compiled to code page 936): one character each for cmd.exe, three
// bytes of which one is special for sh.
constexpr char kTrailBackslash[] = "淺";
constexpr char kTrailBar[] = "皘";
constexpr char kTrailCaret[] = "癪";

TEST(DirectStart, CmdAndShNeedThemselvesForTheirOwnCharacters) {
  struct Case {
    std::string command;
    bool cmd;
    bool sh;
  };
  const Case cases[] = {
      {"adb devices", false, false},
      {"adb  shell\tls   /sdcard/  ", false, false},
      {"adb shell getprop ro.product.model", false, false},
      {"adb -s 192.168.3.250:5555 shell ls", false, false},
      {"adb shell echo %PATH%", true, false},
      {"adb shell echo 中文", false, false},
      {std::string("adb push ") + kTrailBackslash + kTrailBar + kTrailCaret, false, true},
      {"adb shell ls | more", true, true},
      {"adb shell ls > out.txt", true, true},
      {"adb shell ls < in.txt", true, true},
      {"adb devices & calc", true, true},
      {"adb shell echo a^b", true, true},
      {"adb shell echo \"a b\"", true, true},
      {"adb shell (x)", true, true},
      {"adb shell echo hi!", true, true},
      {"adb shell echo 'a b'", false, true},
      {"adb shell ls C:\\x\\", false, true},
      {"adb shell a;b,c=d", false, true},
      {"adb shell ls *.txt ?", false, true},
      {"adb shell echo $HOME `id` ~ #x", false, true},
      {"adb devices\r\ncalc", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(needsCmd(c.command), c.cmd) << c.command;
    EXPECT_EQ(needsSh(c.command), c.sh) << c.command;
  }
}

TEST(DirectStart, KnowsTheInterpretersOwnCommands) {
  for (const char* word : {"dir", "echo", "ECHO", "Set", "cd", "type", "copy", "del", "echo.", "start", "vol"})
    EXPECT_TRUE(isInterpreterBuiltin(word)) << word;
  for (const char* word : {"adb", "scrcpy", "aapt", "adb.exe", "echoes", "directory", "settings", ""})
    EXPECT_FALSE(isInterpreterBuiltin(word)) << word;
}

// A run directory with the fake as adb, and a few other files beside it.
struct DirectToolCommandTest : ::testing::Test {
  DirectToolCommandTest() { run.addTool("adb", Scenario()); }
  std::optional<std::string> direct(const std::string& command) const {
    return directToolCommand(run.folderText(), command);
  }
  void addFile(const std::string& name) const { std::ofstream(run.folder() / name) << "x"; }
  TestRunDir run;
};

TEST_F(DirectToolCommandTest, StartsTheRunDirectorysProgramWithThePlainArguments) {
  const std::optional<std::string> line = direct("adb devices -l  ");
  ASSERT_TRUE(line.has_value());
  // The folder holds nothing to quote: the line is the interpreter's, trailing spaces too.
  EXPECT_EQ(*line, interpreterToolCommand(run.folderText(), "adb devices -l  "));
}

TEST_F(DirectToolCommandTest, LeavesTheRestToTheInterpreter) {
  addFile(std::string("echo") + kExecutableSuffix);
  for (const char* command : {"", " adb devices", "adb devices | more", "nosuchtool devices", "echo devices",
                              "sub/adb devices", "sub\\adb devices", "adb;x devices", "adb,x", "adb=x"})
    EXPECT_FALSE(direct(command).has_value()) << command;
}

TEST_F(DirectToolCommandTest, OnWindowsOnlyAProgramFileCmdWouldPickItself) {
  if (std::string(kPathSeparator) != "\\") GTEST_SKIP() << "cmd.exe's extensions";
  EXPECT_TRUE(direct("adb.exe devices").has_value());
  EXPECT_TRUE(direct("ADB devices").has_value());
  // A batch file is run by cmd.exe itself; one beside adb.exe wins by PATHEXT's order.
  addFile("tool.bat");
  EXPECT_FALSE(direct("tool x").has_value());
  addFile("adb.bat");
  EXPECT_FALSE(direct("adb devices").has_value());
  EXPECT_FALSE(direct("adb.bat devices").has_value());
  // A run directory cmd.exe's line writes with escapes.
  EXPECT_FALSE(directToolCommand("C:\\a%b%", "adb devices").has_value());
}

}  // namespace
