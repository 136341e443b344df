/*
 * Checks that each command button writes its adb command template into the command box and sets
 * the hint status part, with the target and package filled in. The fixture fills the package box
 * once. Each click then starts from a command box and hint that hold sentinel text, so an
 * untouched field is visible. The target comes from the start address, the typed address or a
 * chosen serial, in rising order of precedence. Package buttons refuse an empty name with a box.
 * Targets that need quoting are checked end to end against a fake adb's recorded arguments.
 */
#include "context/log.h"
#include "host/interpreter_quote.h"
#include "host/program_launcher.h"
#include "host/text_rules.h"
#include "tests/fake_tool/scenario.h"
#include "tests/unit/app_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written into the hint part before each click, so a button that does not write the part leaves
// exactly this text for the check.
constexpr char kUntouched[] = "left as it was";

// Each button's command with "{T}" for the target and "{P}" for the package name, and
// what it leaves in status part 3 (kUntouched when it does not write it).
struct TemplateCase {
  ControlId button;
  // Compared with the command box exactly, spaces included: the MAC address row expects two spaces
  // after "shell".
  const char* command;
  // An empty string means the button writes an empty hint, as opposed to kUntouched, where it
  // leaves the part alone.
  const char* hint;
};

// Every row is clicked in this order against the same package text; only the rows holding {P}
// depend on the package box.
const TemplateCase kTemplates[] = {
    {ControlId::超级按钮_启动APK, "adb -s {T} shell am start {P}", "输入包名，启动APK"},
    {ControlId::超级按钮_关闭APK, "adb -s {T} shell am force-stop {P}", "输入包名，关闭APK"},
    {ControlId::超级按钮_卸载APP, "adb -s {T} uninstall {P}", ""},
    {ControlId::超级按钮_验证包名是否存在, "adb -s {T} shell pm list packages | find \"com.android.settings\"",
     "验证包名是否已存在，存在说明APK已安装"},
    {ControlId::超级按钮_读已安装APK信息, "adb -s {T} shell pm list packages", kUntouched},
    {ControlId::超级按钮_读应用安装列表, "adb -s {T} shell pm list packages -f", kUntouched},
    {ControlId::超级按钮_查APK安装路径, "adb -s {T} shell pm path 包名", kUntouched},
    {ControlId::超级按钮_查APK信息, "adb -s {T} shell dumpsys package com.android_sync.service", "查询系统安装APK信息"},
    {ControlId::超级按钮_设置文件权限,
     "adb -s {T} shell chmod 0644 /system/app/kwplay_cr_4.3.2.2_qirui_T1E_morvel_2020-09-08.apk", kUntouched},
    {ControlId::超级按钮_读system目录文件, "adb -s {T} shell ls -la /system/app/", ""},
    {ControlId::超级按钮_读外置存储路径, "adb -s {T} shell ls /storage/", ""},
    {ControlId::超级按钮_读存储路径, "adb -s {T} shell echo $EXTERNAL_STORAGE", kUntouched},
    {ControlId::超级按钮_读存储目录文件, "adb -s {T} shell ls -la /storage/emulated/0",
     "列出外置存储路径下的文件夹/文件名称+权限"},
    {ControlId::超级按钮_显示分区, "adb -s {T} shell df", kUntouched},
    {ControlId::超级按钮_删文件夹, "adb -s {T} shell rm -r /sdcard/123", "文件名必须一致才可以，区分大小写"},
    {ControlId::超级按钮_删除文件, "adb -s {T} shell rm /system/app/avi.apk", "文件名必须一致才可以，区分大小写"},
    {ControlId::按钮_重启设备, "adb -s {T} reboot", kUntouched},
    {ControlId::按钮_获取机器MAC地址, "adb -s {T} shell  cat /sys/class/net/wlan0/address", kUntouched},
    {ControlId::按钮_查ADB版本信息, "adb -s {T} version", kUntouched},
    {ControlId::按钮_关闭WIFI, "adb -s {T} shell svc wifi disable", "切换root权限# adb root; adb remount"},
    {ControlId::按钮_重启ADB服务, "adb start-server", kUntouched},
};

// The rows of kTemplates that contain {P}; with an empty package box they show a box and leave the
// command box alone.
const ControlId kPackageButtons[] = {ControlId::超级按钮_启动APK, ControlId::超级按钮_关闭APK,
                                     ControlId::超级按钮_卸载APP};

// The target is substituted before the package: "adb -s {T} uninstall {P}" with "emulator-5554"
// and "com.x" gives "adb -s emulator-5554 uninstall com.x".
std::string expand(const char* pattern, const std::string& target, const std::string& package) {
  return replaceAll(replaceAll(pattern, "{T}", target), "{P}", package);
}

struct Templates : ::testing::Test {
  void SetUp() override { fixture.open(); }

  // Clicks the button over a command box and a hint that hold something else.
  void click(ControlId button) {
    fixture.window.setText(ControlId::编辑框_命令, "previous");
    fixture.window.setStatusPart(kCommandHintPart, kUntouched);
    fixture.window.click(button);
  }

  void expectEveryTemplate(const std::string& target, const std::string& package) {
    fixture.window.type(ControlId::编辑框_APK包名, package);
    for (const TemplateCase& c : kTemplates) {
      click(c.button);
      const char* name = controlDef(c.button).name;
      EXPECT_EQ(fixture.window.text(ControlId::编辑框_命令), expand(c.command, target, package)) << name;
      EXPECT_EQ(fixture.window.statusPart(kCommandHintPart), c.hint) << name;
    }
    EXPECT_TRUE(fixture.window.shownBoxes().empty());
  }

  // Built on the current folder, since these tests click only template buttons and run nothing.
  AppFixture fixture{"."};
};

