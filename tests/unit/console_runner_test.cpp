#include "host/console_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "host/process_list.h"
#include "host/run_stopper.h"

#include "tests/fake_tool/fake_platform.h"
#include "tests/fake_tool/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits until the condition holds, at most 20 s; false when it never did.
bool waitUntil(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Text as a tool prints it through a pipe on this platform.
std::string piped(const std::string& text) {
  std::string result;
  for (const char c : text) result += c == '\n' ? std::string(kPipeLineBreak) : std::string(1, c);
  return result;
}

// A fake adb in a fresh run directory; `adb` is its command, as the program writes it.
struct ConsoleRunnerTest : ::testing::Test {
  std::string install(const Scenario& scenario) { return adb = run.addTool("adb", scenario); }

  TestRunDir run;
  std::string adb;
};

TEST_F(ConsoleRunnerTest, RunCommandMergesStandardErrorInTheOrderWritten) {
  Scenario scenario;
  scenario.on("devices").out("List of devices attached\n").err("* daemon started successfully\n").out("R58M\tdevice");
  install(scenario);
  EXPECT_EQ(runCommand(adb + " devices"),
            piped("List of devices attached\n* daemon started successfully\nR58M\tdevice"));
  ASSERT_EQ(run.calls("adb").size(), 1u);
  EXPECT_EQ(run.calls("adb")[0].arguments, std::vector<std::string>{"devices"});
}

TEST_F(ConsoleRunnerTest, RunCommandGoesThroughTheInterpreter) {
  EXPECT_EQ(runCommand("echo one&&echo two"), piped("one\ntwo\n"));
}

TEST_F(ConsoleRunnerTest, RunConsoleProgramReturnsStandardOutputOnly) {
  Scenario scenario;
  scenario.on("get-state").err("error: no devices/emulators found\n").out("device").exitCode(1);
  install(scenario);
  EXPECT_EQ(runConsoleProgram(adb + " get-state"), "device");
}

// The verdicts' run: both streams as written, and how the tool ended, whatever the
// status (adb gives 0, 1 and 255; a tool may give any byte).
TEST_F(ConsoleRunnerTest, RunToolGivesBothStreamsInOrderAndTheExitStatus) {
  Scenario scenario;
  scenario.on("push ok").err("x: 1 file pushed, 0 skipped.\n");
  scenario.on("push bad")
      .out("BUILD: 1 file pushed, 0 skipped.\n")
      .err("adb: error: failed to copy 'BUILD' to '/data/local/tmp/BUILD': remote fchown() failed\n")
      .exitCode(1);
  scenario.on("shell threw").err("\nException occurred while executing 'list':\n").exitCode(255);
  scenario.on("status 7").exitCode(7);
  install(scenario);

  const ToolRun ok = runTool(adb + " push ok");
  EXPECT_TRUE(ok.started);
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.output, piped("x: 1 file pushed, 0 skipped.\n"));

  const ToolRun bad = runTool(adb + " push bad");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.output, piped("BUILD: 1 file pushed, 0 skipped.\nadb: error: failed to copy 'BUILD' to "
                              "'/data/local/tmp/BUILD': remote fchown() failed\n"));

  EXPECT_EQ(runTool(adb + " shell threw").exitCode, 255);
  const ToolRun seven = runTool(adb + " status 7");
  EXPECT_EQ(seven.exitCode, 7);
  EXPECT_EQ(seven.output, "");
}

TEST_F(ConsoleRunnerTest, RunToolOfAMissingProgramSaysItDidNotStart) {
  const ToolRun missing = runTool(pathText(run.folder() / "adb") + " devices");
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.exitCode, -1);
  EXPECT_EQ(missing.output, "");
}

TEST_F(ConsoleRunnerTest, NothingPrintedGivesEmptyText) {
  install(Scenario());
  EXPECT_EQ(runCommand(adb + " kill-server"), "");
  EXPECT_EQ(runConsoleProgram(adb + " kill-server"), "");
  EXPECT_EQ(run.calls("adb").size(), 2u);
}

