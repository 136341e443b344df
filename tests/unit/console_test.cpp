#include "console/console.h"
#include "host/direct_start.h"
#include "host/interpreter_quote.h"
#include "host/platform.h"
#include "host/process_list.h"
#include "tests/fake_tool/scenario.h"
#include "tests/unit/app_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Waits until the condition holds, at most 20 s; false when it never did.
bool waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

constexpr char kTwoDevices[] = "List of devices attached\nemulator-5554\tdevice\nR58M123\tdevice\n\n";

// The program on the in-memory window with a fake adb in its run directory.
struct ConsoleTest : ::testing::Test {
  void SetUp() override {
    scenario.on("devices").out(kTwoDevices);
    scenario.on("shell ls").err("adb: more than one device/emulator\n").exitCode(1);
    scenario.on("shell ls /sdcard/").out(utf8(u8"中文.txt\n"));
    scenario.on("version").out("scrcpy 2.4 <https://github.com/Genymobile/scrcpy>\n" + utf8(u8"中文\n"));
    scenario.on("big").repeatOut(8 << 20, 'x');
    scenario.on("zero").rawOut(std::string("ab\0cd", 5));
    scenario.on("bad").rawOut("a\xC3(b\n");
    run.addTool("adb", scenario);
  }

  // Opens the window, leaves out its start-up lines and runs one command.
  void runCommandBox(AppFixture& fixture, const std::string& command) {
    fixture.open();
    fixture.window.setText(ControlId::编辑框_输出, "");
    fixture.window.type(ControlId::编辑框_命令, command);
    fixture.window.click(ControlId::按钮_执行执行);
    ASSERT_TRUE(fixture.settle());
  }

  // The log after start-up and one console run: the "发送：" line, the answer, extras.
  std::vector<std::string> runAndLog(const std::string& command) {
    AppFixture fixture(run.folderText());
    runCommandBox(fixture, command);
    EXPECT_TRUE(fixture.window.isEnabled(ControlId::按钮_执行执行));
    return fixture.logTexts();
  }

  std::string sent(const std::string& command) const {
    return "发送：" + interpreterToolCommand(run.folderText(), command);
  }

  TestRunDir run;
  Scenario scenario;
};

TEST_F(ConsoleTest, RunsTheTypedCommandWithoutItsLeadingSpaces) {
  const std::vector<std::string> log = runAndLog("  \xA1\xA1 adb devices");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], sent("adb devices"));
  EXPECT_EQ(log[1], "返回：List of devices attached");
  EXPECT_EQ(log[2], "emulator-5554\tdevice");
  EXPECT_EQ(log[3], "R58M123\tdevice");
  const std::vector<FakeCall> calls = run.calls("adb");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"devices"});
}

TEST_F(ConsoleTest, ConvertsAnswersOnceAndLeavesScrcpyLinesAsPrinted) {
  EXPECT_EQ(runAndLog("adb shell ls /sdcard/")[1], "返回：中文.txt");
  EXPECT_EQ(runAndLog("adb bad")[1], "返回：a?(b");

  const std::vector<std::string> scrcpy = runAndLog("adb version");
  EXPECT_EQ(scrcpy[1], "返回：scrcpy 2.4 <https://github.com/Genymobile/scrcpy>");
  EXPECT_EQ(scrcpy[2], utf8(u8"中文"));
}

TEST_F(ConsoleTest, AddsTheSerialHintWhenAdbFindsSeveralDevices) {
  const std::vector<std::string> log = runAndLog("adb shell ls");
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "返回：adb: more than one device/emulator");
  EXPECT_EQ(log[2], "") << "the answer's own line break, then the entry's";
  EXPECT_EQ(log[3], "有多台设备，需要指定设备操作，在ADB后面加上执行设备：adb -s 192.168.3.250:5555 shell");
}

TEST_F(ConsoleTest, BadInputIsLoggedAndTheButtonComesBack) {
  // An empty box and a word naming nothing: the interpreter's complaint is the answer.
  for (const char* command : {"", "nosuchtool --x"}) {
    const std::vector<std::string> log = runAndLog(command);
    ASSERT_GE(log.size(), 2u) << command;
    EXPECT_EQ(log[0], sent(command));
    EXPECT_EQ(log[1].rfind("返回：", 0), 0u) << command;
  }
  // A zero byte ends its chunk's text.
  EXPECT_EQ(runAndLog("adb zero")[1], "返回：ab");
}

TEST_F(ConsoleTest, LogsMegabytesWhole) {
  AppFixture fixture(run.folderText());
  runCommandBox(fixture, "adb big");
  const std::vector<std::string> log = fixture.logTexts();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].size(), std::string("返回：").size() + (8u << 20));
}

TEST_F(ConsoleTest, RunsFromAFolderWithSpacesAndParentheses) {
  const std::filesystem::path folder = run.folder() / "run dir (x86)";
  std::filesystem::create_directory(folder);
  for (const auto& entry : std::filesystem::directory_iterator(run.folder()))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), folder / entry.path().filename());

  AppFixture fixture(run.folderText() + (folder.string().substr(run.folder().string().size())));
  runCommandBox(fixture, "adb devices");
  EXPECT_EQ(fixture.logTexts()[1], "返回：List of devices attached");
  EXPECT_EQ(readCalls(folder, "adb").size(), 1u);
}

