/*
 * Checks the system-partition unlock on two levels. Two pure functions turn adb's exit status and
 * answer text into a verdict: remountVerdict gives the log message for remount, and rootOutcome
 * classifies the answer to root. Through the window and a fake adb, the button runs root, then a
 * get-state wait for the device, then remount, and logs each command, each answer and the verdict.
 * Remount is skipped whenever root is refused, fails, or finds adbd already root. If the device
 * does not return in time, remount is still sent.
 */
#include "files/system_unlock.h"
#include "tests/unit/files_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using Calls = std::vector<std::vector<std::string>>;

// adb remount's answers: Android 9 and older from adbd's own service (adb exits with
// 0 whatever it printed), Android 10 and later from the device's remount command
// through the shell (its status is adb's).
TEST(RemountVerdict, SuccessOnlyWithStatusZeroNoErrorAndNoRebootAsked) {
  // Expected texts for full success, for a reboot request, for active verity, and the suffix added
  // to failures that mean the device cannot be unlocked.
  constexpr char kDone[] = "解锁system目录成功";
  constexpr char kReboot[] = "解锁system目录需重启设备后生效：请重启设备后再次解锁";
  constexpr char kVerity[] = "解锁system目录未生效：请先执行 adb disable-verity 并重启设备";
  constexpr char kNotHere[] = "（此设备不允许解锁：需要userdebug版本并已解锁bootloader）";
  struct Case {
    int exitCode;
    std::string answer;
    std::string verdict;
  };
  // Success needs status 0, a "succeeded" line, no error line and no reboot request. A reboot
  // request or a verity warning each gets its own text even with status 0. A non-zero status fails
  // whatever the words say. A failure quotes the whole answer with its inner line breaks, trimmed
  // at the end. The userdebug, bootloader and remount-not-found answers also get kNotHere.
  const Case cases[] = {
      // Android 14 and later.
      {0, "Remounted /system as RW\nRemount succeeded\n", kDone},
      {0, "Remounted /system as RW\r\nRemount succeeded\r\n", kDone},
      {0, "AVB verification is disabled, disabling verity state may have no effect\nRemount succeeded\n", kDone},
      {0,
       "Using overlayfs for /system\nVerity disabled; overlayfs enabled.\nNow reboot your device for settings to "
       "take effect\n",
       kReboot},
      {1, "Remount failed\n", "解锁system目录失败：Remount failed"},
      {1, "Not running as root. Try \"adb root\" first.\n",
       "解锁system目录失败：Not running as root. Try \"adb root\" first."},
      {1, "Device must be userdebug build\n",
       std::string("解锁system目录失败：Device must be userdebug build") + kNotHere},
      {1, "Device must be bootloader unlocked\n",
       std::string("解锁system目录失败：Device must be bootloader unlocked") + kNotHere},
      {127, "/system/bin/sh: remount: inaccessible or not found\n",
       std::string("解锁system目录失败：/system/bin/sh: remount: inaccessible or not found") + kNotHere},
      // Android 10 adbd.
      {0, "remount succeeded\n", kDone},
      {0, "Not running as root. Try \"adb root\" first.\nremount failed\n",
       "解锁system目录失败：Not running as root. Try \"adb root\" first.\nremount failed"},
      {0, "/system/bin/remount exited with status 7\nremount failed\n",
       "解锁system目录失败：/system/bin/remount exited with status 7\nremount failed"},
      // Android 9 and older: the failure is in the words alone, status 0.
      {0,
       "dm_verity is enabled on the system partition.\nUse \"adb disable-verity\" to disable verity.\n"
       "If you do not, remount may succeed, however, you will still not be able to write to these volumes.\n"
       "remount succeeded\n",
       kVerity},
      {0, "remount of the /system mount failed: Read-only file system.\nremount failed\n",
       "解锁system目录失败：remount of the /system mount failed: Read-only file system.\nremount failed"},
      // The words of success with a failing status, or after an error line.
      {1, "Remount succeeded\n", "解锁system目录失败：Remount succeeded"},
      {0, "error: closed\nremount succeeded\n", "解锁system目录失败：error: closed\nremount succeeded"},
      {1, "error: closed\n", "解锁system目录失败：error: closed"},
      {1, "adb.exe: device offline\r\n", "解锁system目录失败：adb.exe: device offline"},
      {0, "", "解锁system目录失败："},
      {-1, "", "解锁system目录失败："},
  };
  // Called with status and text directly, so no fake adb or window is involved.
  for (const Case& c : cases) EXPECT_EQ(remountVerdict(c.exitCode, c.answer), c.verdict) << c.answer;
}

