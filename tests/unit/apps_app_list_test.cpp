// The installed application list: reading adb's package list into the list view with
// its colours and summary, picking a row, uninstalling with its question and refusals.
#include "apps/package_list.h"
#include "tests/unit/devices_fixture.h"

#include <thread>

namespace {

using Calls = std::vector<std::vector<std::string>>;
using Rows = std::vector<std::vector<std::string>>;

// The list view that reads fill: number, install category, package name and system flag.
constexpr ControlId kList = ControlId::超级列表框_应用列表;
// Removable rows are painted white on green; all other rows are near-black on white.
const Colour kWhite = rgb(255, 255, 255);
const Colour kGreen = rgb(0, 128, 0);
// One read's adb arguments: the chosen device after -s, then pm list packages -f, with each word
// as its own argument.
const std::vector<std::string> kListArguments = {"-s", "SER", "shell", "pm", "list", "packages", "-f"};

// An answer of a device with Android 11 paths, system folders after a /data/app line,
// a line without "=" and a final line break.
const std::string kMixedAnswer =
    "package:/data/app/~~Zx3k==/com.example-Qm9v==/base.apk=com.example\n"
    "package:/product/priv-app/Phone/Phone.apk=com.android.phone\n"
    "package:/data/app/com.two-1/base.apk=com.two\n"
    "package:/system_ext/priv-app/Settings/Settings.apk=com.android.settings\n"
    "package:/vendor/app/Ims/Ims.apk=com.vendor.ims\n"
    "package:/apex/com.android.tethering/priv-app/Tethering/Tethering.apk=com.android.tethering\n"
    "package:/system/priv-app/Shell/Shell.apk=com.android.shell\n"
    "package:/system/app/Camera/Camera.apk=com.android.camera\n"
    "no equals sign here\n";

// The columns are the 1-based number, the path's folders as the category, the name after the last
// "=", and "否" for data/app or "是" otherwise. The line without "=" becomes an all-empty row that
// still counts among the 9 read, with 6 system and 2 removable.
const Rows kMixedRows = {
    {"1", "data/app", "com.example", "否"},
    {"2", "product/priv-app", "com.android.phone", "是"},
    {"3", "data/app", "com.two", "否"},
    {"4", "system_ext/priv-app", "com.android.settings", "是"},
    {"5", "vendor/app", "com.vendor.ims", "是"},
    {"6", "apex/com.android.tethering", "com.android.tethering", "是"},
    {"7", "system/priv-app", "com.android.shell", "是"},
    {"8", "system/app", "com.android.camera", "是"},
    {"", "", "", ""},
};

// Drives the list through the window's controls as a user would; the device scenario, start and
// log come from DevicesRig.
struct AppListRig : DevicesRig {
  // Starts the program with the device "SER" chosen.
  AppFixture& startWithDevice() {
    AppFixture& app = start();
    // Set after start so that every read and uninstall is sent with -s SER.
    app.app.selectedTarget.set("SER");
    return app;
  }

  // Reads all four cells of each shown row; an empty list gives no rows.
  Rows rows() {
    Rows shown;
    for (int row = 0; row < app->window.rowCount(kList); ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < 4; ++column) cells.push_back(app->window.cell(kList, row, column));
      shown.push_back(cells);
    }
    return shown;
  }

  // Reads the list and waits for the read to end.
  void readList() {
    app->window.click(ControlId::按钮_获取已安装应用);
    // An ASSERT in this helper ends only the helper, not the test that called it.
    ASSERT_TRUE(app->settle());
  }

  void pickRow(int row) { app->window.clickRow(kList, row); }

  std::string picked() { return app->window.text(ControlId::编辑框_选中应用包名); }
  bool ticked() { return app->window.isChecked(ControlId::选择框_是否系统应用); }
};

struct AppListTest : ::testing::Test, AppListRig {};