TEST_F(Templates, WithoutAChosenDeviceTheyAddressTheStartAddress) {
  // With no device chosen and nothing typed, the target is the start address with port 5555.
  expectEveryTemplate("192.168.3.250:5555", "com.example.app");
}

TEST_F(Templates, WithoutAChosenDeviceTheyAddressTheTypedAddress) {
  fixture.window.setText(ControlId::IP编辑框1, "10.0.0.7");
  fixture.window.type(ControlId::编辑框_端口, "5037");
  // The typed IP and port are joined as ip:port to form the target.
  expectEveryTemplate("10.0.0.7:5037", "com.example.app");
}

TEST_F(Templates, AChosenDeviceWinsOverTheTypedAddress) {
  fixture.window.type(ControlId::编辑框_端口, "5037");
  // The chosen serial replaces the typed address even though a port was typed.
  fixture.app.selectedTarget.set("emulator-5554");
  expectEveryTemplate("emulator-5554", "com.example.app");
}

TEST_F(Templates, ThePackageNameIsTakenAsTyped) {
  fixture.window.type(ControlId::编辑框_APK包名, " com.x ");
  click(ControlId::超级按钮_卸载APP);
  // No trimming: the leading space yields two spaces after "uninstall", and the trailing space
  // stays.
  EXPECT_EQ(fixture.window.text(ControlId::编辑框_命令), "adb -s 192.168.3.250:5555 uninstall  com.x ");
}

TEST_F(Templates, PackageTemplatesRefuseAnEmptyPackageName) {
  for (ControlId button : kPackageButtons) {
    // Focus is put elsewhere first, so the focus check shows the refusal moved it to the package
    // box.
    fixture.window.setFocus(ControlId::编辑框_命令);
    click(button);
    EXPECT_EQ(fixture.window.text(ControlId::编辑框_命令), "previous") << controlDef(button).name;
    EXPECT_EQ(fixture.window.statusPart(kCommandHintPart), kUntouched);
    EXPECT_EQ(fixture.window.focused(), ControlId::编辑框_APK包名);
  }
  const std::vector<MemoryWindow::ShownBox> boxes = fixture.window.shownBoxes();
  // One box for each package button, three in all, since the package box stays empty throughout.
  ASSERT_EQ(boxes.size(), 3u);
  for (const MemoryWindow::ShownBox& box : boxes) {
    EXPECT_EQ(box.text, "请输入包名，再操作");
    EXPECT_EQ(box.title, "信息：");
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
  }
}

// A target holding a space or a character the command interpreter treats specially is
// written so that the console runs it as one word: adb receives it whole and nothing
// else runs.
TEST(TemplateTargets, AHostileTargetReachesAdbAsOneWord) {
  struct Case {
    const char* port;    // typed into 编辑框_端口, with no device chosen
    const char* serial;  // chosen, when not null
  };
  const Case cases[] = {
      {"5555 & echo pwned", nullptr},
      {"5555|echo pwned", nullptr},
      {"5555;echo pwned", nullptr},
      {"5555", "emu lator"},
      {"5555", "a\"b & echo pwned"},
      {"5555", "%PATH%"},
      {"5555", "$(echo pwned)"},
      {"5555", "it's"},
      {"5555", "x^y>z"},
  };
  // One fake adb serves every case, so its call record grows by one per case that actually runs;
  // runs tracks that count.
  TestRunDir run;
  run.addTool("adb", Scenario());
  std::size_t runs = 0;
  for (const Case& c : cases) {
    AppFixture fixture(run.folderText());
    fixture.open();
    fixture.window.type(ControlId::编辑框_端口, c.port);
    if (c.serial != nullptr) fixture.app.selectedTarget.set(c.serial);
    const std::string target = c.serial != nullptr ? c.serial : std::string("192.168.3.250:") + c.port;

    fixture.window.click(ControlId::按钮_重启设备);
    // A target the interpreter quoting cannot carry gets an empty command box and one box; runs is
    // not incremented, so later counts still match.
    if (!quotableForInterpreter(target)) {
      // Refused rather than written in a form the interpreter might split.
      EXPECT_EQ(fixture.window.text(ControlId::编辑框_命令), "") << target;
      ASSERT_EQ(fixture.window.shownBoxes().size(), 1u) << target;
      continue;
    }
    EXPECT_EQ(fixture.window.text(ControlId::编辑框_命令), "adb -s " + quoteForInterpreter(target) + " reboot");
    fixture.window.click(ControlId::按钮_执行执行);
    ASSERT_TRUE(fixture.settle());

    const std::vector<FakeCall> calls = run.calls("adb");
    ASSERT_EQ(calls.size(), ++runs) << target;
    // The fake records the target as a single argument, however many spaces or special characters
    // it holds.
    EXPECT_EQ(calls.back().arguments, (std::vector<std::string>{"-s", target, "reboot"}));
    // An empty answer after "返回：" shows the fake printed nothing and no second command produced
    // output.
    EXPECT_EQ(fixture.logTexts().back(), "返回：") << target;  // the fake prints nothing, and nothing else ran
  }
}

TEST(CommandPrompt, OpensInTheRunDirectoryWithNoSpaceAfterTheSwitch) {
  // The path follows "/d" with no space, unquoted, and gets a trailing backslash; spaces,
  // parentheses and non-ASCII are kept as given.
  EXPECT_EQ(commandPromptLine("C:\\tools"), "cmd /k cd /dC:\\tools\\");
  EXPECT_EQ(commandPromptLine("C:\\Program Files (x86)\\工具"), "cmd /k cd /dC:\\Program Files (x86)\\工具\\");
}

}  // namespace
