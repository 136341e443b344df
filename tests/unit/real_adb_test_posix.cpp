// The program's features against Debian's real adb client and server, with phones
// emulated over TCP (real_adb_rig.h): what the user reads in the log and the lists,
// and what the device received.

#include "files/device_write.h"
#include "files/system_unlock.h"
#include "host/command_line.h"
#include "host/interpreter_quote.h"
#include "tests/unit/real_adb_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Long enough for a slow machine under a sanitizer: nothing here is timed, only bounded.
constexpr int kSettleMs = 60000;

struct RealAdbTest : ::testing::Test, RealAdbRig {
  void SetUp() override {
    const std::string missing = realAdbMissing();
    if (!missing.empty()) GTEST_SKIP() << "no real adb test here: " << missing;
    ASSERT_TRUE(server.ready()) << "Debian's adb server did not start\n" << server.log();
  }

  void click(ControlId button) {
    app->window.click(button);
    ASSERT_TRUE(app->settle(kSettleMs));
  }

  // The log lines that hold text (an answer's own final line break leaves an empty one).
  Lines textLines() {
    Lines lines = log();
    std::erase(lines, std::string());
    return lines;
  }
  bool logHas(const std::string& line) {
    const Lines lines = log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::string lastLine() {
    const Lines lines = textLines();
    return lines.empty() ? std::string() : lines.back();
  }

  Lines entries() { return app->window.items(ControlId::组合框_设备); }
  // The entries in sorted order: adb lists its devices in an order of its own.
  Lines sortedEntries() {
    Lines shown = entries();
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  Rows rows(ControlId list, int columns) {
    Rows rows;
    for (int row = 0; row < app->window.rowCount(list); ++row) {
      rows.emplace_back();
      for (int column = 0; column < columns; ++column) rows.back().push_back(app->window.cell(list, row, column));
    }
    return rows;
  }

  // The shell commands the device ran, in order.
  static Lines shellCommands(const EmulatedDevice& device) {
    Lines commands;
    for (const DeviceRecord& record : device.received("shell")) commands.push_back(record.at(2));
    return commands;
  }

  std::string localFolder() const {
    const fs::path folder = run.folder() / "computer";
    fs::create_directories(folder);
    return folder.string() + "/";
  }

  std::string toolDirectory() const { return run.folderText() + "/"; }

  void writeThroughTheUnlock(const std::string& features);
};

// The WiFi connect of the address boxes, the device list with each phone's model,
// and the disconnect of the chosen device, each as the real adb answers.
TEST_F(RealAdbTest, ConnectsListsTheModelsAndDisconnects) {
  EmulatedDevice* typed = addDevice({.model = "Pixel 7", .serialno = "EMU-A"}, false);
  EmulatedDevice* attached = addDevice({.model = "SM-G991B", .serialno = "EMU-B"});
  ASSERT_TRUE(typed && attached);
  AppFixture& app = start();
  app.window.setText(ControlId::IP编辑框1, "127.0.0.1");
  app.window.setText(ControlId::编辑框_端口, std::to_string(typed->port()));
  click(ControlId::按钮_连接设备);

  Lines lines = textLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "发送：adb connect " + typed->serial());
  EXPECT_EQ(lines[1], "已连接到 " + typed->serial());
  EXPECT_EQ(app.window.statusPart(1), "连接成功");
  EXPECT_EQ(stateOf(typed->serial()), "device");
  // The refresh after the connect lists both phones by their models.
  const Lines expected = {"Pixel 7=>" + typed->serial(), "SM-G991B=>" + attached->serial()};
  ASSERT_TRUE(waitFor([&] { return sortedEntries() == expected; })) << ::testing::PrintToString(entries());
  EXPECT_EQ(shellCommands(*typed), (Lines{"getprop ro.serialno", "getprop ro.product.model"}));

  // The chosen phone is dropped; the other stays.
  const Lines shown = entries();
  const int index = static_cast<int>(std::find(shown.begin(), shown.end(), expected[0]) - shown.begin());
  app.window.choose(ControlId::组合框_设备, index);
  ASSERT_EQ(app.app.selectedTarget.get(), typed->serial());
  app.window.setText(ControlId::编辑框_输出, "");
  click(ControlId::按钮_断开连接);
  EXPECT_EQ(textLines(), (Lines{"输入：" + toolDirectory() + "adb disconnect " + typed->serial(),
                                "返回：disconnected " + typed->serial(), "已断开连接 " + typed->serial()}));
  EXPECT_EQ(stateOf(typed->serial()), "");
  EXPECT_EQ(stateOf(attached->serial()), "device");

  // A second disconnect of the same address: adb's error, and the failure.
  app.window.setText(ControlId::编辑框_输出, "");
  click(ControlId::按钮_断开连接);
  EXPECT_EQ(lastLine(), "断开连接失败");

  // An address where nothing answers.
  const int nothing = typed->port();
  typed->command("leave");
  app.window.setText(ControlId::编辑框_输出, "");
  app.window.setText(ControlId::编辑框_端口, std::to_string(nothing));
  click(ControlId::按钮_连接设备);
  EXPECT_EQ(lastLine(), "连接失败");
  EXPECT_EQ(app.window.statusPart(1), "连接失败");
}

// The list follows adb's tracking: a phone connected later appears (adb reports it
// "offline" during the handshake, then "device"), one disconnected leaves, one that
// comes back appears again, without any click.
TEST_F(RealAdbTest, TrackingFollowsAPhoneThatComesLeavesAndComesBack) {
  EmulatedDevice* first = addDevice({.model = "First", .serialno = "EMU-1"});
  ASSERT_TRUE(first);
  AppFixture& app = start();
  app.mainWindow.followDevices();
  ASSERT_TRUE(waitFor([&] { return entries() == Lines{"First=>" + first->serial()}; }))
      << ::testing::PrintToString(entries());
  EXPECT_EQ(log(), Lines{}) << "the first report is not logged";

  EmulatedDevice* second = addDevice({.model = "Second", .serialno = "EMU-2"});
  ASSERT_TRUE(second);
  const std::string serial = second->serial();
  const Lines both = {"First=>" + first->serial(), "Second=>" + serial};
  ASSERT_TRUE(waitFor([&] { return sortedEntries() == both; })) << ::testing::PrintToString(entries());
  ASSERT_TRUE(waitFor([&] { return !log().empty() && log().back() == "设备状态：" + serial + " device"; }))
      << ::testing::PrintToString(log());
  // Its arrival, "offline" when the tracker read the handshake's report on its own.
  EXPECT_EQ(log().front().rfind("设备接入：" + serial + " ", 0), 0u) << log().front();

  // Unplugged: adb keeps a network device whose connection broke as "offline" (and
  // its tracking does not report that) until it is disconnected.
  ASSERT_TRUE(second->command("leave"));
  ASSERT_TRUE(waitFor([&] { return stateOf(serial) == "offline"; })) << server.adb("devices").output;
  ASSERT_EQ(server.adb("disconnect " + serial).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return logHas("设备移除：" + serial); })) << ::testing::PrintToString(log());
  EXPECT_TRUE(waitFor([&] { return entries() == Lines{"First=>" + first->serial()}; }))
      << ::testing::PrintToString(entries());

  ASSERT_TRUE(second->command("return"));
  app.window.setText(ControlId::编辑框_输出, "");
  ASSERT_EQ(server.adb("connect " + serial).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return sortedEntries() == both; })) << ::testing::PrintToString(entries());
  EXPECT_TRUE(waitFor([&] { return logHas("设备状态：" + serial + " device"); })) << ::testing::PrintToString(log());
}

