// Choosing an APK (the dialog or a drop), reading its package name with aapt through
// the interpreter and findstr, and installing it with adb.

#include "apps/apk_drop.h"
#include "apps/apk_install.h"
#include "host/code_page.h"
#include "host/command_line.h"
#include "host/console_runner.h"
#include "host/interpreter_quote.h"
#include "host/local_files.h"
#include "host/platform.h"
#include "tests/unit/devices_fixture.h"
#include "tests/unit/search_path.h"

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

constexpr char kPackage[] = "io.appium.android.apis";
constexpr char kInstalled[] = "Performing Streamed Install\nSuccess\n";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the real aapt printed for the real APK of tests/real_tools (d badging).
std::string realBadging() {
  return readFile(ownExecutablePath().parent_path() / "fixtures" / "aapt_badging_apidemos.txt");
}

// The program with the fakes of adb and aapt, and findstr first on the interpreter's
// search path.
struct ApkRig : DevicesRig {
  ApkRig() {
    aapt.on("d badging *").out(realBadging());
    fs::copy_file(ownExecutablePath().parent_path() / (std::string("fake_findstr") + kExecutableSuffix),
                  run.folder() / (std::string("findstr") + kExecutableSuffix));
  }
  AppFixture& start() {
    run.addTool("aapt", aapt);
    return DevicesRig::start();
  }
  std::string path(const std::string& name) const { return run.folderText() + kPathSeparator + name; }

  Scenario aapt;
  SearchPathFront findstrFirst{run.folder()};
};

struct ApkInstallTest : ::testing::Test, ApkRig {};

// The log a choice of `path` writes when aapt answers with the real APK's package.
std::vector<std::string> inspectionLog(const std::string& runDirectory, const std::string& path) {
  return {"执行：" + apkInspectionCommand(runDirectory, path), std::string("返回：") + kPackage};
}

TEST_F(ApkInstallTest, ChoosingEmptiesBothBoxesFirstAndOpensOnTheDesktopWithTheApkFilter) {
  AppFixture& app = start();
  app.window.setText(ControlId::编辑框_apk路径, path("old.apk"));
  app.window.setText(ControlId::编辑框_APK包名, "com.old");

  app.window.click(ControlId::按钮_选择APK);  // cancelled

  EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), "");
  EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), "");
  const auto shown = app.window.shownOpenFiles();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].filter, "*.apk|*.apk");
  EXPECT_EQ(shown[0].initialFolder, desktopFolder());
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(run.calls("aapt").empty());
}

// Folders with spaces, Chinese characters and words an interpreter would act on: aapt
// gets the path as one argument, and nothing else runs.
TEST_F(ApkInstallTest, ChosenPathReachesAaptWholeAndItsPackageNameIsShown) {
  TestRunDir planted;
  const std::string plant = planted.folderText() + kPathSeparator + "pwned";
  const std::vector<std::string> paths = {
      path("app.apk"),
      path("John Smith") + kPathSeparator + "Desktop" + kPathSeparator + "my app.apk",
      path("应用 安装包") + kPathSeparator + "测试 应用.apk",
      path("a&echo pwned>" + plant + "1.apk"),
      path("$(touch " + plant + "2).apk"),
      path("x;touch " + plant + "3;.apk"),
      path("`touch " + plant + "4`.apk"),
      path("it's (1) ^!x!.apk"),
  };
  AppFixture& app = start();
  for (const std::string& apk : paths) {
    SCOPED_TRACE(apk);
    app.window.setText(ControlId::编辑框_输出, "");
    app.window.answerNextOpenFile(apk);
    app.window.click(ControlId::按钮_选择APK);

    EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), apk);
    EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), kPackage);
    EXPECT_EQ(log(), inspectionLog(run.folderText(), apk));
    const std::vector<FakeCall> calls = run.calls("aapt");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().arguments, (std::vector<std::string>{"d", "badging", apk}));
  }
  EXPECT_EQ(run.calls("aapt").size(), paths.size());
  EXPECT_TRUE(fs::is_empty(planted.folder())) << "a path ran a command";
}

TEST_F(ApkInstallTest, AnswerWithoutPackageLeavesTheNameEmpty) {
  aapt = Scenario();
  aapt.on("d badging *").err("ERROR: dump failed because no AndroidManifest.xml found\n").exitCode(1);
  AppFixture& app = start();
  app.window.answerNextOpenFile(path("broken.apk"));
  app.window.click(ControlId::按钮_选择APK);

  EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), path("broken.apk"));
  EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), "");
  EXPECT_EQ(log(), (std::vector<std::string>{"执行：" + apkInspectionCommand(run.folderText(), path("broken.apk")),
                                             "返回："}));
}

