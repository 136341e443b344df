// Wireless pairing: the form, the checks before anything runs, `adb pair` run directly,
// and adb's own answers (client/adb_wifi.cpp: success, wrong code, unreachable).

#include "devices/pairing.h"
#include "tests/unit/devices_fixture.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// The message shown after a successful pairing. The tests compare both the last log line and the
// box with it.
constexpr char kPairedHint[] =
    "配对成功。连接端口不是配对端口：请查看手机“无线调试”页面上显示的IP地址和端口，把该端口填入端口框，再点击“连接设备"
    "”";

TEST(Pairing, AddressAndCodeChecks) {
  EXPECT_EQ(pairingAddress("192.168.1.7:37891"), "192.168.1.7:37891");
  // Spaces around the address are trimmed; ports from 1 to 65535 pass.
  EXPECT_EQ(pairingAddress("  10.0.0.255:1 "), "10.0.0.255:1");
  EXPECT_EQ(pairingAddress("1.2.3.4:65535"), "1.2.3.4:65535");
  // Refused: a missing part, an octet over 255, three or five octets, port 0 or over 65535, a
  // name, and any space or other character inside.
  for (const char* bad : {"", "192.168.1.7", "192.168.1.7:", ":5555", "192.168.1.300:5555", "192.168.1:5555",
                          "1.2.3.4.5:5555", "1.2.3.4:0", "1.2.3.4:65536", "1.2.3.4:123456", "phone:5555",
                          "1.2.3.4:37891&calc", "1.2.3.4 :5555", "1.2.3.-4:5555", "1.2.3.4:5 5", "a b.c.d:1"}) {
    EXPECT_EQ(pairingAddress(bad), std::nullopt) << bad;
  }
  EXPECT_TRUE(isPairingCode("123456"));
  EXPECT_TRUE(isPairingCode("012345"));
  // A code is exactly six ASCII digits. A leading zero passes; fullwidth digits and a trailing
  // newline do not.
  const std::string badCodes[] = {"",       "12345",  "1234567", "12a456",
                                  "12 456", "-12345", "12345\n", utf8(u8"１２３４５６")};
  for (const std::string& bad : badCodes) EXPECT_FALSE(isPairingCode(bad)) << bad;
}

// adb exits with 0 after a failed pairing too (the server's answer is printed as it
// came), so the words decide; a status other than 0 or an error line is never a pairing.
TEST(Pairing, AdbsStatusAndAnswersTellTheOutcome) {
  struct Case {
    int exitCode;
    std::string answer;
    PairingOutcome outcome;
  };
  // Wrong password maps to WrongCode, and Unable to start pairing client maps to Unreachable.
  // Other Failed lines are Failed, even one holding the success words. The success line passes
  // after server start lines, and with \r\n.
  const Case cases[] = {
      {0, "Successfully paired to 192.168.1.7:37891 [guid=adb-R58M123-AbCdEf]\n", PairingOutcome::Paired},
      {0, "Successfully paired to 192.168.1.7:37891 [guid=adb-R58M123-AbCdEf]\r\n", PairingOutcome::Paired},
      {0,
       "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
       "Successfully paired to 192.168.1.7:37891 [guid=adb-R58M123-AbCdEf]\n",
       PairingOutcome::Paired},
      {0, "Failed: Wrong password or connection was dropped.\n", PairingOutcome::WrongCode},
      {0, "Failed: Unable to start pairing client.\n", PairingOutcome::Unreachable},
      {0, "Failed: Successfully paired but server returned unknown response=\n", PairingOutcome::Failed},
      {0, "Failed to parse address for pairing: bad\n", PairingOutcome::Failed},
      {1, "adb: unknown command pair\n", PairingOutcome::Failed},
      {1, "adb.exe: unknown command pair\r\n", PairingOutcome::Failed},
      {1, "error: protocol fault (couldn't read status): connection reset\n", PairingOutcome::Failed},
      {0, "", PairingOutcome::Failed},
      // The words of success with a failing status, or followed by an error line.
      {1, "Successfully paired to 192.168.1.7:37891 [guid=adb-R58M123-AbCdEf]\n", PairingOutcome::Failed},
      {0, "Successfully paired to 192.168.1.7:37891 [guid=x]\nerror: closed\n", PairingOutcome::Failed},
      {-1, "", PairingOutcome::Failed},
  };
  for (const Case& c : cases) EXPECT_EQ(pairingOutcome(c.exitCode, c.answer), c.outcome) << c.answer;
}

struct PairingTest : ::testing::Test, DevicesRig {
  // std::nullopt answers the form as cancelled. pair then clicks the button and waits for settle.
  void pair(std::optional<std::vector<std::string>> typed) {
    app->window.answerNextForm(std::move(typed));
    app->window.click(ControlId::按钮_配对);
    ASSERT_TRUE(app->settle());
  }
};

