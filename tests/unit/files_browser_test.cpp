/*
 * Tests the remote file browser in two layers: first the pure helpers parentDirectory and
 * listingEntries, then the FilesTest fixture, which drives the in-memory window against a fake
 * adb. Each fixture test scripts the fake's answers with adb.on before startWithDevice. It then
 * acts through listAgain or menu, which wait for the started work to settle, and checks the rows,
 * the labels, the log lines and the adb calls read back in UTF-8. utf8Calls returns every call
 * since start, in order, so the expected lists count each relisting too.
 */
#include "files/file_browser.h"
#include "files/remote_path.h"
#include "tests/unit/files_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::vector<std::string>>;

// A device shell command arrives as four arguments, the whole shell command being the last one, so
// these comparisons require it to reach adb as a single argument.
std::vector<std::string> lsCall(const std::string& shellCommand) { return {"-s", kSerial, "shell", shellCommand}; }

// The result always ends in "/". Empty pieces are skipped ("//a//b/" gives "/a/"), a relative path
// gains its leading slash, the root and the empty string stay "/", and a last piece without a
// trailing slash is dropped too.
TEST(ParentDirectory, DropsTheLastPieceAndSkipsEmptyOnes) {
  const std::pair<std::string, std::string> cases[] = {
      {"/sdcard/Download/", "/sdcard/"},
      {"/sdcard/a/b/", "/sdcard/a/"},
      {"/storage/", "/"},
      {"/", "/"},
      {"", "/"},
      {"sdcard/x/", "/sdcard/"},
      {"//a//b/", "/a/"},
      {"/sdcard/a", "/sdcard/"},
  };
  for (const auto& [directory, parent] : cases) EXPECT_EQ(parentDirectory(directory), parent) << directory;
}

// Per the cases, "a.txt" and ".nomedia" are files while "base.apk.bak" and "end." are folders; a
// blank line is a folder with an empty name.
TEST(ListingEntries, OneEntryPerLineTypedByTheDotRule) {
  const std::string b = kToolLineBreak;
  struct Case {
    const char* what;
    std::string answer;
    std::vector<std::pair<std::string, bool>> expected;  // shown name, folder
  };
  const Case cases[] = {
      {"dot rule",
       "Download" + b + "a.txt" + b + "base.apk.bak" + b + ".nomedia" + b + "end." + b,
       {{"Download", true}, {"a.txt", false}, {"base.apk.bak", true}, {".nomedia", false}, {"end.", true}}},
      {"a blank line counts, nothing after the last break",
       "a" + b + b + "b.c" + b,
       {{"a", true}, {"", true}, {"b.c", false}}},
      {"no final break", "x.y", {{"x.y", false}}},
      {"empty answer", "", {}},
      {"carriage returns of a terminal", "a.txt\r" + b + "b\r\r" + b, {{"a.txt", false}, {"b", true}}},
      {"UTF-8 names shown in code page 936", utf8(u8"中文.txt") + b, {{"中文.txt", false}}},
  };
  // Every entry must carry the listed directory, whatever its name.
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, bool>> found;
    for (const RemoteEntry& entry : listingEntries("/sdcard/", c.answer)) {
      found.emplace_back(entry.shownName, entry.folder);
      EXPECT_EQ(entry.directory, "/sdcard/");
    }
    EXPECT_EQ(found, c.expected) << c.what;
  }
  // deviceName keeps the device's UTF-8 bytes, while shownName is the code page 936 text compared
  // above.
  EXPECT_EQ(listingEntries("/d/", utf8(u8"中文.txt") + b).at(0).deviceName, utf8(u8"中文.txt"));
}

TEST_F(FilesTest, ListsTheDirectoryOfThePathBoxIntoTheList) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"Download", "a.txt", "", "base.apk.bak"}));
  AppFixture& app = startWithDevice();
  listAgain();

  // The blank line of the answer becomes row 3 with an empty name; rows are numbered from 1.
  EXPECT_EQ(
      rows(),
      (Rows{
          {"1", "文件夹", "Download"}, {"2", "文件", "a.txt"}, {"3", "文件夹", ""}, {"4", "文件夹", "base.apk.bak"}}));
  EXPECT_EQ(app.window.text(ControlId::标签_目录数量), "数量：4");
  EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), "/sdcard/");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_返回目录首页));
  EXPECT_EQ(utf8Calls(), Calls{lsCall("ls /sdcard/")});
  const std::vector<std::string> log = this->log();
  ASSERT_FALSE(log.empty());
  // rfind at position 0 is a prefix check: only the start is fixed, since the rest is the shell
  // command in whatever quoting it was given.
  EXPECT_EQ(log[0].rfind("发送：" + toolDirectory() + "adb -s SER shell ", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "返回：Download");
}

