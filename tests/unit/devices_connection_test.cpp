/*
 * Tests for connecting, disconnecting and the device state check, each run against a fake adb. A
 * test sets the fake's answers with adb.on, calls start(), works a control of the in-memory
 * window, and waits with settle() until the work ends. It then compares the log lines, status bar
 * part 1, the app's flags and the argument lists the fake recorded. ConnectRig adds a connect()
 * click on top of the shared devices rig, and StateCheckTest adds a press on the status bar.
 */
#include "devices/connection.h"
#include "tests/unit/devices_fixture.h"

#include <chrono>

namespace {

using Calls = std::vector<std::vector<std::string>>;

// One instance per table case in the Connect test, or mixed into ConnectTest below. A failed
// settle ends only connect() itself, as ASSERT_* does in any void helper.
struct ConnectRig : DevicesRig {
  void connect() {
    app->window.click(ControlId::按钮_连接设备);
    ASSERT_TRUE(app->settle());
  }
};

// adb exits with 0 after "failed to connect to ..." too (the server's answer printed as
// it came): success needs status 0, no error line, and the server's words of success.
TEST(Connect, TheStatusAndTheAnswerDecideTheOutcome) {
  // Fields left out of a case default to exit status 0 and nothing on standard error.
  struct Case {
    std::string answer;
    bool connected;
    int exitCode = 0;
    std::string errors = "";  // on standard error, before the answer
  };
  // The cases pin the rule down. Daemon start-up notes on standard error still allow success, but
  // an "error:" line does not. A leading space before "connected" fails, so the success words must
  // open the answer. Status 1 fails even with those words.
  const Case cases[] = {
      {"connected to 192.168.3.250:5555\n", true},
      {"connected to 192.168.3.250:5555\r\n", true},
      {"already connected to 192.168.3.250:5555\n", true},
      {"connected to 192.168.3.250:5555\n", true, 0,
       "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"},
      {"failed to connect to 192.168.3.250:5555\n", false},
      {"failed to connect to '192.168.3.250:5555': Connection refused\n", false},  // Debian's adb 29
      {"failed to authenticate to 192.168.3.250:5555\n", false},
      {"cannot connect to 192.168.3.250:5555: No connection could be made (10061)\n", false},
      {" connected to 192.168.3.250:5555\n", false},
      {"", false},
      {"connected to 192.168.3.250:5555\n", false, 1},
      {"", false, 1, "* failed to start daemon\nerror: cannot connect to daemon\n"},
      {"connected to 192.168.3.250:5555\n", false, 0, "error: protocol fault (couldn't read status)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors + c.answer);
    ConnectRig rig;
    rig.adb.on("connect 192.168.3.250:5555").err(c.errors).out(c.answer).exitCode(c.exitCode);
    rig.adb.on("devices").out(devicesAnswer({"192.168.3.250:5555\tdevice"}));
    rig.adb.on("*ro.product.model").out("Pixel\n");
    // The flag is first set to the opposite of the expected result, so the check below proves the
    // connect wrote it.
    rig.start().app.deviceConnected = !c.connected;
    rig.connect();

    const std::vector<std::string> log = rig.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "发送：adb connect 192.168.3.250:5555");
    EXPECT_EQ(log[1], c.connected ? "已连接到 192.168.3.250:5555" : "连接失败");
    EXPECT_EQ(rig.app->window.statusPart(1), c.connected ? "连接成功" : "连接失败");
    EXPECT_EQ(rig.app->app.deviceConnected, c.connected);
    EXPECT_TRUE(rig.app->window.isEnabled(ControlId::按钮_连接设备));
    // A success refreshes the device list, so the new device can be chosen; a network
    // entry is asked for the phone's own serial number first.
    Calls expected = {{"connect", "192.168.3.250:5555"}};
    if (c.connected)
      expected.insert(expected.end(), {{"devices"},
                                       {"-s", "192.168.3.250:5555", "shell", "getprop", "ro.serialno"},
                                       {"-s", "192.168.3.250:5555", "shell", "getprop", "ro.product.model"}});
    EXPECT_EQ(rig.argumentsOf("adb"), expected);
    EXPECT_EQ(rig.app->window.items(ControlId::组合框_设备),
              c.connected ? std::vector<std::string>{"Pixel=>192.168.3.250:5555"} : std::vector<std::string>{});
  }
}

// Makes the rig's members usable directly inside TEST_F bodies.
struct ConnectTest : ::testing::Test, ConnectRig {};

TEST_F(ConnectTest, ShowsTheProgressAndDisablesTheButtonWhileAdbAnswers) {
  // adb answers only once the test releases it: a click that waited for it would never return.
  adb.on("connect*").waitForRelease("answer").out("failed to connect to x\n");
  start();
  app->window.click(ControlId::按钮_连接设备);
  // Checked straight after the click, while the fake still waits for its release, so this is the
  // state during the run.
  EXPECT_EQ(app->window.statusPart(1), "正在验证连接.....");
  EXPECT_FALSE(app->window.isEnabled(ControlId::按钮_连接设备));
  // This second click lands on the disabled button; the final call count shows it started nothing.
  app->window.click(ControlId::按钮_连接设备);
  app->window.click(ControlId::按钮_清空日志);  // the window goes on answering
  run.release("answer");
  ASSERT_TRUE(app->settle());
  EXPECT_TRUE(app->window.isEnabled(ControlId::按钮_连接设备));
  EXPECT_EQ(app->window.statusPart(1), "连接失败");
  EXPECT_EQ(run.calls("adb").size(), 1u) << "the disabled button started no second connect";
}

// A device is chosen here, yet the expected arguments carry no "-s": connect uses only the typed
// address.
TEST_F(ConnectTest, GoesToTheTypedAddressAsOneArgumentWhateverIsChosen) {
  start();
  app->app.selectedTarget.set("emulator-5554");
  const std::string pwned = run.folderText() + kPathSeparator + "pwned.txt";
  // The last two ports hold cmd and sh syntax; they must reach adb inside one argument, and the
  // pwned file must never appear.
  const std::pair<std::string, std::string> typed[] = {
      {"10.0.0.7", "5555"},
      {"192.168.3.250", ""},
      {"192..3.", "5555"},
      {"192.168.3.250", "5555 & echo pwned>" + pwned},
      {"192.168.3.250", "$(touch " + pwned + ")"},
  };
  Calls expected;
  for (const auto& [ip, port] : typed) {
    app->window.setText(ControlId::IP编辑框1, ip);
    app->window.type(ControlId::编辑框_端口, port);
    connect();
    expected.push_back({"connect", std::string(ip).append(":").append(port)});
    EXPECT_EQ(app->window.statusPart(1), "连接失败");
    EXPECT_EQ(log().back(), "连接失败");
    EXPECT_TRUE(app->window.isEnabled(ControlId::按钮_连接设备));
  }
  EXPECT_EQ(argumentsOf("adb"), expected);
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(ConnectTest, FailsWhenAdbIsMissing) {
  start();
  // The tool is removed after start-up, so only the connect finds it missing. The log still opens
  // with the send line.
  removeTool("adb");
  connect();
  EXPECT_EQ(log(), (std::vector<std::string>{"发送：adb connect 192.168.3.250:5555", "连接失败"}));
  EXPECT_EQ(app->window.statusPart(1), "连接失败");
  EXPECT_FALSE(app->app.deviceConnected);
  EXPECT_TRUE(app->window.isEnabled(ControlId::按钮_连接设备));
}

struct DisconnectTest : DevicesTest {};

// With no chosen device, only the message box shows; there is no adb call and no log line.
TEST_F(DisconnectTest, WithoutAChosenDeviceOnlyAsksForOne) {
  start();
  app->window.click(ControlId::按钮_断开连接);
  ASSERT_TRUE(app->settle());
  const std::vector<MemoryWindow::ShownBox> boxes = app->window.shownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "请选择操作设备");
  EXPECT_EQ(boxes[0].title, "信息：");
  EXPECT_EQ(boxes[0].buttons, BoxButtons::Ok);
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(run.calls("adb").empty());
}

TEST_F(DisconnectTest, LogsTheCommandLineAndTheAnswerAndChangesNothingElse) {
  adb.on("disconnect 192.168.3.9:5555").out(utf8(u8"disconnected 192.168.3.9:5555 设备\n"));
  start();
  app->app.selectedTarget.set("192.168.3.9:5555");
  app->app.deviceConnected = true;
  app->window.setItems(ControlId::组合框_设备, {"Pixel=>192.168.3.9:5555"});
  app->window.setStatusPart(1, "连接成功");
  app->window.click(ControlId::按钮_断开连接);
  ASSERT_TRUE(app->settle());

  // Unlike connect, this log opens with "输入：" and the tool directory. The answer follows, then an
  // empty line closing it, then the verdict.
  EXPECT_EQ(log(),
            (std::vector<std::string>{"输入：" + toolDirectory() + "adb disconnect 192.168.3.9:5555",
                                      "返回：disconnected 192.168.3.9:5555 设备", "", "已断开连接 192.168.3.9:5555"}));
  EXPECT_EQ(argumentsOf("adb"), (Calls{{"disconnect", "192.168.3.9:5555"}}));
  // The chosen target, the connected flag, the device list and the status text all stay as they
  // were set before the click.
  EXPECT_EQ(app->app.selectedTarget.get(), "192.168.3.9:5555");
  EXPECT_TRUE(app->app.deviceConnected);
  EXPECT_EQ(app->window.items(ControlId::组合框_设备).size(), 1u);
  EXPECT_EQ(app->window.statusPart(1), "连接成功");
  EXPECT_TRUE(app->window.shownBoxes().empty());
}

// adb's refusal comes on standard error with status 1: it is shown, and is a failure.
TEST_F(DisconnectTest, AnErrorOnStandardErrorIsShownAndIsAFailure) {
  // The trailing "*" makes this rule answer a disconnect of any address.
  adb.on("disconnect*").err("error: no such device '1.2.3.4:5555'\n").exitCode(1);
  start();
  app->app.selectedTarget.set("1.2.3.4:5555");
  app->window.click(ControlId::按钮_断开连接);
  ASSERT_TRUE(app->settle());
  EXPECT_EQ(log(), (std::vector<std::string>{"输入：" + toolDirectory() + "adb disconnect 1.2.3.4:5555",
                                             "返回：error: no such device '1.2.3.4:5555'", "", "断开连接失败"}));
}

struct StateCheckTest : DevicesTest {
  // The log is cleared before each press, so the result holds only the lines of this one press.
  std::vector<std::string> pressAt(int x) {
    app->window.setText(ControlId::编辑框_输出, "");
    app->window.pressStatusBar(x, 5);
    EXPECT_TRUE(app->settle());
    return log();
  }
};

// The presses at x = 61 and 177 do nothing, while 62 and 176 each run get-state. At this height,
// the device state area therefore spans x 62 to 176 inclusive.
TEST_F(StateCheckTest, OnlyThePressesOnTheDeviceStateCount) {
  adb.on("get-state").out("device\n");
  start();
  EXPECT_TRUE(pressAt(61).empty());
  EXPECT_TRUE(pressAt(177).empty());
  EXPECT_TRUE(run.calls("adb").empty());
  EXPECT_EQ(pressAt(62), std::vector<std::string>{"device:设备正常连接"});
  EXPECT_EQ(pressAt(176), std::vector<std::string>{"device:设备正常连接"});
  EXPECT_EQ(argumentsOf("adb"), (Calls{{"get-state"}, {"get-state"}}));
  EXPECT_EQ(app->window.statusPart(1), "") << "the state check writes nothing into the status bar";
}

TEST(StateCheck, LogsTheVerdictOfTheAnswer) {
  constexpr char kRetry[] = "未连接设备，请重新连接";
  struct Case {
    std::string out;
    std::string err;
    std::vector<std::string> expected;
  };
  // The state word matches in any case, as "DEVICE" shows. For "Offline unknown" only the offline
  // verdict appears. An unknown word such as "recovery", or an empty answer, gives only the retry
  // line. Offline and unknown each add the retry line after their verdict.
  const Case cases[] = {
      {"device\n", "", {"device:设备正常连接"}},
      {"DEVICE\n", "", {"device:设备正常连接"}},
      {"offline\n", "", {" offline:连接出现异常，设备无响应 ", kRetry}},
      {"unknown\n", "", {"unknown:没有连接设备", kRetry}},
      {"Offline unknown\n", "", {" offline:连接出现异常，设备无响应 ", kRetry}},
      {"recovery\n", "", {kRetry}},
      {"", "error: no devices/emulators found\n", {kRetry}},
      {"", "", {kRetry}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out + c.err);
    DevicesRig rig;
    // The rule is kept by reference so output and error are added only when the case has them. An
    // error also gets exit status 1.
    FakeRule& rule = rig.adb.on("get-state");
    if (!c.out.empty()) rule.out(c.out);
    if (!c.err.empty()) rule.err(c.err).exitCode(1);
    rig.start().window.pressStatusBar(100, 0);
    ASSERT_TRUE(rig.app->settle());
    EXPECT_EQ(rig.log(), c.expected);
  }
}

TEST_F(StateCheckTest, AdbMissingOrHangingLeavesTheWindowResponsive) {
  // adb answers only once the test releases it: a press that waited for it would never return.
  adb.on("get-state").waitForRelease("answer").out("device\n");
  start();
  // The press returns before adb answers, so the log is still empty here; the verdict arrives only
  // after the release.
  app->window.pressStatusBar(100, 0);
  EXPECT_TRUE(log().empty());
  run.release("answer");
  ASSERT_TRUE(app->settle());
  EXPECT_EQ(log(), std::vector<std::string>{"device:设备正常连接"});

  removeTool("adb");
  EXPECT_EQ(pressAt(100), std::vector<std::string>{"未连接设备，请重新连接"});
}

}  // namespace