TEST_F(AppListTest, ReadsEachLineByItsOwnPathAndPaintsRemovableRowsGreen) {
  adb.on("-s SER shell pm list packages -f").out(kMixedAnswer);
  AppFixture& app = startWithDevice();
  // These stale values, set before the read, must be cleared by it.
  app.window.setText(ControlId::编辑框_选中应用包名, "stale");
  app.window.setChecked(ControlId::选择框_是否系统应用, true);
  readList();

  // Exactly one adb call, with its arguments in this order.
  EXPECT_EQ(argumentsOf("adb"), Calls{kListArguments});
  EXPECT_EQ(rows(), kMixedRows);
  EXPECT_EQ(log(), std::vector<std::string>{"读取到应用：9 个 （系统应用：6 可以卸载：2)"});
  EXPECT_EQ(picked(), "");
  EXPECT_FALSE(ticked());
  // Every cell is checked, including the empty row, which is painted as a system row.
  for (int row = 0; row < static_cast<int>(kMixedRows.size()); ++row) {
    const bool removable = kMixedRows[row][3] == "否";
    for (int column = 0; column < 4; ++column) {
      const MemoryWindow::PaintedColours colours = app.window.cellColours(kList, row, column);
      EXPECT_EQ(colours.text, removable ? kWhite : kNearBlack) << row << "," << column;
      EXPECT_EQ(colours.background, removable ? kGreen : kWhite) << row << "," << column;
    }
  }
}

TEST_F(AppListTest, CategoriesOfInstallPaths) {
  // A data/app-private path also counts as data/app, an apex path keeps its package folder, a file
  // at the top keeps its own name, and an empty path gives "".
  const std::pair<const char*, const char*> cases[] = {
      {"/data/app/~~Zx3k==/com.x-Qm9v==/base.apk", "data/app"},
      {"/data/app-private/x.apk", "data/app"},
      {"/system/priv-app/A/A.apk", "system/priv-app"},
      {"/system/app/A/A.apk", "system/app"},
      {"/product/app/A/A.apk", "product/app"},
      {"/system/framework/framework-res.apk", "system/framework"},
      {"/apex/com.android.x/app/A.apk", "apex/com.android.x"},
      {"/top.apk", "top.apk"},
      {"", ""},
  };
  for (const auto& [path, category] : cases) EXPECT_EQ(installCategory(path), category) << path;
}

TEST_F(AppListTest, AnswersWithoutAListLeaveTheListEmpty) {
  struct Case {
    const char* err;
    const char* out;
    std::vector<std::string> log;
  };
  // The no-devices answer gets its own hint after an empty line; an empty answer logs the failure
  // prefix alone.
  const Case cases[] = {
      {"adb: no devices/emulators found\n",
       "",
       {"返回：adb: no devices/emulators found", "", "未找到任何设备/模拟器,请检查连接"}},
      {"adb: device 'SER' not found\n", "", {"获取失败：adb: device 'SER' not found", ""}},
      {"", "", {"获取失败："}},
  };
  // Each case first fills the list with a good read, so an empty result shows that the failed read
  // cleared the old rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    AppListRig rig;
    rig.adb.on("*list packages*").out(kMixedAnswer);
    rig.startWithDevice();
    rig.readList();
    // The scenario is replaced and registered again so the second call fails, and the log pane is
    // emptied so only the second read's lines are compared.
    rig.adb = Scenario();
    rig.adb.on("*").err(c.err).out(c.out);
    rig.run.addTool("adb", rig.adb);
    rig.app->window.setText(ControlId::编辑框_输出, "");
    rig.readList();
    EXPECT_EQ(rig.rows(), Rows{});
    EXPECT_EQ(rig.log(), c.log);
  }
}

TEST_F(AppListTest, WithoutAChosenDeviceAsksForOneAndKeepsTheRows) {
  adb.on("*").out(kMixedAnswer);
  AppFixture& app = startWithDevice();
  readList();
  // With the device cleared after a read, the second click only asks for a device; adb is not
  // called again and the rows stay.
  app.app.selectedTarget.set("");
  readList();
  EXPECT_EQ(rows(), kMixedRows);
  ASSERT_EQ(app.window.shownBoxes().size(), 1u);
  EXPECT_EQ(app.window.shownBoxes()[0].text, "请选择操作设备");
  EXPECT_EQ(app.window.shownBoxes()[0].title, "信息：");
  EXPECT_EQ(argumentsOf("adb").size(), 1u);
}

