// The page "文件下载/上传": the download group, the local upload and the move into
// /system/app/, driven through the window with a fake adb.

#include "files/device_write.h"
#include "files/file_download.h"
#include "files/file_upload.h"
#include "host/command_line.h"
#include "host/desktop_folder.h"
#include "host/interpreter_quote.h"
#include "tests/unit/devices_fixture.h"

#include <fstream>

namespace {

using Calls = std::vector<std::vector<std::string>>;
using Args = std::vector<std::string>;

// The target adb gets when no device is selected. Download, upload and move all expect it after
// "-s" unless a case sets selectedTarget.
constexpr char kTypedAddress[] = "192.168.3.250:5555";
// A current-style push summary. Fed on standard error in most upload cases, it is the answer the
// upload code must count as success.
constexpr char kPushedAnswer[] = "/tmp/x.apk: 1 file pushed, 0 skipped. 12.3 MB/s (1234 bytes in 0.010s)\n";

// The texts of the message boxes shown so far.
std::vector<std::string> boxTexts(AppFixture& app) {
  std::vector<std::string> texts;
  // Texts keep the order in which the boxes were shown. The tests compare whole vectors, so a
  // second or stray box fails a check that expects exactly one.
  for (const MemoryWindow::ShownBox& box : app.window.shownBoxes()) texts.push_back(box.text);
  return texts;
}

// Local paths and device names that a command interpreter or a naive split would break,
// some of them planting a file in `folder` if anything ever ran them.
std::vector<std::string> hostileWords(const std::string& folder) {
  // Each of the four command-shaped words writes its own file name (pwned1.txt, pwned2, pwned3,
  // pwned4) inside folder. If anything ran one of them, the folder would no longer be empty, and
  // every test using these words asserts that it stays empty.
  const std::string planted = folder + kPathSeparator + "pwned";
  return {
      "a b.apk",
      "x&calc",
      "a|b",
      "%PATH%",
      "q\"uote",
      "(y) z",
      "x'y",
      "ends\\",
      "a  b\\ ",
      "!x!",
      "中文 名.apk",
      "x&echo pwned>" + planted + "1.txt",
      "$(touch " + planted + "2)",
      ";touch " + planted + "3",
      "`touch " + planted + "4`",
      "* ?",
  };
}

// A DevicesRig whose fake adb answers get-state with "device", so download sees a connected target
// unless a case replaces the scenario.
struct TransferRig : DevicesRig {
  // Cases that need a refusing get-state do not add a second rule. They assign a fresh Scenario
  // first, dropping this one.
  TransferRig() { adb.on("get-state").out("device\n"); }