// What one console run leaves: the log after start-up and the fake adb's calls.
struct ConsoleTrace {
  std::vector<std::string> log;
  std::vector<std::string> calls;  // each call's arguments and raw command line, as recorded

  bool operator==(const ConsoleTrace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ConsoleTrace& trace) {
  for (const std::string& line : trace.log) out << "\n  log: " << line;
  for (const std::string& call : trace.calls) out << "\n  call: " << call;
  return out;
}

// Started directly or through the interpreter, a command leaves the same log lines and
// the program receives the same arguments (on Windows the same command line).
struct ConsoleStartTest : ::testing::Test {
  ConsoleStartTest() {
    scenario.on("*").out("ok \xE4\xB8\xAD\n").err("warn\n");
    run.addTool("adb", scenario);
  }

  ConsoleTrace runOnce(const std::string& command, bool mayStartDirectly) {
    std::filesystem::remove(run.folder() / "adb.calls");
    AppFixture fixture(run.folderText());
    fixture.open();
    fixture.window.setText(ControlId::编辑框_输出, "");
    fixture.window.type(ControlId::编辑框_命令, command);
    consoleWorker(fixture.app, fixture.app.consoleRun.begin(), mayStartDirectly);
    ConsoleTrace trace{fixture.logTexts(), {}};
    for (const FakeCall& call : run.calls("adb")) trace.calls.push_back(formatCall(call));
    return trace;
  }