TEST_F(PairingTest, TheFormAsksForTheAddressAndTheCode) {
  start();
  app->window.setText(ControlId::IP编辑框1, "192.168.1.7");
  pair(std::nullopt);  // cancelled: nothing runs
  const std::vector<MemoryWindow::ShownForm> forms = app->window.shownForms();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].title, "无线配对");
  ASSERT_EQ(forms[0].fields.size(), 2u);
  EXPECT_EQ(forms[0].fields[0].label, "配对地址（IP:端口）");
  // The address field starts with the IP box's text and a colon.
  EXPECT_EQ(forms[0].fields[0].initial, "192.168.1.7:");
  EXPECT_EQ(forms[0].fields[1].label, "配对码（六位数字）");
  EXPECT_EQ(forms[0].fields[1].initial, "");
  EXPECT_TRUE(run.calls("adb").empty());
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(app->window.shownBoxes().empty());
}

TEST_F(PairingTest, EachAnswerIsLoggedAndToldPlainly) {
  struct Case {
    std::string answer;
    std::string verdict;
    std::string ipBox;  // after the pairing
  };
  const Case cases[] = {
      {"Successfully paired to 192.168.1.7:37891 [guid=adb-R58M123-AbCdEf]\n", kPairedHint, "192.168.1.7"},
      {"Failed: Wrong password or connection was dropped.\n", "配对失败：配对码错误，或连接被中断", "192.168.3.250"},
      {"Failed: Unable to start pairing client.\n",
       "配对失败：无法连接到配对地址，请确认手机上的配对对话框仍然打开，且电脑和手机处于同一网络", "192.168.3.250"},
      {"", "配对失败：adb没有完成配对（需要支持配对的adb版本），请查看返回内容", "192.168.3.250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    DevicesRig rig;
    // Only a pair call with exactly this address and code gets the case's answer.
    rig.adb.on("pair 192.168.1.7:37891 012345").out(c.answer);
    AppFixture& fixture = rig.start();
    fixture.window.answerNextForm(std::vector<std::string>{"192.168.1.7:37891", "012345"});
    fixture.window.click(ControlId::按钮_配对);
    ASSERT_TRUE(fixture.settle());

    EXPECT_EQ(rig.argumentsOf("adb"), (Calls{{"pair", "192.168.1.7:37891", "012345"}}));
    const std::vector<std::string> log = rig.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "发送：adb pair 192.168.1.7:37891 012345");
    // The second log entry is the answer's first line with its prefix; for an empty answer, the
    // prefix alone.
    EXPECT_EQ(log[1], "返回：" + c.answer.substr(0, c.answer.find('\n')));
    EXPECT_EQ(log.back(), c.verdict);
    // A line naming the paired address is logged once, and only on success.
    EXPECT_EQ(std::count(log.begin(), log.end(), "配对成功：192.168.1.7:37891"), c.verdict == kPairedHint ? 1 : 0);
    ASSERT_EQ(fixture.window.shownBoxes().size(), 1u);
    EXPECT_EQ(fixture.window.shownBoxes()[0].text, c.verdict);
    EXPECT_EQ(fixture.window.text(ControlId::IP编辑框1), c.ipBox);
    // The button is enabled again after each outcome.
    EXPECT_TRUE(fixture.window.isEnabled(ControlId::按钮_配对));
  }
}

// A wrong address or code is refused before anything runs, whatever it holds.
TEST_F(PairingTest, RefusesAWrongAddressOrCodeBeforeAnythingRuns) {
  // The code is refused when it is too short, too long, or holds &. The address is refused when it
  // lacks a port or carries &calc after it.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"192.168.1.7:37891", "12345"}, "配对码无效：配对码是手机上显示的六位数字"},
      {{"192.168.1.7:37891", "1234567"}, "配对码无效：配对码是手机上显示的六位数字"},
      {{"192.168.1.7:37891", "12345&"}, "配对码无效：配对码是手机上显示的六位数字"},
      {{"192.168.1.7", "123456"},
       "配对地址无效：请填写手机“无线调试 → 使用配对码配对设备”中显示的IP地址和端口，例如 192.168.1.7:37891"},
      {{"192.168.1.7:37891&calc", "123456"},
       "配对地址无效：请填写手机“无线调试 → 使用配对码配对设备”中显示的IP地址和端口，例如 192.168.1.7:37891"},
  };
  for (const auto& [typed, refusal] : cases) {
    SCOPED_TRACE(typed[0] + " " + typed[1]);
    DevicesRig rig;
    // adb would answer success to any call, so an empty call list shows that the check came first.
    rig.adb.on("*").out("Successfully paired to x [guid=y]\n");
    AppFixture& fixture = rig.start();
    fixture.window.answerNextForm(typed);
    fixture.window.click(ControlId::按钮_配对);
    ASSERT_TRUE(fixture.settle());
    EXPECT_TRUE(rig.run.calls("adb").empty());
    EXPECT_TRUE(rig.log().empty());
    ASSERT_EQ(fixture.window.shownBoxes().size(), 1u);
    EXPECT_EQ(fixture.window.shownBoxes()[0].text, refusal);
  }
}

}  // namespace