TEST_F(ApkInstallTest, WithoutAaptThePathIsTakenSilently) {
  AppFixture& app = start();
  removeTool("aapt");
  app.window.answerNextOpenFile(path("app.apk"));
  app.window.click(ControlId::按钮_选择APK);

  EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), path("app.apk"));
  EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), "");
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(app.window.shownBoxes().empty());
}

// Windows' cmd cannot be trusted with '%' in a word: such a path is kept for the install
// (adb runs without the interpreter) but not handed to aapt.
TEST_F(ApkInstallTest, PathTheInterpreterCannotTakeIsNotInspected) {
  const std::string apk = path("100% done.apk");
  AppFixture& app = start();
  app.window.answerNextOpenFile(apk);
  app.window.click(ControlId::按钮_选择APK);

  EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), apk);
  if (quotableForInterpreter(apk)) {
    EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), kPackage);
    EXPECT_EQ(log(), inspectionLog(run.folderText(), apk));
  } else {
    EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), "");
    ASSERT_EQ(app.window.shownBoxes().size(), 1u);
    EXPECT_NE(app.window.shownBoxes()[0].text.find("无法读取包名"), std::string::npos);
    EXPECT_TRUE(run.calls("aapt").empty());
  }
}

// The real aapt on the real APK, in a folder with a space: the same package name as
// the fixture the fake replays, and the fixture is what this aapt prints.
TEST_F(ApkInstallTest, RealAaptReadsTheRealApk) {
  const fs::path realApk = VELMORA_REAL_APK;
  const char* aaptVariable = std::getenv("VELMORA_AAPT");
  const fs::path realAapt = aaptVariable != nullptr ? aaptVariable : VELMORA_REAL_AAPT;
  if (realAapt.empty()) GTEST_SKIP() << "no real aapt for this platform (VELMORA_AAPT names one)";
  if (!fs::exists(realAapt))
    GTEST_SKIP() << "no real aapt at " << realAapt << " (Debian's package aapt, or VELMORA_AAPT)";
  if (!fs::exists(realApk)) GTEST_SKIP() << "no real APK at " << realApk << ": run tests/real_tools/install.sh";

  fs::copy_file(fs::canonical(realAapt), run.folder() / (std::string("aapt") + kExecutableSuffix));
  const fs::path folder = run.folder() / "Api Demos";
  fs::create_directory(folder);
  fs::copy_file(realApk, folder / "ApiDemos debug.apk");
  const std::string apk = pathText(folder / "ApiDemos debug.apk");
  AppFixture& app = DevicesRig::start();
  app.window.answerNextOpenFile(apk);
  app.window.click(ControlId::按钮_选择APK);

  EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), kPackage);
  EXPECT_EQ(log(), inspectionLog(run.folderText(), apk));
  const std::string realAnswer = runDirect(quoteArgument(pathText(realAapt)) + " d badging " + quoteArgument(apk));
  EXPECT_EQ(realAnswer, realBadging()) << "the fixture is not what this aapt prints: capture it again";
}

// Drops onto the page "APP安装".
TEST_F(ApkInstallTest, DroppedApkIsTakenAsIfChosen) {
  AppFixture& app = start();
  for (const std::string name : {"app.apk", "APP 2.APK", "应用.Apk"}) {
    SCOPED_TRACE(name);
    const std::string apk = path(name);
    std::ofstream(run.folder() / fs::path(textToUtf16(name, CodePage::Gbk936))).put('x');
    app.window.setText(ControlId::编辑框_输出, "");
    app.window.setText(ControlId::编辑框_APK包名, "com.old");
    app.window.dropFiles({apk});

    EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), apk);
    EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), kPackage);
    EXPECT_EQ(log(), inspectionLog(run.folderText(), apk));
  }
  EXPECT_TRUE(app.window.shownBoxes().empty());
}