// No rule is scripted, so the fake answers nothing, and the old row must still be cleared.
TEST_F(FilesTest, AnEmptyAnswerListsNothing) {
  AppFixture& app = startWithDevice();
  app.window.setRows(ControlId::超级列表框_文件列表, {{"1", "文件", "old.txt"}});
  listAgain();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(app.window.text(ControlId::标签_目录数量), "数量：0");
  EXPECT_EQ(log().back(), "返回：");
}

// With no device chosen, one box is shown, the count label loses its number, and no adb call is
// made.
TEST_F(FilesTest, WithoutADeviceAListingSendsNothing) {
  AppFixture& app = start();
  app.window.setRows(ControlId::超级列表框_文件列表, {{"1", "文件", "old.txt"}});
  listAgain();
  ASSERT_EQ(app.window.shownBoxes().size(), 1u);
  EXPECT_EQ(app.window.shownBoxes()[0].text, "请选择操作设备");
  EXPECT_EQ(app.window.shownBoxes()[0].title, "信息：");
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(app.window.text(ControlId::标签_目录数量), "数量：");
  EXPECT_TRUE(run.calls("adb").empty());
  EXPECT_TRUE(log().empty() || (log().size() == 1 && log()[0].empty()));
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_返回目录首页));
}

TEST_F(FilesTest, EntersAFolderAndClimbsBackButNotAboveTheStorage) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"Music", "a.txt"}));
  adb.on("-s SER shell ls /sdcard/Music/").out(answerLines({"song.mp3"}));
  AppFixture& app = startWithDevice();
  // /sdcard/ is the floor: climbing from it starts no listing, yet settle still succeeds.
  app.window.click(ControlId::按钮_返回上级目录);  // at /sdcard/: nothing at all
  ASSERT_TRUE(app.settle());
  EXPECT_TRUE(run.calls("adb").empty());

  listAgain();
  menu(0, StorageMenuItem::进入目录);
  EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), "/sdcard/Music/");
  EXPECT_EQ(rows(), (Rows{{"1", "文件", "song.mp3"}}));

  app.window.click(ControlId::按钮_返回上级目录);
  ASSERT_TRUE(app.settle());
  EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), "/sdcard/");
  EXPECT_EQ(rows(), (Rows{{"1", "文件夹", "Music"}, {"2", "文件", "a.txt"}}));
  // Entering and climbing each list afresh, so three ls calls in all.
  EXPECT_EQ(utf8Calls(), (Calls{lsCall("ls /sdcard/"), lsCall("ls /sdcard/Music/"), lsCall("ls /sdcard/")}));
}

TEST_F(FilesTest, TheMenuOffersWhatSuitsTheSelectedRow) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"a.txt", "Music"}));
  AppFixture& app = startWithDevice();
  listAgain();
  // Row -1 selects nothing, row 0 is the file a.txt and row 1 the folder Music; each vector below
  // gives the four items' enabled states in the commented order.
  for (int row : {-1, 0, 1}) app.window.rightPress(ControlId::超级列表框_文件列表, row);
  // 进入目录, 删除, 新建文件夹, 下载文件
  EXPECT_EQ(app.window.shownMenus(),
            (std::vector<std::vector<bool>>{
                {false, false, true, false}, {false, true, true, true}, {true, true, true, false}}));
}

TEST_F(FilesTest, DeletesAFolderRecursivelyAndAFileAloneThenListsAgain) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"Music", "a.txt"}));
  // Only the file's delete fails; the fake's rule matches any call containing "rm", the folder's
  // too.
  adb.on("*rm*").err("rm: /sdcard/a.txt: Permission denied\n").exitCode(1);
  AppFixture& app = startWithDevice();
  listAgain();
  menu(0, StorageMenuItem::删除);
  menu(1, StorageMenuItem::删除);
  // A folder is removed with -r, a file without, and each delete is followed by a fresh listing.
  EXPECT_EQ(utf8Calls(), (Calls{lsCall("ls /sdcard/"), lsCall("rm -r /sdcard/Music"), lsCall("ls /sdcard/"),
                                lsCall("rm /sdcard/a.txt"), lsCall("ls /sdcard/")}));
  bool sawInput = false, sawError = false;
  for (const std::string& line : log()) {
    sawInput = sawInput || line.rfind("输入：" + toolDirectory() + "adb -s SER shell ", 0) == 0;
    sawError = sawError || line == "返回：rm: /sdcard/a.txt: Permission denied";
  }
  EXPECT_TRUE(sawInput);
  EXPECT_TRUE(sawError) << "the device's refusal reaches the log";
  // The fake's listing is unchanged, so both rows come back.
  EXPECT_EQ(app.window.rowCount(ControlId::超级列表框_文件列表), 2);
}