  // Tab 3 of 高级选择夹1 is the page under test. The drop test depends on this, because switching to
  // tab 0 must stop drops reaching the upload box.
  AppFixture& startOnPage() {
    AppFixture& fixture = start();
    fixture.window.selectPage(ControlId::高级选择夹1, 3);
    return fixture;
  }
  void click(ControlId button) {
    app->window.click(button);
    // settle lets the adb runs and log writes that the click started finish before any check. An
    // ASSERT failing here ends only this helper, not the calling test.
    ASSERT_TRUE(app->settle());
  }
  // The log lines that hold text (an answer's own final line break leaves an empty one).
  std::vector<std::string> textLines() {
    std::vector<std::string> lines = log();
    // Only empty strings are removed, so a log whose answer ended in a line break compares by its
    // text lines alone.
    std::erase(lines, std::string());
    return lines;
  }
  // The last log line: the verdict of an upload or a move.
  std::string verdict() {
    const std::vector<std::string> lines = log();
    // An empty log yields an empty string, so a missing verdict fails the comparison instead of
    // indexing past the end.
    return lines.empty() ? std::string() : lines.back();
  }
};

// --- Download ---------------------------------------------------------------------

TEST(Download, PullsTheNamedFileIntoTheFolderAndLogsAdbsWholeAnswer) {
  // adb prints a pull's outcome on standard error since 2024, on standard output before.
  for (bool onStandardError : {true, false}) {
    // Labels each failure with the stream under test, since both passes share the same assertions.
    SCOPED_TRACE(onStandardError);
    TransferRig rig;
    FakeRule& pull = rig.adb.on("-s * pull *");
    const std::string answer = "/sdcard/handlelog.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n";
    // The same summary text goes to exactly one stream per pass. The download must find it on
    // either.
    onStandardError ? pull.err(answer) : pull.out(answer);
    AppFixture& app = rig.startOnPage();
    // The pull argument below becomes "/sdcard/handlelog.txt": the typed directory gains its
    // slash, and the name box already holds handlelog.txt.
    app.window.type(ControlId::编辑框_设备目录, "/sdcard");  // the final slash is added
    const std::string folder = app.window.text(ControlId::编辑框_拷贝文件存放路径);
    // Until the user picks a folder, the save box holds the desktop folder with a trailing
    // separator. The saved-file line relies on that separator and simply appends the name.
    EXPECT_EQ(folder, desktopFolderWithSeparator());
    rig.click(ControlId::按钮_拷贝);

    // No device is chosen: the typed address is the target.
    EXPECT_EQ(rig.argumentsOf("adb"),
              (Calls{{"get-state"}, {"-s", kTypedAddress, "pull", "/sdcard/handlelog.txt", folder}}));
    const std::vector<std::string> log = rig.textLines();
    // Four text lines: the state line, the command echo, adb's answer, and where the file was
    // saved.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "device:设备正常连接");
    // The echo shows the tool directory and quotes the folder with quoteArgument. The argument
    // vector above holds it raw, so the echo is for reading only.
    EXPECT_EQ(log[1], "输入：" + rig.toolDirectory() + "adb -s " + kTypedAddress + " pull /sdcard/handlelog.txt " +
                          quoteArgument(folder));
    // rfind with position 0 is a prefix test, because the rest of adb's summary (rate, timing) may
    // vary.
    EXPECT_EQ(log[2].rfind("返回：/sdcard/handlelog.txt: 1 file pulled", 0), 0u) << log[2];
    // Saved path is folder plus file name. The separator already ends folder, so the desktop
    // default gives "<desktop>/handlelog.txt".
    EXPECT_EQ(log[3], "文件保存在：" + folder + "handlelog.txt");
    EXPECT_TRUE(boxTexts(app).empty());
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_拷贝));
  }
}

// A pull whose summary comes before the error for the same file, adb exiting with 1:
// the user reads the failure and adb's reason, never where the file was saved.
TEST(Download, ASummaryBeforeAnErrorIsAFailure) {
  TransferRig rig;
  // Both lines arrive on standard error and adb exits with 1, so the summary alone must not decide
  // the outcome.
  rig.adb.on("-s * pull *")
      .err(
          "/sdcard/handlelog.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n"
          "adb: error: cannot write '/tmp/handlelog.txt': No space left on device\n")
      .exitCode(1);
  AppFixture& app = rig.startOnPage();
  // A folder typed without a trailing separator. No pull succeeds here, so its joined form is
  // never shown.
  app.window.type(ControlId::编辑框_拷贝文件存放路径, "/tmp");
  rig.click(ControlId::按钮_拷贝);
  // The reason shown is adb's error line, not the summary that precedes it.
  EXPECT_EQ(rig.textLines().back(),
            "文件下载失败：adb: error: cannot write '/tmp/handlelog.txt': No space left on device");
  // No line may claim a saved location once the pull has failed.
  for (const std::string& line : rig.textLines()) EXPECT_EQ(line.rfind("文件保存在：", 0), std::string::npos) << line;
  // The button is enabled again after a failure as well as after a success.
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_拷贝));
}

TEST(Download, RefusesWithoutADeviceOrWithoutNameOrFolder) {
  struct Case {
    const char* stateAnswer;  // on standard error, as adb prints its refusals
    const char* name;
    const char* folder;
    const char* message;
    std::size_t adbCalls;
  };
  // Each case expects exactly one adb call, the get-state itself. The name and folder cases show
  // that the state is checked before the boxes, and that an empty box stops the work before any
  // pull.
  const Case cases[] = {
      {"error: no devices/emulators found\n", "handlelog.txt", "/tmp/", "未连接设备，请重新连接", 1},
      {"error: device offline\n", "handlelog.txt", "/tmp/", "未连接设备，请重新连接", 1},
      {nullptr, "", "/tmp/", "请输入文件名，不支持中文", 1},
      {nullptr, "handlelog.txt", "", "请选择保存路径", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TransferRig rig;
    if (c.stateAnswer != nullptr) {
      // Replacing the scenario removes the rig's "device" answer, so only this refusing rule
      // answers get-state.
      rig.adb = Scenario();
      rig.adb.on("get-state").err(c.stateAnswer).exitCode(1);
    }
    // A catch-all answer that would look like a successful pull. If the window wrongly went on to
    // pull, the call count would catch it, not the message.
    rig.adb.on("*").err("1 file pulled\n");
    AppFixture& app = rig.startOnPage();
    app.window.type(ControlId::编辑框_拷贝文件名, c.name);
    app.window.type(ControlId::编辑框_拷贝文件存放路径, c.folder);
    rig.click(ControlId::按钮_拷贝);

    // Exactly one box, with the message for this case, and nothing else.
    EXPECT_EQ(boxTexts(app), std::vector<std::string>{c.message});
    EXPECT_EQ(rig.argumentsOf("adb").size(), c.adbCalls) << "nothing pulled";
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_拷贝));
  }
}