// adb root's answers come from adbd, copied to standard output; adb exits with 0 after
// a refusal and waits for the device after "restarting", failing when it stays away.
TEST(RootOutcome, StatusAndWordsTogether) {
  struct Case {
    int exitCode;
    std::string answer;
    RootOutcome outcome;
  };
  // Restarting needs status 0 and no later error line, with any line ending. "already running" and
  // "production builds" are recognised with status 0. Any non-zero status, any other text, and an
  // empty answer are Failed.
  const Case cases[] = {
      {0, "restarting adbd as root\n", RootOutcome::Restarting},
      {0, "restarting adbd as root\r\n", RootOutcome::Restarting},
      {0, "restarting adbd as root\r\r\n", RootOutcome::Restarting},
      {0, "adbd is already running as root\n", RootOutcome::AlreadyRoot},
      {0, "adbd cannot run as root in production builds\n", RootOutcome::ProductionBuild},
      {0, "adbd cannot run as root in production builds\r\n", RootOutcome::ProductionBuild},
      {1, "restarting adbd as root\ntimeout expired while waiting for device\n", RootOutcome::Failed},
      {1, "adb: unable to connect for root: closed\n", RootOutcome::Failed},
      {1, "adb.exe: unable to connect for root: device offline\r\n", RootOutcome::Failed},
      {1, "error: device '192.168.3.250:5555' not found\n", RootOutcome::Failed},
      {0, "restarting adbd as root\nerror: closed\n", RootOutcome::Failed},
      {0, "adbd not running as root\n", RootOutcome::Failed},
      {0, "", RootOutcome::Failed},
      {-1, "", RootOutcome::Failed},
  };
  for (const Case& c : cases) EXPECT_EQ(rootOutcome(c.exitCode, c.answer), c.outcome) << c.answer;
}

struct UnlockTest : FilesTest {
  // A short name for the calls the rig recorded, compared as vectors of strings.
  Calls calls() const { return utf8Calls(); }
};

TEST_F(UnlockTest, RootThenWaitsForTheDeviceThenRemounts) {
  // The rules spell the serial as "SER", as the expected log lines below show.
  adb.on("-s SER root").out("restarting adbd as root\n");
  adb.on("-s SER get-state").out("device\n");
  // remount answers on standard error, as newer devices do, and the verdict must still find it.
  adb.on("-s SER remount").err("Remount succeeded\n");
  AppFixture& app = startWithDevice();
  app.window.click(ControlId::超级按钮_解锁系统分区);
  ASSERT_TRUE(app.settle());

  // The order is fixed: root, then get-state to wait for the restarted adbd, then remount.
  EXPECT_EQ(calls(), (Calls{{"-s", kSerial, "root"}, {"-s", kSerial, "get-state"}, {"-s", kSerial, "remount"}}));
  const std::vector<std::string> expected = {
      "发送：" + toolDirectory() + "adb -s SER root",
      "返回：restarting adbd as root",
      "root申请成功，解锁system目录",
      "等待设备重新连接（最多15秒）...",
      "发送：" + toolDirectory() + "adb -s SER remount",
      "返回：Remount succeeded",
      "解锁system目录成功",
  };
  std::vector<std::string> log = this->log();
  // Empty lines from answers' final line breaks are removed before comparing with the expected
  // sequence.
  log.erase(std::remove(log.begin(), log.end(), std::string()), log.end());
  EXPECT_EQ(log, expected);
}