TEST_F(ApkInstallTest, DropOfAnythingButOneApkIsRefusedAndChangesNothing) {
  std::ofstream(run.folder() / "a.apk").put('x');
  std::ofstream(run.folder() / "b.apk").put('x');
  std::ofstream(run.folder() / "notes.txt").put('x');
  std::ofstream(run.folder() / "apk").put('x');
  fs::create_directory(run.folder() / "folder.apk");
  struct Case {
    std::vector<std::string> paths;
    std::string message;
  };
  const std::string notApk = "拖入的不是APK文件（扩展名为 .apk 的文件）：";
  const std::vector<Case> cases = {
      {{path("a.apk"), path("b.apk")}, "请只拖入一个APK文件"},
      {{}, "请只拖入一个APK文件"},
      {{path("notes.txt")}, notApk + "notes.txt"},
      {{path("apk")}, notApk + "apk"},
      {{path("folder.apk")}, notApk + "folder.apk"},
      {{path("missing.apk")}, notApk + "missing.apk"},
  };
  AppFixture& app = start();
  app.window.setText(ControlId::编辑框_apk路径, path("kept.apk"));
  app.window.setText(ControlId::编辑框_APK包名, "com.kept");
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.message);
    const std::size_t before = app.window.shownBoxes().size();
    app.window.dropFiles(refused.paths);
    const auto boxes = app.window.shownBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, refused.message);
    EXPECT_EQ(boxes.back().title, "信息：");
  }
  EXPECT_EQ(app.window.text(ControlId::编辑框_apk路径), path("kept.apk"));
  EXPECT_EQ(app.window.text(ControlId::编辑框_APK包名), "com.kept");
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(run.calls("aapt").empty());
}

// Installing.

struct Install {
  std::string path;
  std::string serial;  // chosen in 组合框_设备; empty: none
  bool connected;      // a WiFi connect has succeeded
  std::string target;  // what adb gets after -s
};

// Clicks 安装APK in the state `install` describes and checks the log and adb's call.
void expectInstall(ApkRig& rig, const Install& install, bool succeeds) {
  AppFixture& app = *rig.app;
  app.window.setText(ControlId::编辑框_输出, "");
  app.window.setText(ControlId::编辑框_apk路径, install.path);
  app.app.selectedTarget.set(install.serial);
  app.app.deviceConnected = install.connected;
  const std::size_t callsBefore = rig.run.calls("adb").size();

  app.window.click(ControlId::按钮_安装APK);
  ASSERT_TRUE(app.settle());

  const std::string name = fileNameOf(install.path);
  const std::string command = "adb -s " + quoteArgument(install.target) + " install -r " + quoteArgument(install.path);
  EXPECT_EQ(rig.log(), (std::vector<std::string>{"开始安装：" + name, "发送：" + command,
                                                 succeeds ? "已安装 " + name : std::string("安装失败")}));
  const Calls calls = rig.argumentsOf("adb");
  ASSERT_EQ(calls.size(), callsBefore + 1);
  EXPECT_EQ(calls.back(), (std::vector<std::string>{"-s", install.target, "install", "-r", install.path}));
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_安装APK));
  EXPECT_TRUE(app.window.shownBoxes().empty());
}

TEST_F(ApkInstallTest, InstallAddressesTheChosenDeviceOrTheConnectedAddress) {
  adb.on("*install*").out(kInstalled);
  AppFixture& app = start();
  app.window.setText(ControlId::IP编辑框1, "10.0.0.7");
  app.window.setText(ControlId::编辑框_端口, "5555");
  const std::vector<Install> cases = {
      // A USB device chosen, no WiFi connect ever made: it is addressed by its serial.
      {path("app.apk"), "emulator-5554", false, "emulator-5554"},
      {path("app.apk"), "emulator-5554", true, "emulator-5554"},
      // Connected over WiFi, nothing chosen: the typed address.
      {path("app.apk"), "", true, "10.0.0.7:5555"},
      {"app.apk", "", true, "10.0.0.7:5555"},
      {path("John Smith") + kPathSeparator + "我的 应用.apk", "emulator-5554", false, "emulator-5554"},
      // Serials are the device's own text: each stays one argument of adb.
      {path("app.apk"), "a b", false, "a b"},
      {path("app.apk"), "x&calc|y;$(z)`w`", false, "x&calc|y;$(z)`w`"},
      {path("app.apk"), "q\\\"u\"o'te\\", false, "q\\\"u\"o'te\\"},
      {path("100% \"done\".apk"), "%PATH%", false, "%PATH%"},
  };
  for (const Install& install : cases) {
    SCOPED_TRACE(install.path + " / " + install.target);
    expectInstall(*this, install, true);
  }
}