// A typed command runs through the interpreter; the real adb's answer, and its error
// lines, reach the log.
TEST_F(RealAdbTest, TheConsoleShowsTheDevicesAnswer) {
  EmulatedDevice* device = addDevice();
  ASSERT_TRUE(device);
  device->putFile("/sdcard/a.txt", "A");
  fs::create_directories(device->storage() / "sdcard" / "Download");
  AppFixture& app = start();

  const std::string listing = "adb -s " + device->serial() + " shell ls /sdcard/";
  app.window.type(ControlId::编辑框_命令, listing);
  click(ControlId::按钮_执行执行);
  EXPECT_EQ(textLines(),
            (Lines{"发送：" + interpreterToolCommand(run.folderText(), listing), "返回：Download", "a.txt"}));

  app.window.setText(ControlId::编辑框_输出, "");
  const std::string missing = "adb -s " + device->serial() + " shell ls /sdcard/nothing";
  app.window.setText(ControlId::编辑框_命令, missing);
  click(ControlId::按钮_执行执行);
  const Lines lines = textLines();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[1].rfind("返回：ls: ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("/sdcard/nothing"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("No such file or directory"), std::string::npos) << lines[1];
  EXPECT_EQ(shellCommands(*device), (Lines{"ls /sdcard/", "ls /sdcard/nothing"}));
}

// The report asks the chosen phone fourteen questions and writes each answer.
TEST_F(RealAdbTest, TheDeviceReportWritesTheDevicesAnswers) {
  EmulatedDevice* device = addDevice({.model = "Report Phone"});
  ASSERT_TRUE(device);
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());
  click(ControlId::按钮_获取设备信息);

  const std::string pane = app.window.text(ControlId::编辑框_输出);
  for (const std::string& expected :
       {std::string("设备型号：Report Phone\n"), std::string("分辨率：Physical size: 1080x2340\n"),
        std::string("屏幕密度：Physical density: 440\n"), std::string("安卓ID：4f2c9a7d1e0b3c58\n"),
        std::string("系统版本：9\n"), std::string("更多：ro.product.model=Report Phone\n")}) {
    EXPECT_NE(pane.find(expected), std::string::npos) << expected << "\n" << pane;
  }
  const Lines commands = shellCommands(*device);
  ASSERT_EQ(commands.size(), 14u) << ::testing::PrintToString(commands);
  EXPECT_EQ(commands.front(), "getprop ro.product.model");
  EXPECT_EQ(commands.back(), "cat /system/build.prop");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_获取设备信息));
}