TEST(Download, EveryPathReachesAdbAsOneArgumentAndNothingRunsOnTheComputer) {
  TestRunDir planted;
  for (const std::string& word : hostileWords(planted.folderText())) {
    SCOPED_TRACE(word);
    TransferRig rig;
    AppFixture& app = rig.startOnPage();
    // With a device selected, "-s" carries its serial instead of the typed address.
    app.app.selectedTarget.set("emulator-5554");
    const std::string directory = "/sdcard/" + word + "/";
    app.window.type(ControlId::编辑框_设备目录, directory);
    app.window.type(ControlId::编辑框_拷贝文件名, word);
    // The folder ends in a separator, as the desktop default does, and is still passed to adb
    // exactly as typed.
    const std::string folder = planted.folderText() + kPathSeparator + word + kPathSeparator;
    app.window.type(ControlId::编辑框_拷贝文件存放路径, folder);
    rig.click(ControlId::按钮_拷贝);
    // Every word, whatever quotes, spaces, percent signs or backticks it holds, must arrive as
    // exactly one argument for the directory-plus-name and one for the folder.
    EXPECT_EQ(rig.argumentsOf("adb"),
              (Calls{{"get-state"}, {"-s", "emulator-5554", "pull", directory + word, folder}}));
  }
  // Checked once after all words, so a command planted by any of them would leave a file behind.
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a path ran a command";
}

TEST(Download, TheFolderDialogFillsTheBoxAndItsCancelResetsItToTheDesktop) {
  TransferRig rig;
  AppFixture& app = rig.startOnPage();
  // Queues the path the next folder dialog returns. A space and non-ASCII text must pass through
  // unchanged.
  app.window.answerNextFolder("/home/u/下载 文件");
  rig.click(ControlId::按钮_选择存放路径);
  EXPECT_EQ(app.window.text(ControlId::编辑框_拷贝文件存放路径), "/home/u/下载 文件");
  // No answer is queued, so the dialog reports a cancel. Unlike the upload file dialog, a cancel
  // here resets the box to the desktop folder.
  rig.click(ControlId::按钮_选择存放路径);  // cancelled
  EXPECT_EQ(app.window.text(ControlId::编辑框_拷贝文件存放路径), desktopFolderWithSeparator());
}

// --- Upload -----------------------------------------------------------------------

TEST(Upload, PushesTheChosenFileIntoThePresetDirectory) {
  TransferRig rig;
  // The push summary arrives on standard error, as in the current adb cases below.
  rig.adb.on("-s * push *").err(kPushedAnswer);
  AppFixture& app = rig.startOnPage();
  const std::string local = "/home/u/我的 文件/x.apk";
  app.window.answerNextOpenFile(local);
  rig.click(ControlId::按钮_选择上传文件);
  EXPECT_EQ(app.window.text(ControlId::编辑框_上传文件路径), local);
  // Item 2 presets /system/app/ as the device directory, the second argument of the push.
  app.window.choose(ControlId::组合框_存储选项, 2);
  app.app.selectedTarget.set("emulator-5554");
  rig.click(ControlId::按钮_上传文件);

  // An upload sends no get-state first, unlike a download: the push is the only adb call.
  EXPECT_EQ(rig.argumentsOf("adb"), (Calls{{"-s", "emulator-5554", "push", local, "/system/app/"}}));
  const std::vector<std::string> log = rig.textLines();
  ASSERT_EQ(log.size(), 3u);
  // The upload echo starts with its own prefix and plain "adb", without the tool directory the
  // download echo carries, and quotes only the local path.
  EXPECT_EQ(log[0], "发送：adb -s emulator-5554 push " + quoteArgument(local) + " /system/app/");
  EXPECT_EQ(log[1].rfind("返回：/tmp/x.apk: 1 file pushed", 0), 0u) << log[1];
  EXPECT_EQ(log[2], "上传成功");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_上传文件));

  // A cancelled dialog keeps the file chosen before.
  rig.click(ControlId::按钮_选择上传文件);
  // No file answer is queued, so this dialog is cancelled. The box keeps the file chosen before.
  EXPECT_EQ(app.window.text(ControlId::编辑框_上传文件路径), local);
}