TEST_F(UnlockTest, AlreadyRootOrRefusedSendsNoRemount) {
  struct Case {
    const char* answer;
    int exitCode;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {"adbd is already running as root\n", 0, {"adbd已作为root用户运行"}},
      // adb exits with 0 here: the words alone tell the refusal.
      {"adbd cannot run as root in production builds\n", 0, {kProductionBuildExplained}},
      {"restarting adbd as root\ntimeout expired while waiting for device\n",
       1,
       {"root申请失败：timeout expired while waiting for device"}},
      {"adb.exe: unable to connect for root: device offline\n",
       1,
       {"root申请失败：adb.exe: unable to connect for root: device offline"}},
      {"", 1, {"root申请失败：adb 没有返回结果"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    FilesRig rig;
    // "*root" matches the root call whatever serial precedes it.
    rig.adb.on("*root").out(c.answer).exitCode(c.exitCode);
    AppFixture& app = rig.startWithDevice();
    app.window.click(ControlId::超级按钮_解锁系统分区);
    std::vector<std::string> log = rig.log();
    log.erase(std::remove(log.begin(), log.end(), std::string()), log.end());
    // The answer's own lines, then the verdict.
    const std::size_t answerLines = std::max<std::size_t>(1, std::count(c.answer, c.answer + strlen(c.answer), '\n'));
    ASSERT_EQ(log.size(), 1 + answerLines + c.extra.size()) << c.answer;
    // The last lines of the log must be exactly this case's verdict lines.
    EXPECT_EQ(std::vector<std::string>(log.end() - c.extra.size(), log.end()), c.extra);
    // Only root was called: no get-state wait and no remount after any of these answers.
    EXPECT_EQ(rig.utf8Calls(), (Calls{{"-s", kSerial, "root"}}));
  }
}

// Android 10 and later: the device's remount writes on standard error and its status
// is adb's; a "succeeded" that the status contradicts is a failure.
TEST_F(UnlockTest, TheRemountVerdictTakesAdbsStatus) {
  adb.on("-s SER root").out("restarting adbd as root\n");
  adb.on("-s SER get-state").out("device\n");
  // Standard output says remounted, standard error says succeeded, yet adb exits with 1, so the
  // status must win.
  adb.on("-s SER remount").out("Remounted /system as RW\n").err("Remount succeeded\n").exitCode(1);
  AppFixture& app = startWithDevice();
  app.window.click(ControlId::超级按钮_解锁系统分区);
  ASSERT_TRUE(app.settle());
  const std::vector<std::string> log = this->log();
  // The failure line quotes the standard-output text, and no success line appears anywhere.
  EXPECT_NE(std::find(log.begin(), log.end(), "解锁system目录失败：Remounted /system as RW"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "解锁system目录成功"), log.end());
}

TEST_F(UnlockTest, WithoutAChosenDeviceAddressesTheWifiBoxes) {
  // No device is chosen, so root goes to the address in the Wi-Fi boxes.
  AppFixture& app = start();
  app.window.click(ControlId::超级按钮_解锁系统分区);
  EXPECT_EQ(calls(), (Calls{{"-s", "192.168.3.250:5555", "root"}}));
}

TEST_F(UnlockTest, ADeviceThatDoesNotComeBackStillGetsTheRemountAndItsVerdict) {
  adb.on("*root").out("restarting adbd as root\n");
  // get-state keeps failing, so the wait runs out. Remount fails the same way.
  adb.on("*get-state").err("error: device offline\n").exitCode(1);
  adb.on("*remount").err("error: device offline\n").exitCode(1);
  AppFixture& app = startWithDevice();
  // Calls the unlock directly with its second argument, so the wait's timeout can be checked
  // without the window.
  unlockSystemPartition(app.app, 1000);
  const std::vector<std::string> log = this->log();
  // The timeout line is logged, then remount's failure with adb's own words.
  EXPECT_NE(std::find(log.begin(), log.end(), "等待设备超时，仍尝试解锁"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "解锁system目录失败：error: device offline"), log.end());
  // Remount is still the last call after the wait gives up.
  EXPECT_EQ(calls().back(), (std::vector<std::string>{"-s", kSerial, "remount"}));
}

}  // namespace