TEST_F(ConsoleRunnerTest, MissingProgramGivesEmptyText) {
  EXPECT_EQ(runConsoleProgram(pathText(run.folder() / "adb") + " devices"), "");
  EXPECT_EQ(runConsoleProgram(""), "");
}

TEST_F(ConsoleRunnerTest, OutputLargerThanThePipeArrivesWholeInSeveralChunks) {
  constexpr std::size_t kSize = 3 << 20;
  Scenario scenario;
  scenario.on("big").repeatOut(kSize, 'x').out("end");
  install(scenario);

  std::string joined;
  int chunks = 0;
  const std::string output = runCommand(
      adb + " big",
      [&](const std::string& chunk) {
        ++chunks;
        joined += chunk;
        return 0;
      },
      true);
  EXPECT_EQ(output.size(), kSize + 3);
  EXPECT_EQ(output.substr(kSize - 2), "xxend");
  EXPECT_EQ(joined, output);
  EXPECT_GT(chunks, 1);
}

TEST_F(ConsoleRunnerTest, RunConsoleProgramDrainsBothPipesOfABusyTool) {
  // More than a pipe holds on standard error first: a runner that read only standard
  // output would wait for ever on a tool waiting for its full pipe.
  constexpr std::size_t kSize = 3 << 20;
  Scenario scenario;
  scenario.on("big").repeatErr(kSize, 'e').repeatOut(kSize, 'o');
  install(scenario);
  EXPECT_EQ(runConsoleProgram(adb + " big"), std::string(kSize, 'o'));
}

TEST_F(ConsoleRunnerTest, CallbackIsOnlyCalledWhenSwitchedOn) {
  Scenario scenario;
  scenario.on("version").out("Android Debug Bridge version 1.0.41\n");
  install(scenario);
  int calls = 0;
  const ChunkCallback count = [&](const std::string&) { return ++calls, 1; };
  EXPECT_EQ(runCommand(adb + " version", count, false), piped("Android Debug Bridge version 1.0.41\n"));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(runCommand(adb + " version", nullptr, true), piped("Android Debug Bridge version 1.0.41\n"));
}

TEST_F(ConsoleRunnerTest, StopKeepsTheChunksBeforeIt) {
  Scenario scenario;
  scenario.on("push").out("a").sleepMs(200).out("b").sleepMs(200).out("c");
  install(scenario);
  const std::string output = runCommand(
      adb + " push", [](const std::string& chunk) { return chunk == "b"; }, true);
  EXPECT_EQ(output, "a");
}

TEST_F(ConsoleRunnerTest, ZeroByteEndsItsChunkButNotTheOutput) {
  Scenario scenario;
  scenario.on("shell cat").rawOut(std::string("ab\0cd", 5)).sleepMs(200).rawOut("ef\xC3(");
  install(scenario);
  EXPECT_EQ(runCommand(adb + " shell cat"), "abef\xC3(");
  EXPECT_EQ(runConsoleProgram(adb + " shell cat"), "ab");
}

TEST_F(ConsoleRunnerTest, ArgumentsArriveExactly) {
  Scenario scenario;
  install(scenario);
  runConsoleProgram(adb + " -s \"R58 M\" \"\" q\\\"uote back\\slash 中文");
  runCommand(adb + " -s R58M shell ls /sdcard/中文");
  const std::vector<FakeCall> calls = run.calls("adb");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-s", "R58 M", "", "q\"uote", "back\\slash", "中文"}));
  EXPECT_EQ(calls[1].joined(), "-s R58M shell ls /sdcard/中文");
}

TEST(WaitPumping, ReturnsAfterAboutTheGivenTime) {
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(waitPumping(10));
  const long long elapsed = millisecondsSince(start);
  EXPECT_GE(elapsed, 9);
  EXPECT_LT(elapsed, 30000) << "it returns";  // a loaded machine may be late by far, never early
}