TEST(Upload, PresetsWriteTheirDirectoryAndPutTheFocusOnTheFile) {
  TransferRig rig;
  AppFixture& app = rig.startOnPage();
  const char* expected[] = {"/sdcard/", "/data/app/", "/system/app/"};
  // Items are chosen in the order 2, 1, 0, and the directory is overwritten before each choice.
  // Every preset must therefore write its own text rather than leave the previous one.
  for (int item : {2, 1, 0}) {
    app.window.type(ControlId::编辑框_上传目录, "/elsewhere/");
    app.window.choose(ControlId::组合框_存储选项, item);
    // The item index selects the directory: 0 is /sdcard/, 1 is /data/app/, 2 is /system/app/.
    EXPECT_EQ(app.window.text(ControlId::编辑框_上传目录), expected[item]);
    // Focus moves to the local file box after every preset.
    EXPECT_EQ(app.window.focused(), ControlId::编辑框_上传文件路径);
  }
}

TEST(Upload, RefusesWithoutFileOrDirectory) {
  struct Case {
    std::string file;
    std::string directory;
    const char* message;
  };
  for (const Case& c : {Case{"", "/sdcard/", "请选择上传文件"}, Case{"/tmp/x.apk", "", "请输入设备目录"}}) {
    SCOPED_TRACE(c.message);
    TransferRig rig;
    AppFixture& app = rig.startOnPage();
    // The file path is set directly rather than typed, in this and the later upload tests.
    app.window.setText(ControlId::编辑框_上传文件路径, c.file);
    app.window.type(ControlId::编辑框_上传目录, c.directory);
    rig.click(ControlId::按钮_上传文件);
    EXPECT_EQ(boxTexts(app), std::vector<std::string>{c.message});
    // Validation precedes every adb call, including any state check: a refused upload runs adb
    // zero times.
    EXPECT_TRUE(rig.argumentsOf("adb").empty());
    // A refused upload writes nothing to the log; only the message box tells the user.
    EXPECT_TRUE(rig.log().empty());
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_上传文件));
  }
}