TEST_F(AppListTest, PickingARowFillsTheNameAndTicksSystemRows) {
  adb.on("*").out(kMixedAnswer);
  startWithDevice();
  readList();
  // Row 1 is a system row and ticks the box; row 2 is removable and unticks it.
  pickRow(1);
  EXPECT_EQ(picked(), "com.android.phone");
  EXPECT_TRUE(ticked());
  pickRow(2);
  EXPECT_EQ(picked(), "com.two");
  EXPECT_FALSE(ticked());
  pickRow(8);  // the empty row of a line without "="
  EXPECT_EQ(picked(), "");
  EXPECT_TRUE(ticked());
  // Row 0 is removable and unticks the box, so the following click on empty space clears the name
  // and leaves the box unticked.
  pickRow(0);
  pickRow(-1);  // empty space: the name goes, the box stays
  EXPECT_EQ(picked(), "");
  EXPECT_FALSE(ticked());
}

TEST_F(AppListTest, UninstallsARemovableRowAfterTheOwnedQuestion) {
  adb.on("*list packages*").out(kMixedAnswer);
  adb.on("-s SER uninstall com.two").out("Success\n");
  AppFixture& app = startWithDevice();
  readList();
  pickRow(2);
  app.window.setText(ControlId::编辑框_输出, "");
  // The answer is queued before the click that shows the box.
  app.window.answerNextBox(BoxAnswer::Ok);
  app.window.click(ControlId::按钮_卸载应用);
  ASSERT_TRUE(app.settle());

  ASSERT_EQ(app.window.shownBoxes().size(), 1u);
  const MemoryWindow::ShownBox box = app.window.shownBoxes()[0];
  EXPECT_EQ(box.text, "请检查是否卸载选中的包名，错误请取消");
  EXPECT_EQ(box.title, "警告");
  EXPECT_EQ(box.buttons, BoxButtons::OkCancel);
  EXPECT_TRUE(box.owned);
  EXPECT_EQ(argumentsOf("adb").back(), (std::vector<std::string>{"-s", "SER", "uninstall", "com.two"}));
  // The logged command has two spaces before the name, while adb receives four separate arguments.
  EXPECT_EQ(log(), (std::vector<std::string>{"发送：adb -s SER uninstall  com.two", "卸载成功，请刷新应用列表"}));
  // After the uninstall, the picked name is cleared, the button is enabled again and the list is
  // not read again.
  EXPECT_EQ(picked(), "");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_卸载应用));
  EXPECT_EQ(rows(), kMixedRows) << "the list is not refreshed";
}