// The verdict of a delete or a new folder: adb's status and the device's own words (a
// device too old to pass the shell's status on answers a failure with status 0).
TEST(FilesVerdicts, DeleteAndNewFolderSayWhetherTheyWorked) {
  // Each case feeds one answer to both the rm and the mkdir rule, so one table serves both items.
  struct Case {
    StorageMenuItem item;
    std::string answer;  // on standard error, where the device's tools write errors
    int exitCode;
    std::string verdict;
  };
  // Status 0 with an error text still counts as a failure, a failure with no text gets its own
  // words, and trailing carriage returns are trimmed from the quoted error.
  const Case cases[] = {
      {StorageMenuItem::删除, "", 0, "已删除：a.txt"},
      {StorageMenuItem::删除, "rm: /sdcard/a.txt: Permission denied\n", 1,
       "删除失败：rm: /sdcard/a.txt: Permission denied"},
      {StorageMenuItem::删除, "rm: /sdcard/a.txt: Read-only file system\r\r\n", 0,
       "删除失败：rm: /sdcard/a.txt: Read-only file system"},
      {StorageMenuItem::删除, "adb.exe: device offline\r\n", 1, "删除失败：adb.exe: device offline"},
      {StorageMenuItem::删除, "", 1, "删除失败：adb 没有返回结果"},
      {StorageMenuItem::新建文件夹, "", 0, "已新建文件夹：new"},
      {StorageMenuItem::新建文件夹, "mkdir: '/sdcard/new': File exists\n", 1,
       "新建文件夹失败：mkdir: '/sdcard/new': File exists"},
      {StorageMenuItem::新建文件夹, "mkdir: '/sdcard/new': Permission denied\n", 0,
       "新建文件夹失败：mkdir: '/sdcard/new': Permission denied"},
      {StorageMenuItem::新建文件夹, "error: no devices/emulators found\n", 1,
       "新建文件夹失败：error: no devices/emulators found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A fresh rig per case keeps logs and calls from mixing.
    FilesRig rig;
    rig.adb.on("-s SER shell ls /sdcard/").out(answerLines({"a.txt"}));
    rig.adb.on("*rm*").err(c.answer).exitCode(c.exitCode);
    rig.adb.on("*mkdir*").err(c.answer).exitCode(c.exitCode);
    AppFixture& app = rig.startWithDevice();
    rig.listAgain();
    app.window.answerNextForm(std::vector<std::string>{"new"});
    // Delete acts on row 0 (a.txt); a new folder needs no selected row.
    rig.menu(c.item == StorageMenuItem::删除 ? 0 : -1, c.item);
    const std::vector<std::string> log = rig.log();
    EXPECT_NE(std::find(log.begin(), log.end(), c.verdict), log.end());
  }
}

TEST_F(FilesTest, ADeleteWithoutADeviceSendsNothing) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"a.txt"}));
  AppFixture& app = startWithDevice();
  listAgain();
  // The device is cleared after listing, so only that first ls call may exist.
  app.app.selectedTarget.set("");
  menu(0, StorageMenuItem::删除);
  EXPECT_EQ(utf8Calls().size(), 1u);
  ASSERT_EQ(app.window.shownBoxes().size(), 1u);
  EXPECT_EQ(app.window.shownBoxes()[0].text, "请选择操作设备");
}