// An APK installed through adb's streamed install, a broken one refused, and the
// application list that follows, read from the device's package manager.
TEST_F(RealAdbTest, InstallsAnApkAndListsTheApplications) {
  EmulatedDevice* device = addDevice();
  ASSERT_TRUE(device);
  const std::string apk = localFolder() + "demo app.apk";
  const ToolRun made = runTool(quoteArgument(pythonForDevices()) + " " + quoteArgument(VELMORA_EMULATED_DEVICE) +
                               " --make-apk " + quoteArgument(apk) + " com.example.demo");
  ASSERT_TRUE(made.started && made.exitCode == 0) << made.output;
  const std::string broken = localFolder() + "broken.apk";
  std::ofstream(broken) << "not a zip";
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());

  app.window.setText(ControlId::编辑框_apk路径, apk);
  click(ControlId::按钮_安装APK);
  EXPECT_EQ(textLines(),
            (Lines{"开始安装：demo app.apk", "发送：adb -s " + device->serial() + " install -r " + quoteArgument(apk),
                   "已安装 demo app.apk"}));
  std::vector<DeviceRecord> installs = device->received("install");
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].at(2), std::to_string(fs::file_size(apk)));
  EXPECT_EQ(installs[0].at(3), "com.example.demo");

  app.window.setText(ControlId::编辑框_输出, "");
  app.window.setText(ControlId::编辑框_apk路径, broken);
  click(ControlId::按钮_安装APK);
  EXPECT_EQ(lastLine(), "安装失败");
  installs = device->received("install");
  ASSERT_EQ(installs.size(), 2u);
  EXPECT_EQ(installs[1].at(3), "not an APK");

  app.window.setText(ControlId::编辑框_输出, "");
  click(ControlId::按钮_获取已安装应用);
  EXPECT_EQ(rows(ControlId::超级列表框_应用列表, 4), (Rows{{"1", "system/app", "com.android.settings", "是"},
                                                           {"2", "system/priv-app", "com.android.phone", "是"},
                                                           {"3", "data/app", "com.example.demo", "否"}}));
  EXPECT_EQ(textLines(), Lines{"读取到应用：3 个 （系统应用：2 可以卸载：1)"});
  EXPECT_EQ(shellCommands(*device).back(), "pm list packages -f");
}