  TestRunDir run;
  Scenario scenario;
};

TEST_F(ConsoleStartTest, TheSameLinesBothWaysWithHostileArguments) {
  const bool windows = std::string(kPathSeparator) == "\\";
  struct Case {
    std::string command;
    bool directOnWindows;
    bool directOnPosix;
  };
  // "淺", "癪" and "皘" end in the bytes of "\\", "^" and "|" in code page 936: one
  // character each for cmd.exe; sh reads the bytes (the "|" last, so that sh refuses
  // the whole line rather than run a pipeline whose parts answer in any order).
  const Case cases[] = {
      {"adb devices", true, true},
      {"adb  shell\tls   -l  /sdcard/", true, true},
      {"adb shell ls   ", true, true},
      {"adb push 中文 文件.txt /sdcard/下载/", true, true},
      {"adb push x 淺癪皘", true, false},
      {"adb shell echo %PATH% %VELMORA_NOT_SET%", false, true},
      {"adb shell echo 'a b' C:\\x\\ \\\\ *.txt ? a;b,c=d", true, false},
      {"adb shell echo \"a  b\" \"\"", false, false},
      {"adb shell echo a^b (x)", false, false},
      {"ADB devices", true, false},
      {"adb.exe devices", true, false},
      {"nosuchtool devices", false, false},
      {"echo devices", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(directToolCommand(run.folderText(), c.command).has_value(),
              windows ? c.directOnWindows : c.directOnPosix);
    const ConsoleTrace direct = runOnce(c.command, true);
    const ConsoleTrace interpreted = runOnce(c.command, false);
    EXPECT_EQ(direct, interpreted);
    ASSERT_GE(direct.log.size(), 2u);
    EXPECT_EQ(direct.log[0], "发送：" + interpreterToolCommand(run.folderText(), c.command));
  }
}

// A tool name no other test uses: "t", a random number and the suffix.
std::string uniqueName(const char* suffix) {
  std::string name = "t";
  name += std::to_string(std::random_device()() % 1000000);
  name += suffix;
  return name;
}

// Commands that keep running: the answer shows while it arrives, and 按钮_执行执行
// stops them. The fake runs under a name of its own, so that the process list tells
// its processes from the fakes of tests running beside this one.
struct LiveConsoleTest : ::testing::Test {
  LiveConsoleTest() : tool(uniqueName("adb")) {
    scenario.on("hang").out("first\n").sleepMs(600000).out("never\n");
    // The tool starts a child of its own, which starts one more: the whole tree ends.
    scenario.on("tree").startCopy("child").out("first\n").sleepMs(600000);
    scenario.on("child").startCopy("grandchild").sleepMs(600000);
    scenario.on("grandchild").sleepMs(600000);
    scenario.on("split").rawOut("\xE4\xB8").sleepMs(200).rawOut("\xAD\xE6").sleepMs(200).rawOut("\x96\x87\n");
    scenario.on("several").err("adb: more than o").sleepMs(200).err("ne device/emulator\n").sleepMs(200).err("more\n");
    run.addTool(tool, scenario);
    fixture.open();
    fixture.window.setText(ControlId::编辑框_输出, "");
  }

  ~LiveConsoleTest() override {
    for (int attempt = 0; attempt < 100 && processExists(listed()); ++attempt) {
      killProcess(findProcessId(listed()));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string listed() const { return tool + kProgramSuffix; }
  std::string commandLine(const std::string& arguments) const {
    return interpreterToolCommand(run.folderText(), tool + " " + arguments);
  }
  std::string log() { return fixture.window.text(ControlId::编辑框_输出); }
  bool logHolds(const std::string& text) {
    return waitUntil([&] { return log().find(text) != std::string::npos; });
  }
  void start(const std::string& arguments) {
    fixture.window.type(ControlId::编辑框_命令, tool + " " + arguments);
    fixture.window.click(ControlId::按钮_执行执行);
  }

  const std::string tool;
  TestRunDir run;
  Scenario scenario;
  AppFixture fixture{run.folderText()};
};

TEST_F(LiveConsoleTest, ShowsTheAnswerWhileItRunsAndStopsTheWholeTree) {
  start("tree");
  // The first line shows while the tool still runs; the button now stops it.
  ASSERT_TRUE(logHolds(" 返回：first"));
  ASSERT_TRUE(waitUntil([&] { return run.calls(tool).size() == 3; })) << "the tool, its child and grandchild run";
  EXPECT_TRUE(processExists(listed()));
  EXPECT_EQ(fixture.window.text(ControlId::按钮_执行执行), "停止");
  EXPECT_TRUE(fixture.window.isEnabled(ControlId::按钮_执行执行));

  fixture.window.click(ControlId::按钮_执行执行);
  ASSERT_TRUE(fixture.settle());
  EXPECT_TRUE(waitUntil([&] { return !processExists(listed()); })) << "every process of the command ended";
  EXPECT_EQ(fixture.window.text(ControlId::按钮_执行执行), "执行");
  EXPECT_TRUE(fixture.window.isEnabled(ControlId::按钮_执行执行));
  const std::vector<std::string> texts = fixture.logTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "发送：" + commandLine("tree"));
  EXPECT_EQ(texts[1], "返回：first");
  EXPECT_EQ(texts[2], "") << "a stopped answer is closed like an ended one";
  EXPECT_EQ(texts[3], "已停止：" + commandLine("tree"));
  for (const std::string& line : fixture.logLines()) EXPECT_TRUE(line.empty() || hasTimeStamp(line)) << line;
}

TEST_F(LiveConsoleTest, StopsTheWholeTreeAlsoThroughTheInterpreter) {
  fixture.window.type(ControlId::编辑框_命令, tool + " tree");
  std::shared_ptr<RunStopper> slot = fixture.app.consoleRun.begin();
  ASSERT_TRUE(startWorker([this, slot] { consoleWorker(fixture.app, slot, false); }));
  ASSERT_TRUE(waitUntil([&] { return run.calls(tool).size() == 3; }));
  fixture.window.click(ControlId::按钮_执行执行);
  ASSERT_TRUE(fixture.settle());
  EXPECT_TRUE(waitUntil([&] { return !processExists(listed()); })) << "every process of the command ended";
  EXPECT_EQ(fixture.logTexts().back(), "已停止：" + commandLine("tree"));
}

TEST_F(LiveConsoleTest, EnterNeitherStopsNorStartsASecondRun) {
  start("hang");
  fixture.window.pressEnter(ControlId::编辑框_命令);
  ASSERT_TRUE(logHolds("返回：first"));
  // The box may change while the command runs; the running command is not affected.
  fixture.window.type(ControlId::编辑框_命令, tool + " other");
  fixture.window.pressEnter(ControlId::编辑框_命令);
  EXPECT_EQ(fixture.window.text(ControlId::按钮_执行执行), "停止");
  EXPECT_EQ(run.calls(tool).size(), 1u);

  fixture.window.click(ControlId::按钮_执行执行);
  ASSERT_TRUE(fixture.settle());
  EXPECT_NE(log().find("已停止：" + commandLine("hang")), std::string::npos);
  ASSERT_EQ(run.calls(tool).size(), 1u);
  EXPECT_EQ(run.calls(tool)[0].joined(), "hang");

  fixture.window.pressEnter(ControlId::编辑框_命令);  // none runs: Enter starts one
  ASSERT_TRUE(logHolds("发送：" + commandLine("other")));
  ASSERT_TRUE(fixture.settle());
  EXPECT_EQ(run.calls(tool).size(), 2u);
}

TEST_F(LiveConsoleTest, ClosingTheWindowEndsTheCommand) {
  start("tree");
  ASSERT_TRUE(waitUntil([&] { return run.calls(tool).size() == 3; }));
  fixture.window.close();
  EXPECT_TRUE(fixture.settle());
  EXPECT_TRUE(waitUntil([&] { return !processExists(listed()); }));
}

TEST_F(LiveConsoleTest, ACharacterSplitBetweenPiecesIsShownWhole) {
  start("split");
  ASSERT_TRUE(fixture.settle());
  EXPECT_EQ(fixture.logTexts()[1], "返回：中文");
}

TEST_F(LiveConsoleTest, TheSerialHintFollowsTheWholeAnswer) {
  start("several");
  ASSERT_TRUE(fixture.settle());
  const std::vector<std::string> texts = fixture.logTexts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[1], "返回：adb: more than one device/emulator");
  EXPECT_EQ(texts[2], "more");
  EXPECT_EQ(texts[3], "");
  EXPECT_EQ(texts[4].rfind("有多台设备", 0), 0u);
}

}  // namespace