// A tool name no other test uses: "t", a random number and the suffix.
std::string uniqueName(const char* suffix) {
  std::string name = "t";
  name += std::to_string(std::random_device()() % 1000000);
  name += suffix;
  return name;
}

// runCommandLive and its stopper, on a fake under a name of its own so that the
// process list tells its processes from those of tests running beside this one.
struct LiveRunTest : ::testing::Test {
  LiveRunTest() : name(uniqueName("tool")) {}

  ~LiveRunTest() override {
    if (runner.joinable()) runner.join();
    for (int attempt = 0; attempt < 100 && processExists(listed()); ++attempt) {
      killProcess(findProcessId(listed()));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string listed() const { return name + kProgramSuffix; }

  // Runs the tool with these arguments on a thread of its own, collecting the pieces.
  void startRun(const Scenario& scenario, const std::string& arguments) {
    const std::string tool = run.addTool(name, scenario);
    runner = std::thread([this, tool, arguments] {
      stopped = runCommandLive(
          tool + " " + arguments,
          [this](const std::string& piece) {
            std::lock_guard<std::mutex> lock(mutex);
            pieces.push_back(piece);
          },
          &stopper);
      finished = true;
    });
  }

  std::string joined() {
    std::lock_guard<std::mutex> lock(mutex);
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
  }

  const std::string name;
  TestRunDir run;
  RunStopper stopper;
  std::thread runner;
  std::mutex mutex;
  std::vector<std::string> pieces;
  std::atomic<bool> stopped{false}, finished{false};
};

TEST_F(LiveRunTest, HandsOverPiecesWhileTheToolRunsAndStopEndsItsWholeTree) {
  Scenario scenario;
  scenario.on("tree").startCopy("child").out("first\n").sleepMs(600000).out("never\n");
  scenario.on("child").startCopy("grandchild").sleepMs(600000);
  scenario.on("grandchild").sleepMs(600000);
  startRun(scenario, "tree");
  ASSERT_TRUE(waitUntil([&] { return joined() == piped("first\n") && run.calls(name).size() == 3; }));
  EXPECT_FALSE(finished);

  stopper.stop();
  ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(waitUntil([&] { return !processExists(listed()); })) << "the tool, its child and grandchild ended";
  EXPECT_EQ(joined(), piped("first\n"));
}

TEST_F(LiveRunTest, AStopBeforeTheStartRunsNothing) {
  stopper.stop();
  startRun(Scenario(), "x");
  ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(run.calls(name).empty());
}

// A run that ends by itself leaves what its tool started on purpose running, as
// runCommand does: an adb server started by a console command outlives it.
TEST_F(LiveRunTest, ARunThatEndsByItselfLeavesItsToolsChildrenAlone) {
  Scenario scenario;
  scenario.on("server").startCopy("daemon").out("started\n");
  scenario.on("daemon").sleepMs(600000);
  startRun(scenario, "server");
  ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
  EXPECT_FALSE(stopped);
  EXPECT_EQ(joined(), piped("started\n"));
  ASSERT_TRUE(waitUntil([&] { return run.calls(name).size() == 2; }));
  EXPECT_TRUE(processExists(listed()));
  stopper.stop();  // after its run: touches nothing
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(processExists(listed()));
}

// A callback that stops the capture on the first chunk: the call returns empty text
// and leaves the tool running (were it waited for, the test would time out).
TEST_F(LiveRunTest, RunCommandStoppedOnTheFirstChunkLeavesTheToolRunning) {
  Scenario scenario;
  scenario.on("logcat").out("first\n").sleepMs(600000).out("second\n");
  const std::string tool = run.addTool(name, scenario);
  int calls = 0;
  const std::string output = runCommand(
      tool + " logcat", [&](const std::string&) { return ++calls, 1; }, true);
  EXPECT_EQ(output, "");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(processExists(listed()));
}

}  // namespace
