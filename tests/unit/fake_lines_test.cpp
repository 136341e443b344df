#include "host/command_line.h"
#include "host/console_runner.h"
#include "tests/fake_tool/fake_platform.h"
#include "tests/fake_tool/scenario.h"

#include <gtest/gtest.h>

namespace {

// The fake's many lines of one length, which the log pane's benchmark asks for: as
// written in the scenario file and as printed.
TEST(FakeLines, PrintsTheLinesAsTheScenarioFileSaysThem) {
  TestRunDir run;
  Scenario scenario;
  scenario.on("lines").linesOut(3, 12);
  const Scenario read = Scenario::parse(scenario.serialize());
  ASSERT_NE(read.match("lines"), nullptr);
  const std::string adb = run.addTool("adb", read);

  const std::string line = std::string("abcdefghi ab") + kPipeLineBreak;
  EXPECT_EQ(runConsoleProgram(quoteArgument(adb) + " lines"), line + line + line);
}

}  // namespace