// Success only when adb says the file was pushed; every other answer a failure in adb's
// own words, the two errors everyone meets in words of their own.
TEST(Upload, TheVerdictFollowsAdbsAnswerOnEitherStream) {
  struct Case {
    std::string answer;
    bool onStandardError;
    int exitCode;
    std::string verdict;
  };
  // Only two errors get translated: adb's "Read-only file system" and "No such file or directory".
  // Any other answer is shown verbatim, and the lower-case "read-only" spelling is not translated.
  // An empty answer with status 1 gets the no-result message.
  const Case cases[] = {
      {kPushedAnswer, true, 0, "上传成功"},
      {kPushedAnswer, false, 0, "上传成功"},
      {"adb: error: failed to copy '/tmp/x.apk' to '/system/app/x.apk': remote couldn't create file: Read-only "
       "file system\n",
       true, 1, "上传失败：只读文件系统"},
      {"adb: error: cannot stat '/tmp/x.apk': No such file or directory\n", true, 1, "上传失败：没有这样的文件或目录"},
      {"adb.exe: no devices/emulators found\n", true, 1, "上传失败：adb.exe: no devices/emulators found"},
      {"adb: error: failed to copy '/tmp/x.apk' to '/data/app/x.apk': remote secure_mkdirs() failed: Permission "
       "denied\n",
       true, 1,
       "上传失败：adb: error: failed to copy '/tmp/x.apk' to '/data/app/x.apk': remote secure_mkdirs() failed: "
       "Permission denied"},
      // Only adb's own spelling is its Read-only answer.
      {"adb: error: remote read-only file system\n", true, 1, "上传失败：adb: error: remote read-only file system"},
      {"", true, 1, "上传失败：adb 没有返回结果"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TransferRig rig;
    FakeRule& push = rig.adb.on("-s * push *");
    (c.onStandardError ? push.err(c.answer) : push.out(c.answer)).exitCode(c.exitCode);
    AppFixture& app = rig.startOnPage();
    // No device is selected, so the push goes to the typed address. Only the verdict line matters
    // here.
    app.window.setText(ControlId::编辑框_上传文件路径, "/tmp/x.apk");
    rig.click(ControlId::按钮_上传文件);
    EXPECT_EQ(rig.verdict(), c.verdict);
  }
}

// The user-visible line for a push whose summary comes before the device's error and
// adb exits with 1: a failure in adb's words, not the summary's.
TEST(Upload, ASummaryBeforeAnErrorIsAFailure) {
  TransferRig rig;
  // Summary first, then the device's fchown error, with exit 1: the verdict must take the error
  // line as its reason.
  rig.adb.on("-s * push *")
      .err(
          "/tmp/x.apk: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)\n"
          "adb: error: failed to copy '/tmp/x.apk' to '/data/local/tmp/x.apk': remote fchown() failed uid: 0 gid: "
          "0: Operation not permitted\n")
      .exitCode(1);
  AppFixture& app = rig.startOnPage();
  app.window.setText(ControlId::编辑框_上传文件路径, "/tmp/x.apk");
  rig.click(ControlId::按钮_上传文件);
  EXPECT_EQ(rig.verdict(),
            "上传失败：adb: error: failed to copy '/tmp/x.apk' to '/data/local/tmp/x.apk': remote fchown() failed uid: "
            "0 gid: 0: Operation not permitted");
}

// Push and move, from adb's status and lines: every age of adb, both streams merged
// as written, Windows line ends.
TEST(WriteVerdict, PushAndMove) {
  struct Case {
    WriteSuccess kind;
    int exitCode;
    std::string answer;
    std::string verdict;
  };
  // One fchown error reused in several cases, so the expected verdict can repeat it exactly.
  const std::string fchown =
      "adb: error: failed to copy 'BUILD' to './data/local/tmp/BUILD': remote fchown() failed uid: 0 gid: 0: "
      "Operation not permitted";
  // Pushed needs a push summary with no error line and status 0. An error line after a summary
  // fails even with status 0. Status 1 with a summary alone shows that summary as the reason. A
  // file whose name contains "Read-only file system" is still a success. Silent succeeds on no
  // output, or on only adb's daemon notices. For both kinds, CR LF and CR CR LF endings are
  // stripped from the reason.
  const Case cases[] = {
      {WriteSuccess::Pushed, 0, "C:\\tmp\\x.apk: 1 file pushed, 0 skipped. 33.9 MB/s (1 bytes in 0.3s)\r\n",
       "上传成功"},
      {WriteSuccess::Pushed, 0, "x.apk: 2 files pushed. 734 files skipped. 6.5 MB/s (1 bytes in 1.000s)\n", "上传成功"},
      // adb before 2016 gave the rate alone.
      {WriteSuccess::Pushed, 0, "1234 KB/s (5678 bytes in 0.100s)\n", "上传成功"},
      {WriteSuccess::Pushed, 0, "* daemon started successfully\nx: 1 file pushed, 0 skipped.\n", "上传成功"},
      // A file named after an error is still pushed.
      {WriteSuccess::Pushed, 0, "/tmp/Read-only file system.apk: 1 file pushed, 0 skipped.\n", "上传成功"},
      {WriteSuccess::Pushed, 1, "BUILD: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)\n" + fchown + "\n",
       "上传失败：" + fchown},
      {WriteSuccess::Pushed, 0, "BUILD: 1 file pushed, 0 skipped.\r\n" + fchown + "\r\n", "上传失败：" + fchown},
      {WriteSuccess::Pushed, 1, "BUILD: 1 file pushed, 0 skipped.\n", "上传失败：BUILD: 1 file pushed, 0 skipped."},
      {WriteSuccess::Pushed, 0, "", "上传失败：adb 没有返回结果"},
      {WriteSuccess::Pushed, 1,
       "adb: error: failed to copy 'x' to '/system/app/x': remote couldn't create file: Read-only file system\n",
       "上传失败：只读文件系统"},
      {WriteSuccess::Pushed, 1, "failed to copy 'x' to '/system/app/x': couldn't create file: Read-only file system\n",
       "上传失败：只读文件系统"},
      // Debian's adb 29: the error, then the summary of nothing pushed.
      {WriteSuccess::Pushed, 1,
       "adb: error: failed to copy 'f.txt' to '/system/app/f.txt': remote couldn't create file: Read-only file "
       "system\nf.txt: 0 files pushed, 0 skipped. 0.0 MB/s (3 bytes in 0.000s)\n",
       "上传失败：只读文件系统"},
      {WriteSuccess::Pushed, 1, "adb.exe: error: cannot stat 'C:\\x.apk': No such file or directory\r\n",
       "上传失败：没有这样的文件或目录"},
      {WriteSuccess::Pushed, 1, "adb: error: failed to copy 'x' to '/cache/x': remote No space left on device\n",
       "上传失败：adb: error: failed to copy 'x' to '/cache/x': remote No space left on device"},
      {WriteSuccess::Silent, 0, "", "上传成功"},
      // adb's own notice about its server says nothing about the move.
      {WriteSuccess::Silent, 0, "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n",
       "上传成功"},
      {WriteSuccess::Silent, 1, "", "上传失败：adb 没有返回结果"},
      {WriteSuccess::Silent, 0, "mv: bad '/sdcard/x.apk': Read-only file system\r\r\n", "上传失败：只读文件系统"},
      {WriteSuccess::Silent, 0, "mv: can't rename '/sdcard/x.apk': Invalid cross-device link\n",
       "上传失败：mv: can't rename '/sdcard/x.apk': Invalid cross-device link"},
      {WriteSuccess::Silent, 255, "error: closed\n", "上传失败：error: closed"},
  };
  // Each answer is given as one merged text, the way both streams would be joined, and its verdict
  // compared with the expected one.
  for (const Case& c : cases)
    EXPECT_EQ(writeVerdict(ToolRun{c.answer, c.exitCode, true}, c.kind), c.verdict) << c.answer;
  // A default-constructed ToolRun also yields the no-result message.
  EXPECT_EQ(writeVerdict(ToolRun{}, WriteSuccess::Silent), "上传失败：adb 没有返回结果");
}

TEST(FilePulled, StatusErrorsAndSummaryTogether) {
  struct Case {
    int exitCode;
    std::string answer;
    bool pulled;
  };
  // A pull counts only with status 0 and a pulled summary or a rate line. Status 1 fails even with
  // a summary. An empty answer fails. A "does not exist" line followed by "error: closed" fails
  // with status 0. A remote file named error.log still counts as pulled.
  const Case cases[] = {
      {0, "/sdcard/a.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n", true},
      {0, "/sdcard/a.txt: 1 file pulled, 0 skipped.\r\n", true},
      {0, "4 KB/s (12 bytes in 0.003s)\r\r\n", true},
      {0, "/sdcard/error.log: 1 file pulled, 0 skipped.\n", true},
      {0, "", false},
      {1, "/sdcard/a.txt: 1 file pulled, 0 skipped.\n", false},
      {1, "/sdcard/a.txt: 1 file pulled, 0 skipped.\nadb: error: cannot write 'C:\\a.txt': No space left on device\n",
       false},
      {1, "adb: error: failed to stat remote object '/sdcard/a.txt': Permission denied\n", false},
      {1, "adb.exe: error: failed to stat remote object '/sdcard/a.txt': No such file or directory\r\n", false},
      {0, "remote object '/sdcard/a.txt' does not exist\nerror: closed\n", false},
      // Debian's adb 29 with a device without stat v2.
      {1, "adb: error: remote object '/sdcard/a.txt' does not exist\n", false},
  };
  // The ToolRun is built the same way as in WriteVerdict, so both verdicts read the same
  // merged-answer shape.
  for (const Case& c : cases) EXPECT_EQ(filePulled(ToolRun{c.answer, c.exitCode, true}), c.pulled) << c.answer;
}

TEST(Upload, WithoutAdbTheUploadFails) {
  TransferRig rig;
  AppFixture& app = rig.startOnPage();
  // adb is removed after the window has started, so only the click finds it missing. The verdict
  // is the no-result failure and the button is enabled again.
  rig.removeTool("adb");
  app.window.setText(ControlId::编辑框_上传文件路径, "/tmp/x.apk");
  rig.click(ControlId::按钮_上传文件);
  EXPECT_EQ(rig.verdict(), "上传失败：adb 没有返回结果");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_上传文件));
}