// The file browser lists the device's directory as its shell's ls prints it.
TEST_F(RealAdbTest, TheFileBrowserListsTheDevicesDirectory) {
  EmulatedDevice* device = addDevice();
  ASSERT_TRUE(device);
  device->putFile("/sdcard/a.txt", "A");
  device->putFile("/sdcard/my notes.txt", "B");
  fs::create_directories(device->storage() / "sdcard" / "Download");
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());
  click(ControlId::按钮_返回目录首页);

  EXPECT_EQ(rows(ControlId::超级列表框_文件列表, 3),
            (Rows{{"1", "文件夹", "Download"}, {"2", "文件", "a.txt"}, {"3", "文件", "my notes.txt"}}));
  EXPECT_EQ(app.window.text(ControlId::标签_目录数量), "数量：3");
  EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), "/sdcard/");
  EXPECT_EQ(shellCommands(*device), Lines{"ls /sdcard/"});
}

// The download group pulls a device file into the chosen folder; a missing file is
// a failure with adb's own reason.
TEST_F(RealAdbTest, DownloadsAFileAndReportsAMissingOne) {
  EmulatedDevice* device = addDevice();
  ASSERT_TRUE(device);
  device->putFile("/sdcard/handlelog.txt", "log of the phone\n");
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());
  const std::string folder = localFolder();
  app.window.setText(ControlId::编辑框_设备目录, "/sdcard/");
  app.window.setText(ControlId::编辑框_拷贝文件名, "handlelog.txt");
  app.window.setText(ControlId::编辑框_拷贝文件存放路径, folder);
  click(ControlId::按钮_拷贝);

  Lines lines = textLines();
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "device:设备正常连接");
  EXPECT_EQ(lines[1], "输入：" + toolDirectory() + "adb -s " + device->serial() + " pull /sdcard/handlelog.txt " +
                          quoteArgument(folder));
  EXPECT_EQ(lines[2].rfind("返回：/sdcard/handlelog.txt: 1 file pulled", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "文件保存在：" + folder + "handlelog.txt");
  std::ifstream pulled(folder + "handlelog.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(pulled), {}), "log of the phone\n");
  ASSERT_FALSE(device->received("recv").empty());
  EXPECT_EQ(device->received("recv").back(), (DeviceRecord{"recv", "/sdcard/handlelog.txt", "17"}));

  app.window.setText(ControlId::编辑框_输出, "");
  app.window.setText(ControlId::编辑框_拷贝文件名, "gone.txt");
  click(ControlId::按钮_拷贝);
  EXPECT_EQ(lastLine(),
            "文件下载失败：adb: error: failed to stat remote object '/sdcard/gone.txt': No such file or directory");
  EXPECT_FALSE(fs::exists(folder + "gone.txt"));
}

// Writes into /system before and after the unlock: the push refused by the read-only
// file system, the move refused, then root and remount, then both succeed.
void RealAdbTest::writeThroughTheUnlock(const std::string& features) {
  EmulatedDevice* device = addDevice({.features = features});
  ASSERT_TRUE(device);
  device->putFile("/sdcard/x.apk", "apk bytes");
  const std::string local = localFolder() + "local file.apk";
  std::ofstream(local) << "pushed bytes";
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());
  auto act = [&](ControlId button) {
    app.window.setText(ControlId::编辑框_输出, "");
    app.window.click(button);
    EXPECT_TRUE(app.settle(kSettleMs));
    return textLines();
  };
  auto verdict = [&](ControlId button) {
    const Lines lines = act(button);
    return lines.empty() ? std::string() : lines.back();
  };

  // Upload into the storage, then into the read-only /system.
  app.window.setText(ControlId::编辑框_上传文件路径, local);
  app.window.setText(ControlId::编辑框_上传目录, "/sdcard/");
  EXPECT_EQ(verdict(ControlId::按钮_上传文件), kWriteSucceeded);
  EXPECT_EQ(device->file("/sdcard/local file.apk"), "pushed bytes");
  app.window.setText(ControlId::编辑框_上传目录, "/system/app/");
  EXPECT_EQ(verdict(ControlId::按钮_上传文件), kWriteReadOnly);
  EXPECT_EQ(device->file("/system/app/local file.apk"), std::nullopt);
  ASSERT_FALSE(device->received("send").empty());
  EXPECT_EQ(device->received("send").back(),
            (DeviceRecord{"send", "/system/app/local file.apk", "12", "refused: Read-only file system"}));

  // The move inside the device, refused the same way.
  app.window.setText(ControlId::编辑框_内部文件路径, "/sdcard/");
  app.window.setText(ControlId::编辑框_内部上传文件名, "x.apk");
  app.window.setText(ControlId::编辑框_内部上传路径, "/system/app/");
  EXPECT_EQ(verdict(ControlId::按钮_内部文件上传), kWriteReadOnly);
  EXPECT_EQ(device->file("/sdcard/x.apk"), "apk bytes");

  // The unlock: root, the device gone and back, remount.
  const std::string sent = "发送：" + toolDirectory() + "adb -s " + device->serial();
  EXPECT_EQ(
      act(ControlId::超级按钮_解锁系统分区),
      (Lines{sent + " root", "返回：restarting adbd as root", "root申请成功，解锁system目录",
             "等待设备重新连接（最多15秒）...", sent + " remount", "返回：remount succeeded", "解锁system目录成功"}));
  EXPECT_EQ(stateOf(device->serial()), "device");

  EXPECT_EQ(verdict(ControlId::按钮_内部文件上传), kWriteSucceeded);
  EXPECT_EQ(device->file("/system/app/x.apk"), "apk bytes");
  EXPECT_EQ(device->file("/sdcard/x.apk"), std::nullopt);
  app.window.setText(ControlId::编辑框_上传目录, "/system/app/");
  EXPECT_EQ(verdict(ControlId::按钮_上传文件), kWriteSucceeded);
  EXPECT_EQ(device->file("/system/app/local file.apk"), "pushed bytes");

  // A second unlock finds adbd root already.
  const Lines again = act(ControlId::超级按钮_解锁系统分区);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.back(), "adbd已作为root用户运行");
}

TEST_F(RealAdbTest, UnlockMakesTheSystemPartitionWritable) {
  writeThroughTheUnlock("shell_v2,cmd,stat_v2,ls_v2,fixed_push_mkdir");
}

// An older adbd: no shell protocol (a shell command's status does not reach adb, its
// errors arrive on standard output), no stat v2.
TEST_F(RealAdbTest, UnlockMakesTheSystemPartitionWritableOnAnOlderAdbd) { writeThroughTheUnlock("cmd"); }

// A user build refuses root: the verdict says why, and no remount is sent.
TEST_F(RealAdbTest, AProductionBuildRefusesTheUnlock) {
  EmulatedDevice* device = addDevice({.production = true});
  ASSERT_TRUE(device);
  AppFixture& app = start();
  app.app.selectedTarget.set(device->serial());
  click(ControlId::超级按钮_解锁系统分区);
  const Lines lines = textLines();
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[1], "返回：adbd cannot run as root in production builds");
  EXPECT_EQ(lines[2], kProductionBuildExplained);
  Lines opened;
  for (const DeviceRecord& record : device->received("open")) opened.push_back(record.at(1));
  EXPECT_EQ(opened, Lines{"root:"});
}

}  // namespace