TEST_F(AppListTest, UninstallQuestionsAndRefusals) {
  struct Case {
    const char* name;
    int row;            // picked row, -1: the name typed below
    const char* typed;  // the name when row is -1
    bool untick;        // the user unticks the box by hand
    BoxAnswer answer;   // to the question
    bool hasSerial;
    std::vector<std::string> boxes;
    bool uninstalls;
  };
  const std::string systemQuestion = "您当前选中的包名为【系统应用】\r\n卸载可能引起系统崩溃，请确认是否继续";
  const std::string removableQuestion = "请检查是否卸载选中的包名，错误请取消";
  // A system row that is still ticked is refused after its question, and unticking it by hand lets
  // the uninstall go through. An empty, unknown or differently cased typed name shows no box and
  // sends nothing. Without a device, the question comes first and then the request for one.
  const Case cases[] = {
      {"cancelled", 2, "", false, BoxAnswer::Cancel, true, {removableQuestion}, false},
      {"system row ticked",
       1,
       "",
       false,
       BoxAnswer::Ok,
       true,
       {systemQuestion, "当前为系统应用，如要卸载，请取消选框勾选"},
       false},
      {"system row unticked by hand", 1, "", true, BoxAnswer::Ok, true, {systemQuestion}, true},
      {"no name", -1, "", false, BoxAnswer::Ok, true, {}, false},
      {"a name no row shows", -1, "com.nowhere", false, BoxAnswer::Ok, true, {}, false},
      {"a name differing in case", -1, "COM.TWO", false, BoxAnswer::Ok, true, {}, false},
      {"no device", 0, "", false, BoxAnswer::Ok, false, {removableQuestion, "请选择操作设备"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppListRig rig;
    rig.adb.on("*list packages*").out(kMixedAnswer);
    rig.adb.on("*uninstall*").out("Success\n");
    AppFixture& app = rig.startWithDevice();
    rig.readList();
    if (c.row >= 0) rig.pickRow(c.row);
    if (c.row < 0) app.window.setText(ControlId::编辑框_选中应用包名, c.typed);
    if (c.untick) app.window.setChecked(ControlId::选择框_是否系统应用, false);
    if (!c.hasSerial) app.app.selectedTarget.set("");
    app.window.answerNextBox(c.answer);
    app.window.click(ControlId::按钮_卸载应用);
    ASSERT_TRUE(app.settle());
    std::vector<std::string> boxes;
    for (const MemoryWindow::ShownBox& box : app.window.shownBoxes()) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    // The first call is the read; a second call happens only when the uninstall ran.
    EXPECT_EQ(rig.argumentsOf("adb").size(), c.uninstalls ? 2u : 1u);
  }
}

// Success needs adb's status 0, no error line and "Success" on either stream.
TEST(AppListUninstall, TheVerdictTakesAdbsStatusAndBothStreams) {
  struct Case {
    std::string out;
    std::string err;
    int exitCode;
    bool removed;
  };
  // A package counts as removed only with status 0 and "Success" on either stream. A Failure at
  // status 0, a Success at status 1, an error line at status 0 and an empty answer all count as
  // failed.
  const Case cases[] = {
      {"Success\n", "", 0, true},
      {"", "Success\r\n", 0, true},
      {"Failure [DELETE_FAILED_INTERNAL_ERROR]\n", "", 1, false},
      // An old package manager: the failure with status 0.
      {"Failure [DELETE_FAILED_INTERNAL_ERROR]\n", "", 0, false},
      {"Failure [only root can delete system app for a particular user]\n", "", 1, false},
      {"Success\n", "", 1, false},
      {"", "adb.exe: device offline\r\n", 1, false},
      {"", "error: closed\n", 0, false},
      {"", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out + c.err);
    AppListRig rig;
    rig.adb.on("*list packages*").out(kMixedAnswer);
    rig.adb.on("*uninstall*").out(c.out).err(c.err).exitCode(c.exitCode);
    AppFixture& app = rig.startWithDevice();
    rig.readList();
    rig.pickRow(0);
    app.window.setText(ControlId::编辑框_输出, "");
    app.window.answerNextBox(BoxAnswer::Ok);
    app.window.click(ControlId::按钮_卸载应用);
    ASSERT_TRUE(app.settle());
    EXPECT_EQ(rig.log(),
              (std::vector<std::string>{"发送：adb -s SER uninstall  com.example",
                                        std::string("卸载") + (c.removed ? "成功" : "失败") + "，请刷新应用列表"}));
    // Whatever the verdict, the button is enabled again.
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_卸载应用));
  }
}