TEST(Upload, EveryPathReachesAdbAsOneArgumentAndNothingRunsOnTheComputer) {
  TestRunDir planted;
  for (const std::string& word : hostileWords(planted.folderText())) {
    SCOPED_TRACE(word);
    TransferRig rig;
    // Any adb call answers with a successful push, so each word's verdict must read as success.
    rig.adb.on("*").err(kPushedAnswer);
    AppFixture& app = rig.startOnPage();
    const std::string local = planted.folderText() + kPathSeparator + word;
    app.window.setText(ControlId::编辑框_上传文件路径, local);
    app.window.type(ControlId::编辑框_上传目录, "/sdcard/" + word + "/");
    rig.click(ControlId::按钮_上传文件);
    // The local path and the remote directory each reach adb as one argument, sent to the typed
    // address because no device is selected.
    EXPECT_EQ(rig.argumentsOf("adb"), (Calls{{"-s", kTypedAddress, "push", local, "/sdcard/" + word + "/"}}));
    EXPECT_EQ(rig.verdict(), "上传成功");
  }
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a path ran a command";
}

TEST(Upload, ADroppedFileFillsThePathAndAnythingElseIsRefused) {
  TransferRig rig;
  AppFixture& app = rig.startOnPage();
  TestRunDir files;
  const std::string file = files.folderText() + kPathSeparator + "my app (1).apk";
  // A real file whose name has spaces and parentheses, so the accepted drop passes a path that
  // exists.
  std::ofstream(files.folder() / "my app (1).apk") << "apk";
  // A real directory, for the case that must refuse folders.
  std::filesystem::create_directory(files.folder() / "folder");
  const std::string folder = files.folderText() + kPathSeparator + "folder";

  struct Case {
    std::vector<std::string> paths;
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {{file, file}, "一次只能上传一个文件，请只拖入一个文件"},
      {{folder}, "只能上传文件，不能上传文件夹"},
      {{files.folderText() + kPathSeparator + "gone.apk"}, "只能上传文件，不能上传文件夹"},
      {{}, "一次只能上传一个文件，请只拖入一个文件"},
      {{file}, nullptr},
  };
  std::vector<std::string> expectedBoxes;
  // The same window serves every case, so refusals pile up. expectedBoxes grows by one message per
  // refused drop, and the accepted drop adds none.
  for (const Case& c : cases) {
    app.window.dropFiles(c.paths);
    if (c.message != nullptr) expectedBoxes.emplace_back(c.message);
    EXPECT_EQ(boxTexts(app), expectedBoxes);
    // A refused drop leaves the path box empty. Only the single existing file fills it.
    EXPECT_EQ(app.window.text(ControlId::编辑框_上传文件路径), c.message == nullptr ? file : "");
  }

  // Another page of the tab control takes no drops.
  app.window.setText(ControlId::编辑框_上传文件路径, "");
  // Page 0 of the same tab control is selected, and then the drop must leave the box as it was.
  app.window.selectPage(ControlId::高级选择夹1, 0);
  app.window.dropFiles({file});
  EXPECT_EQ(app.window.text(ControlId::编辑框_上传文件路径), "");
}