TEST_F(FilesTest, NewFolderCreatesTheTypedNameInTheDirectoryOnShow) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"a.txt"}));
  AppFixture& app = startWithDevice();
  listAgain();
  // Each attempt shows the form: a cancel (nullopt) and an empty name both send nothing.
  app.window.answerNextForm(std::nullopt);
  menu(-1, StorageMenuItem::新建文件夹);
  app.window.answerNextForm(std::vector<std::string>{""});
  menu(-1, StorageMenuItem::新建文件夹);
  EXPECT_EQ(utf8Calls().size(), 1u) << "a cancelled or empty name sends nothing";

  app.window.answerNextForm(std::vector<std::string>{"新 建"});
  menu(-1, StorageMenuItem::新建文件夹);
  const Calls calls = utf8Calls();
  ASSERT_EQ(calls.size(), 3u);
  ASSERT_EQ(calls[1].size(), 4u);
  // shellWords undoes the quoting, so the test checks that the spaced name reaches sh as one word,
  // without fixing a quoting style.
  EXPECT_EQ(shellWords(calls[1][3]), (std::vector<std::string>{"mkdir", utf8(u8"/sdcard/新 建")}));
  EXPECT_EQ(calls[2], lsCall("ls /sdcard/"));
  ASSERT_EQ(app.window.shownForms().size(), 3u);
  EXPECT_EQ(app.window.shownForms()[0].title, "新建文件夹");
}

TEST_F(FilesTest, OverlappingListingsEndWithTheNewestWhole) {
  // This listing is held back until release("older") is called, so its answer can be made to
  // arrive after the newer one.
  adb.on("-s SER shell ls /sdcard/x/").waitForRelease("older").out(answerLines({"old.txt", "older.txt"}));
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"new.txt"}));
  AppFixture& app = startWithDevice();
  app.window.setText(ControlId::编辑框_外置存储当前路径, "/sdcard/x/");
  app.window.click(ControlId::按钮_返回目录首页);
  // The button stays disabled while a listing runs.
  EXPECT_FALSE(app.window.isEnabled(ControlId::按钮_返回目录首页));
  app.window.click(ControlId::按钮_返回上级目录);
  // The newer listing is shown, then the older one's answer arrives last.
  for (int i = 0; i < 2000 && rows().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  run.release("older");
  ASSERT_TRUE(app.settle());
  // The older answer, arriving last, must not replace the newer listing, and the button returns
  // only once both are done.
  EXPECT_EQ(rows(), (Rows{{"1", "文件", "new.txt"}}));
  EXPECT_EQ(app.window.text(ControlId::标签_目录数量), "数量：1");
  EXPECT_TRUE(app.window.isEnabled(ControlId::按钮_返回目录首页));
}

TEST_F(FilesTest, DownloadReportsTheSavedFileOnlyWhenItArrived) {
  adb.on("-s SER shell ls /sdcard/").out(answerLines({"a.txt", "gone.txt"}));
  adb.on("*pull /sdcard/a.txt*").err("/sdcard/a.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n");
  adb.on("*pull /sdcard/gone.txt*")
      .err("adb: error: failed to stat remote object '/sdcard/gone.txt': No such file or directory\n")
      .exitCode(1);
  AppFixture& app = startWithDevice();
  listAgain();
  std::string desktop = desktopFolder();
  // The saved path is the desktop folder with a separator appended when it lacks one.
  if (desktop.empty() || desktop.substr(desktop.size() - 1) != kPathSeparator) desktop += kPathSeparator;

  menu(0, StorageMenuItem::下载文件);
  EXPECT_EQ(utf8Calls().back(),
            (std::vector<std::string>{"-s", kSerial, "pull", "/sdcard/a.txt", encodeForDevice(desktop) + "a.txt"}));
  EXPECT_EQ(log().back(), "文件保存在：" + desktop + "a.txt");

  menu(1, StorageMenuItem::下载文件);
  EXPECT_EQ(log().back(),
            "文件下载失败：adb: error: failed to stat remote object '/sdcard/gone.txt': No such file or directory");
  // A failed pull must never be reported as saved.
  for (const std::string& line : log()) EXPECT_NE(line, "文件保存在：" + desktop + "gone.txt");

  // The summary of a file comes before that file's error, and adb exits with 1.
  adb = Scenario();
  adb.on("*pull*")
      .err(
          "/sdcard/a.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n"
          "adb: error: cannot write '" +
          encodeForDevice(desktop) + "a.txt': No space left on device\n")
      .exitCode(1);
  run.addTool("adb", adb);
  menu(0, StorageMenuItem::下载文件);
  // The error, not the earlier summary line, decides the verdict, and its path is shown decoded.
  EXPECT_EQ(log().back(), "文件下载失败：adb: error: cannot write '" + desktop + "a.txt': No space left on device");

  app.app.selectedTarget.set("");
  menu(0, StorageMenuItem::下载文件);
  // Four calls are the listing and three pulls: without a device the last download sends nothing.
  EXPECT_EQ(utf8Calls().size(), 4u);
  EXPECT_EQ(app.window.shownBoxes().back().text, "请选择操作设备");
}

}  // namespace