// adb's verdict: status 0, no error line and "Success", on either stream (adb of 2015
// to 2017 printed it on standard error); its failures arrive on standard error.
TEST_F(ApkInstallTest, SuccessNeedsAdbsStatusZeroAndNoErrorLine) {
  struct Answer {
    std::string out;
    std::string err;
    int exitCode;
    bool succeeds;
  };
  const std::vector<Answer> answers = {
      {kInstalled, "", 0, true},
      {"[ 10%] /data/local/tmp/app.apk\n[100%] /data/local/tmp/app.apk\n\tpkg: /data/local/tmp/app.apk\nSuccess\n", "",
       0, true},
      {"Performing Streamed Install\n",
       "adb.exe: failed to install app.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n", 1, false},
      {"Performing Streamed Install\n",
       "adb.exe: failed to install app.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package "
       "io.appium.android.apis "
       "signatures do not match previously installed version; ignoring!]\n",
       1, false},
      {"", "adb.exe: no devices/emulators found\n", 1, false},
      {"", "adb.exe: more than one device/emulator\n", 1, false},
      {"success\n", "", 0, false},
      {"", "", 0, false},
      {"", "Success\n", 0, true},
      {kInstalled, "", 1, false},
      // The package manager of an old device answered its failure with status 0.
      {"\tpkg: /data/local/tmp/app.apk\r\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\r\n", "", 0, false},
      {kInstalled, "adb: error: closed\n", 0, false},
  };
  AppFixture& app = start();
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.out + answer.err);
    adb = Scenario();
    adb.on("*install*").out(answer.out).err(answer.err).exitCode(answer.exitCode);
    run.addTool("adb", adb);
    expectInstall(*this, {path("app.apk"), "emulator-5554", false, "emulator-5554"}, answer.succeeds);
  }
  // adb missing altogether.
  removeTool("adb");
  app.window.setText(ControlId::编辑框_输出, "");
  app.window.click(ControlId::按钮_安装APK);
  ASSERT_TRUE(app.settle());
  ASSERT_EQ(log().size(), 3u);
  EXPECT_EQ(log().back(), "安装失败");
}

TEST_F(ApkInstallTest, InstallRefusesWithoutAFileOrWithoutAnyDevice) {
  struct Refusal {
    std::string path;
    std::string serial;
    bool connected;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {"", "emulator-5554", true, "请选择APK安装路径"},
      {"", "", false, "请选择APK安装路径"},
      {path("app.apk"), "", false, "未连接设备，请重新连接"},
  };
  AppFixture& app = start();
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    app.window.setText(ControlId::编辑框_apk路径, refusal.path);
    app.app.selectedTarget.set(refusal.serial);
    app.app.deviceConnected = refusal.connected;
    const std::size_t before = app.window.shownBoxes().size();
    app.window.click(ControlId::按钮_安装APK);
    ASSERT_TRUE(app.settle());
    const auto boxes = app.window.shownBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, refusal.message);
    EXPECT_EQ(boxes.back().title, "信息：");
    EXPECT_EQ(boxes.back().buttons, BoxButtons::Ok);
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_安装APK));
  }
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(run.calls("adb").empty());
}

// The package name box does not decide what is installed, and the file shown when the
// button was clicked is the one installed, even when the boxes change meanwhile.
TEST_F(ApkInstallTest, InstallTakesThePathOfTheClickNotThePackageBox) {
  adb.on("*install*").sleepMs(300).out(kInstalled);
  AppFixture& app = start();
  app.window.setText(ControlId::编辑框_APK包名, "com.other");
  app.window.setText(ControlId::编辑框_apk路径, path("first.apk"));
  app.app.selectedTarget.set("emulator-5554");
  app.window.click(ControlId::按钮_安装APK);
  app.window.click(ControlId::按钮_选择APK);  // cancelled: both boxes emptied
  ASSERT_TRUE(app.settle());

  EXPECT_EQ(argumentsOf("adb"), (Calls{{"-s", "emulator-5554", "install", "-r", path("first.apk")}}));
  EXPECT_EQ(log().back(), "已安装 first.apk");
}

TEST(ApkExtension, IgnoresLetterCaseAndNeedsTheWholeExtension) {
  EXPECT_TRUE(hasApkExtension("a.apk"));
  EXPECT_TRUE(hasApkExtension("A.APK"));
  EXPECT_TRUE(hasApkExtension(".apk"));
  EXPECT_FALSE(hasApkExtension("a.apk.bak"));
  EXPECT_FALSE(hasApkExtension("aapk"));
  EXPECT_FALSE(hasApkExtension("pk"));
  EXPECT_FALSE(hasApkExtension(""));
}

TEST(FileName, IsWhatFollowsTheLastSeparator) {
  const std::string sep = kPathSeparator;
  EXPECT_EQ(fileNameOf("C:" + sep + "Users" + sep + "a b" + sep + "x.apk"), "x.apk");
  EXPECT_EQ(fileNameOf("x.apk"), "x.apk");
  EXPECT_EQ(fileNameOf("dir" + sep), "");
  EXPECT_EQ(fileNameOf(""), "");
  // "乗" is 81 5C in code page 936: its second byte is no separator on Windows.
  EXPECT_EQ(fileNameOf("dir" + sep + "乗x.apk"), "乗x.apk");
}

}  // namespace