// --- Move into /system/app/ -------------------------------------------------------

TEST(Move, MovesTheFileUnderItsOwnOrANewName) {
  // An empty new name leaves "/system/app/" as the destination, so mv keeps the file's name.
  // "y.apk" renames it.
  for (const char* newName : {"", "y.apk"}) {
    SCOPED_TRACE(newName);
    TransferRig rig;
    AppFixture& app = rig.startOnPage();
    app.window.type(ControlId::编辑框_内部上传文件名, "x.apk");
    app.window.type(ControlId::编辑框_内部上传保存文件名, newName);
    rig.click(ControlId::按钮_内部文件上传);

    // With nothing typed into 编辑框_内部文件路径, the source directory is /sdcard/, read from the box's
    // default.
    EXPECT_EQ(rig.argumentsOf("adb"),
              (Calls{{"-s", kTypedAddress, "shell", "mv", "/sdcard/x.apk", std::string("/system/app/") + newName}}));
    // The full log, empty lines included. mv prints nothing, so the answer line is the bare
    // prefix, followed by the success verdict.
    EXPECT_EQ(rig.log(), (std::vector<std::string>{std::string("发送：adb -s ") + kTypedAddress +
                                                       " shell mv /sdcard/x.apk /system/app/" + newName,
                                                   "返回：", "上传成功"}));
    EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_内部文件上传));
  }
}