// A package name is the device's own text: whatever it holds, the uninstall removes
// exactly that package and runs nothing else.
TEST(AppListHostileNames, UninstallRemovesExactlyThatPackageAndRunsNothingElse) {
  TestRunDir planted;
  // Any command run through a shell would leave a file starting with "pwned" in this folder, which
  // must stay empty.
  const std::string p = planted.folderText() + kPathSeparator + "pwned";
  // Names holding characters that shells treat as operators, variables, quotes, escapes or
  // expansions.
  const std::string names[] = {
      "x&calc",
      "a|b",
      "%PATH%",
      "\"q\"",
      "^x",
      "(y)",
      "x&echo pwned>" + p + "1.txt",
      "$(touch " + p + "2)",
      ";touch " + p + "3",
      "`touch " + p + "4`",
      "x'y",
      "a\\\"b",
      "ends\\",
      "a b",
      "!x!",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    AppListRig rig;
    // The name is the only line, so row 0 holds it.
    rig.adb.on("*list packages*").out("package:/data/app/x/base.apk=" + name + "\n");
    rig.adb.on("*uninstall*").out("Success\n");
    AppFixture& app = rig.startWithDevice();
    rig.readList();
    rig.pickRow(0);
    EXPECT_EQ(rig.picked(), name);
    app.window.answerNextBox(BoxAnswer::Ok);
    app.window.click(ControlId::按钮_卸载应用);
    ASSERT_TRUE(app.settle());
    const Calls calls = rig.argumentsOf("adb");
    ASSERT_EQ(calls.size(), 2u);
    // The name reaches adb as one argument, unchanged.
    EXPECT_EQ(calls[1], (std::vector<std::string>{"-s", "SER", "uninstall", name}));
  }
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a package name ran a command";
}

// A second read started while the first still runs: the list and its colours end as
// the newest read, whole, whichever answer comes last.
TEST_F(AppListTest, OverlappingReadsEndAsTheNewestWholeRead) {
  // The slow device's answer is held until "slow" is released; the fast device answers at once.
  adb.on("-s SLOW *")
      .waitForRelease("slow")
      .out(
          "package:/data/app/a/base.apk=com.slow.one\npackage:/data/app/b/base.apk=com.slow.two\n"
          "package:/data/app/c/base.apk=com.slow.three\n");
  adb.on("-s FAST *").out("package:/system/app/A/A.apk=com.fast.one\npackage:/data/app/x/base.apk=com.fast.two\n");
  AppFixture& app = start();
  app.app.selectedTarget.set("SLOW");
  app.window.click(ControlId::按钮_获取已安装应用);
  // The slow read has begun once adb has been called.
  for (int i = 0; i < 2000 && argumentsOf("adb").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Exactly one call means the slow read is waiting inside adb.
  ASSERT_EQ(argumentsOf("adb").size(), 1u);
  app.app.selectedTarget.set("FAST");
  app.window.click(ControlId::按钮_获取已安装应用);
  // The newer read is shown, then the older one's answer arrives last.
  for (int i = 0; i < 2000 && rows().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The slow answer is released only after the fast read's rows show, or after about 20 s of
  // waiting, so the older answer comes last.
  run.release("slow");
  ASSERT_TRUE(app.settle());

  EXPECT_EQ(rows(), (Rows{{"1", "system/app", "com.fast.one", "是"}, {"2", "data/app", "com.fast.two", "否"}}));
  EXPECT_EQ(log(), std::vector<std::string>{"读取到应用：2 个 （系统应用：1 可以卸载：1)"});
  EXPECT_EQ(app.window.cellColours(kList, 0, 1).background, kWhite);
  EXPECT_EQ(app.window.cellColours(kList, 1, 1).background, kGreen);
  // The slow read had three green rows, so the third row must not keep that colour.
  EXPECT_EQ(app.window.cellColours(kList, 2, 1).background, kWhite) << "a rule of the older read remains";
}

TEST_F(AppListTest, BridgeListPackagesLogsTheListAndItsCount) {
  adb.on("*").out("package:com.a\npackage:com.b\npackage:com.c\n");
  AppFixture& app = start();
  // The serial is the address and port joined by ":", and this read has no -f.
  app.bridge.listPackages(app.app, "1.2.3.4", "5555");
  EXPECT_EQ(argumentsOf("adb"), (Calls{{"-s", "1.2.3.4:5555", "shell", "pm", "list", "packages"}}));
  // The log echoes the command, then each answer line, then an empty line from the final break,
  // then the count.
  EXPECT_EQ(log(), (std::vector<std::string>{"发送：adb -s 1.2.3.4:5555 shell pm list packages", "package:com.a",
                                             "package:com.b", "package:com.c", "", "总共：3  个APP"}));
}

}  // namespace
