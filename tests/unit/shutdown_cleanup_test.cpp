#include "host/shutdown_cleanup.h"
#include "host/child_process.h"
#include "host/command_line.h"
#include "host/process_list.h"
#include "tests/fake_tool/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Fake tools that keep running until they are killed, under names of their own: the
// clean-up of the real names would end every adb of the machine, the fakes of tests
// running beside this one included. The clean-up asks for "adb" and "scrcpy"; the
// actions of these tests answer with the processes named stem + that name.
struct SleepingFakes : ::testing::Test {
  SleepingFakes() : stem("t" + std::to_string(std::random_device()() % 1000000)) {}

  ~SleepingFakes() override {
    for (const std::string& name : {listed("adb"), listed("scrcpy")}) {
      for (int attempt = 0; attempt < 100 && processExists(name); ++attempt) {
        killProcess(findProcessId(name));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }

  // The name the process list reports for a fake of `tool`, in lower case.
  std::string listed(const std::string& tool) const { return stem + tool + kProgramSuffix; }

  // Starts a fake named stem + fileName (with the program suffix) from `folder`.
  void start(const TestRunDir& folder, const std::string& fileName) {
    Scenario sleeping;
    sleeping.on("sleep").sleepMs(60000);
    const std::string tool = folder.addTool(stem + fileName, sleeping);
    std::unique_ptr<ChildProcess> child = ChildProcess::start(
        quoteArgument(tool) + " sleep", ChildProcess::Start::Direct, ChildProcess::Streams::Separate);
    ASSERT_NE(child, nullptr);
    children.push_back(std::move(child));
  }

  // The system's actions on the fakes' names, recording which name each step asked for.
  ProcessActions onFakes() {
    return {[this](const std::string& name) {
              asked.push_back(name);
              return processExists(stem + name);
            },
            [this](const std::string& name) { return findProcessId(stem + name); },
            [this](std::uint32_t id) {
              killed.push_back(id);
              return killProcess(id);
            }};
  }

  const std::string stem;
  TestRunDir first, second;
  std::vector<std::unique_ptr<ChildProcess>> children;
  std::vector<std::string> asked;
  std::vector<std::uint32_t> killed;
};

TEST_F(SleepingFakes, TheListFindsANameWhateverItsCaseAndKillEndsIt) {
  start(first, "ADB");
  const std::string upper = stem + "ADB" + kProgramSuffix;
  ASSERT_TRUE(waitUntil([&] { return processExists(upper, true); }));
  EXPECT_TRUE(processExists(listed("adb")));
  EXPECT_FALSE(processExists(listed("adb"), true));
  EXPECT_EQ(findProcessId(listed("adb"), true), 0u);

  const std::uint32_t id = findProcessId(listed("adb"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(findProcessId(upper, true), id);
  EXPECT_TRUE(killProcess(id));
  // Ended but not yet collected by this test, which still holds it: it counts as ended.
  EXPECT_TRUE(waitUntil([&] { return !processExists(listed("adb")); }));
  EXPECT_FALSE(killProcess(id));
  EXPECT_FALSE(killProcess(0));
  EXPECT_EQ(findProcessId(stem + "none"), 0u);
}

TEST_F(SleepingFakes, EveryAdbEndsBeforeAnyScrcpy) {
  start(first, "adb");
  start(second, "ADB");  // a name in capitals counts
  start(first, "scrcpy");
  start(second, "scrcpy");
  ASSERT_TRUE(waitUntil([&] { return processExists(listed("adb")) && processExists(listed("scrcpy")); }));

  std::vector<std::uint32_t> scrcpyIds;
  bool adbLeftAtFirstScrcpyKill = false;
  ProcessActions actions = onFakes();
  actions.kill = [&, kill = actions.kill](std::uint32_t id) {
    if (asked.back() == std::string("scrcpy") + kProgramSuffix) {
      if (scrcpyIds.empty()) adbLeftAtFirstScrcpyKill = processExists(listed("adb"));
      scrcpyIds.push_back(id);
    }
    return kill(id);
  };
  shutdownCleanup(actions);

  EXPECT_FALSE(processExists(listed("adb")));
  EXPECT_FALSE(processExists(listed("scrcpy")));
  EXPECT_GE(killed.size(), 4u);
  EXPECT_GE(scrcpyIds.size(), 2u);
  EXPECT_FALSE(adbLeftAtFirstScrcpyKill);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), std::string("adb") + kProgramSuffix);
  EXPECT_EQ(asked.back(), std::string("scrcpy") + kProgramSuffix);
}

// Each name is asked for once and nothing waits: no pass is made.
TEST_F(SleepingFakes, ReturnsAtOnceWhenNoneRuns) {
  shutdownCleanup(onFakes());
  EXPECT_EQ(asked,
            (std::vector<std::string>{std::string("adb") + kProgramSuffix, std::string("scrcpy") + kProgramSuffix}));
  EXPECT_TRUE(killed.empty());
}

// A process that refuses to end (here: its kill is refused) is tried again on every
// pass until the budget of its name has passed and then left alone; the scrcpy
// processes still end. The budget runs on a clock of the test's own that advances
// 50 ms with every attempt, so what is checked does not depend on how fast the
// machine turns the loop: six attempts fill the 300 ms, and the seventh pass gives up.
TEST_F(SleepingFakes, GivesUpOnAProcessThatRefusesToEnd) {
  start(first, "adb");
  start(first, "scrcpy");
  ASSERT_TRUE(waitUntil([&] { return processExists(listed("adb")) && processExists(listed("scrcpy")); }));
  const std::uint32_t stubborn = findProcessId(listed("adb"));

  Clock::time_point clock{};
  int attempts = 0;
  ProcessActions actions = onFakes();
  actions.now = [&] { return clock; };
  actions.kill = [&, kill = actions.kill](std::uint32_t id) {
    if (id != stubborn) return kill(id);
    ++attempts;
    clock += std::chrono::milliseconds(50);
    return false;
  };
  shutdownCleanup(actions, std::chrono::milliseconds(300));

  EXPECT_EQ(attempts, 6);
  EXPECT_TRUE(processExists(listed("adb")));
  EXPECT_FALSE(processExists(listed("scrcpy")));
}

// On the system's clock the same refusal ends too: closing always finishes.
TEST_F(SleepingFakes, GivesUpOnTheSystemsClock) {
  start(first, "adb");
  ASSERT_TRUE(waitUntil([&] { return processExists(listed("adb")); }));
  int attempts = 0;
  ProcessActions actions = onFakes();
  actions.kill = [&](std::uint32_t) { return ++attempts, false; };
  shutdownCleanup(actions, std::chrono::milliseconds(100));
  EXPECT_GE(attempts, 1);
  EXPECT_TRUE(processExists(listed("adb")));
}

// The program's own adb (its server too) and scrcpy end; another installation's, in
// another folder under the same names, keep running.
TEST(OwnFolderCleanup, EndsOnlyTheToolsOfTheProgramsFolder) {
  TestRunDir own, other;
  Scenario sleeping;
  sleeping.on("sleep").sleepMs(60000);
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (const TestRunDir* folder : {&own, &other}) {
    for (const char* tool : {"adb", "scrcpy"}) {
      children.push_back(ChildProcess::start(quoteArgument(folder->addTool(tool, sleeping)) + " sleep",
                                             ChildProcess::Start::Direct, ChildProcess::Streams::Separate));
      ASSERT_NE(children.back(), nullptr);
    }
  }
  const std::string adb = std::string("adb") + kProgramSuffix, scrcpy = std::string("scrcpy") + kProgramSuffix;
  auto runningIn = [&](const TestRunDir& folder, const std::string& name) {
    return findProcessIn(name, folder.folderText()) != 0;
  };
  ASSERT_TRUE(waitUntil([&] {
    return runningIn(own, adb) && runningIn(own, scrcpy) && runningIn(other, adb) && runningIn(other, scrcpy);
  }));

  shutdownCleanup(systemProcessActions(own.folderText()));
  EXPECT_FALSE(runningIn(own, adb));
  EXPECT_FALSE(runningIn(own, scrcpy));
  EXPECT_TRUE(runningIn(other, adb));
  EXPECT_TRUE(runningIn(other, scrcpy));
  EXPECT_EQ(findProcessIn(adb, ""), 0u) << "no folder names no process";

  shutdownCleanup(systemProcessActions(other.folderText()));
  EXPECT_FALSE(runningIn(other, adb));
  EXPECT_FALSE(runningIn(other, scrcpy));
}

}  // namespace