TEST(Move, RefusesWithoutDirectoryOrNameAndPointsAtTheBox) {
  struct Case {
    const char* directory;
    const char* name;
    const char* message;
    ControlId box;
  };
  // Each refusal also moves the focus to the box that needs filling.
  const Case cases[] = {
      {"", "x.apk", "请输入外部存储路径", ControlId::编辑框_内部文件路径},
      {"/sdcard/", "", "请选择上传文件", ControlId::编辑框_内部上传文件名},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TransferRig rig;
    AppFixture& app = rig.startOnPage();
    app.window.type(ControlId::编辑框_内部文件路径, c.directory);
    app.window.type(ControlId::编辑框_内部上传文件名, c.name);
    rig.click(ControlId::按钮_内部文件上传);
    EXPECT_EQ(boxTexts(app), std::vector<std::string>{c.message});
    EXPECT_EQ(app.window.focused(), c.box);
    // As with the upload, a refused move calls adb zero times and writes no log line.
    EXPECT_TRUE(rig.argumentsOf("adb").empty());
    EXPECT_TRUE(rig.log().empty());
  }
}

// mv says nothing when it succeeds; any text is a failure, in adb's or the shell's words.
TEST(Move, TheVerdictFollowsTheAnswer) {
  struct Case {
    const char* directory;
    std::string answer;  // on standard error, where the device shell and adb write errors
    std::string verdict;
  };
  // Only the empty answer succeeds. Read-only and no-such-file texts are translated, and adb's or
  // the shell's other texts are shown as they stand.
  const Case cases[] = {
      {"/sdcard/", "", "上传成功"},
      {"/sdcard/", "mv: bad '/sdcard/x.apk': Read-only file system\n", "上传失败：只读文件系统"},
      // Directory and name joined as they stand: the device finds no such file.
      {"/sdcard", "mv: bad '/sdcardx.apk': No such file or directory\n", "上传失败：没有这样的文件或目录"},
      {"/sdcard/", "adb.exe: no devices/emulators found\n", "上传失败：adb.exe: no devices/emulators found"},
      {"/sdcard/", "mv: /system/app/x.apk: Permission denied\n", "上传失败：mv: /system/app/x.apk: Permission denied"},
      {"/sdcard/", "error: device offline\n", "上传失败：error: device offline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TransferRig rig;
    // The exit status follows the answer: 0 when empty, 1 otherwise, so the status never
    // contradicts the words.
    rig.adb.on("-s * shell mv *").err(c.answer).exitCode(c.answer.empty() ? 0 : 1);
    AppFixture& app = rig.startOnPage();
    app.window.type(ControlId::编辑框_内部文件路径, c.directory);
    app.window.type(ControlId::编辑框_内部上传文件名, "x.apk");
    rig.click(ControlId::按钮_内部文件上传);
    ASSERT_EQ(rig.argumentsOf("adb").size(), 1u);
    // Argument 4 is mv's source. The directory and name are joined as typed, so "/sdcard" plus
    // "x.apk" gives "/sdcardx.apk".
    EXPECT_EQ(rig.argumentsOf("adb")[0][4], std::string(c.directory) + "x.apk");
    EXPECT_EQ(rig.verdict(), c.verdict);
  }
}

TEST(Move, WithoutAdbTheMoveFails) {
  TransferRig rig;
  AppFixture& app = rig.startOnPage();
  rig.removeTool("adb");
  // The directory box keeps its default, so only the missing adb can stop the move.
  app.window.type(ControlId::编辑框_内部上传文件名, "x.apk");
  rig.click(ControlId::按钮_内部文件上传);
  // Without adb the move gets the same no-result failure as the upload.
  EXPECT_EQ(rig.verdict(), "上传失败：adb 没有返回结果");
}

// The device shell reads each path back whole (quoted for it); the computer runs nothing.
TEST(Move, EveryPathIsQuotedForTheDeviceShellAndNothingRunsOnTheComputer) {
  TestRunDir planted;
  for (const std::string& word : hostileWords(planted.folderText())) {
    SCOPED_TRACE(word);
    TransferRig rig;
    AppFixture& app = rig.startOnPage();
    const std::string directory = "/sdcard/" + word + "/";
    app.window.type(ControlId::编辑框_内部文件路径, directory);
    app.window.type(ControlId::编辑框_内部上传文件名, word);
    app.window.type(ControlId::编辑框_内部上传保存文件名, word);
    rig.click(ControlId::按钮_内部文件上传);
    // adb shell hands its words to the device shell as a command line, so each path is wrapped
    // with quoteForSh. Plain paths such as "/sdcard/x.apk" arrive unchanged, as the move tests
    // above expect.
    EXPECT_EQ(
        rig.argumentsOf("adb"),
        (Calls{{"-s", kTypedAddress, "shell", "mv", quoteForSh(directory + word), quoteForSh("/system/app/" + word)}}));
  }
  // After all words, the host folder is still empty: no word ran as a command on this computer.
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a path ran a command";
}

}  // namespace
