#include "files/system_unlock.h"
#include "tests/unit/files_fixture.h"

#include <algorithm>

namespace {

using Calls = std::vector<std::vector<std::string>>;

TEST(RemountVerdict, SuccessOnlyWhenTheAnswerSaysSoAndAsksForNoReboot) {
  const std::pair<std::string, std::string> cases[] = {
      {"Remount succeeded\n", "解锁system目录成功"},
      {"remount succeeded\r\n", "解锁system目录成功"},
      {"Using overlayfs for /system\nNow reboot your device for settings to take effect\n",
       "解锁system目录需重启设备后生效：请重启设备后再次解锁"},
      {"dm_verity is enabled on the system partition.\nUse \"adb disable-verity\" to disable verity.\n"
       "If you do not, remount may succeed, however, you will still not be able to write to these volumes.\n"
       "remount succeeded\n",
       "解锁system目录未生效：请先执行 adb disable-verity 并重启设备"},
      {"Remount failed\n", "解锁system目录失败：Remount failed"},
      {"Not running as root. Try \"adb root\" first.\n",
       "解锁system目录失败：Not running as root. Try \"adb root\" first."},
      {"error: closed\n", "解锁system目录失败：error: closed"},
      {"", "解锁system目录失败："},
  };
  for (const auto& [answer, verdict] : cases) EXPECT_EQ(remountVerdict(answer), verdict) << answer;
}

struct UnlockTest : FilesTest {
  Calls calls() const { return utf8Calls(); }
};

TEST_F(UnlockTest, RootThenWaitsForTheDeviceThenRemounts) {
  adb.on("-s SER root").out("restarting adbd as root\n");
  adb.on("-s SER get-state").out("device\n");
  adb.on("-s SER remount").err("Remount succeeded\n");
  AppFixture& app = startWithDevice();
  app.window.click(ControlId::超级按钮_解锁系统分区);
  ASSERT_TRUE(app.settle());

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
  log.erase(std::remove(log.begin(), log.end(), std::string()), log.end());
  EXPECT_EQ(log, expected);
}

TEST_F(UnlockTest, AlreadyRootOrRefusedSendsNoRemount) {
  struct Case {
    const char* answer;
    std::vector<std::string> extra;
  };
  for (const Case& c : {Case{"adbd is already running as root\n", {"adbd已作为root用户运行"}},
                        Case{"adbd cannot run as root in production builds\n", {}}}) {
    FilesRig rig;
    rig.adb.on("*root").out(c.answer);
    AppFixture& app = rig.startWithDevice();
    app.window.click(ControlId::超级按钮_解锁系统分区);
    std::vector<std::string> log = rig.log();
    log.erase(std::remove(log.begin(), log.end(), std::string()), log.end());
    ASSERT_EQ(log.size(), 2 + c.extra.size()) << c.answer;
    EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()), c.extra);
    EXPECT_EQ(rig.utf8Calls(), (Calls{{"-s", kSerial, "root"}}));
  }
}

TEST_F(UnlockTest, WithoutAChosenDeviceAddressesTheWifiBoxes) {
  AppFixture& app = start();
  app.window.click(ControlId::超级按钮_解锁系统分区);
  EXPECT_EQ(calls(), (Calls{{"-s", "192.168.3.250:5555", "root"}}));
}

TEST_F(UnlockTest, ADeviceThatDoesNotComeBackStillGetsTheRemountAndItsVerdict) {
  adb.on("*root").out("restarting adbd as root\n");
  adb.on("*get-state").err("error: device offline\n").exitCode(1);
  adb.on("*remount").err("error: device offline\n").exitCode(1);
  AppFixture& app = startWithDevice();
  unlockSystemPartition(app.app, 1000);
  const std::vector<std::string> log = this->log();
  EXPECT_NE(std::find(log.begin(), log.end(), "等待设备超时，仍尝试解锁"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "解锁system目录失败：error: device offline"), log.end());
  EXPECT_EQ(calls().back(), (std::vector<std::string>{"-s", kSerial, "remount"}));
}

}  // namespace
