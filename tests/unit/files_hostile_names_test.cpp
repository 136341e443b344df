// Names come from the device: whatever they hold, every operation on an entry touches
// exactly that entry, with the device's own bytes, and nothing runs on the computer.

#include "files/file_browser.h"
#include "tests/unit/files_fixture.h"

namespace {

using Words = std::vector<std::string>;

// Names the device shell, cmd or sh would act on, quotes, a backslash, wildcards, and
// names code page 936 cannot hold (shown as "?", itself a wildcard). Those that would
// run a command on the computer plant a file in `folder`. Names with exactly one dot
// are files, the others folders.
std::vector<std::string> hostileNames(const std::string& folder) {
  const std::string planted = folder + kPathSeparator + "pwned";
  return {
      "a b",
      "x;y",
      "x&calc",
      "a|b",
      "$(touch " + planted + "1)",
      "`touch " + planted + "2`",
      "x&echo pwned>" + planted + "3.txt",
      "it's",
      "q\"q",
      "back\\slash",
      "ends\\",
      "%PATH%",
      "^x",
      "*",
      "?",
      " lead and trail ",
      "-rf",
      "tab\there",
      utf8(u8"😀"),
      utf8(u8"中文 目录"),
      "a b.txt",
      "it's.txt",
      "$(id).txt",
      utf8(u8"😀.txt"),
      utf8(u8"报告;x.txt"),
  };
}

struct Operation {
  const char* what;
  StorageMenuItem item;
  bool onFiles;  // the menu offers it on a file (download) or a folder (enter)
};

TEST(HostileNames, EveryOperationTouchesExactlyTheNamedEntry) {
  TestRunDir planted;
  const std::vector<std::string> names = hostileNames(planted.folderText());
  for (const Operation& operation :
       {Operation{"enter", StorageMenuItem::进入目录, false}, Operation{"delete", StorageMenuItem::删除, false},
        Operation{"delete", StorageMenuItem::删除, true}, Operation{"download", StorageMenuItem::下载文件, true}}) {
    FilesRig rig;
    rig.adb.on("-s SER shell ls /sdcard/").out(answerLines(names));
    rig.adb.on("*pull*").err("1 file pulled\n");
    AppFixture& app = rig.startWithDevice();
    rig.listAgain();
    const auto listed = rig.rows();
    ASSERT_EQ(listed.size(), names.size());

    for (std::size_t row = 0; row < names.size(); ++row) {
      const std::string& name = names[row];
      SCOPED_TRACE(std::string(operation.what) + " " + name);
      const bool file = listed[row][1] == "文件";
      if (file != operation.onFiles) continue;
      EXPECT_EQ(listed[row][2], decodeOutput(name));
      // Each operation starts from the directory listed first.
      app.window.setText(ControlId::编辑框_外置存储当前路径, "/sdcard/");
      rig.listAgain();
      const std::size_t before = rig.utf8Calls().size();
      rig.menu(static_cast<int>(row), operation.item);
      const auto calls = rig.utf8Calls();
      ASSERT_GT(calls.size(), before);
      const Words& call = calls[before];
      const std::string path = "/sdcard/" + name;
      if (operation.item == StorageMenuItem::下载文件) {
        std::string desktop = desktopFolder();
        if (desktop.empty() || desktop.substr(desktop.size() - 1) != kPathSeparator) desktop += kPathSeparator;
        EXPECT_EQ(call, (Words{"-s", kSerial, "pull", path, encodeForDevice(desktop) + name}));
        continue;
      }
      ASSERT_EQ(call.size(), 4u);
      EXPECT_EQ((Words{call[0], call[1], call[2]}), (Words{"-s", kSerial, "shell"}));
      const Words words = shellWords(call[3]);
      if (operation.item == StorageMenuItem::进入目录) {
        EXPECT_EQ(words, (Words{"ls", path + "/"}));
        EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), decodeOutput(path + "/"));
      } else if (file) {
        EXPECT_EQ(words, (Words{"rm", path}));
      } else {
        EXPECT_EQ(words, (Words{"rm", "-r", path}));
      }
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a name ran a command";
}

TEST(HostileNames, ANewFolderIsCreatedUnderExactlyTheTypedName) {
  TestRunDir planted;
  for (const std::string& name : hostileNames(planted.folderText())) {
    const std::string typed = decodeOutput(name);
    if (encodeForDevice(typed) != name) continue;  // not a name one can type in code page 936
    SCOPED_TRACE(name);
    FilesRig rig;
    AppFixture& app = rig.startWithDevice();
    app.window.answerNextForm(std::vector<std::string>{typed});
    rig.menu(-1, StorageMenuItem::新建文件夹);
    const auto calls = rig.utf8Calls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].size(), 4u);
    EXPECT_EQ(shellWords(calls[0][3]), (Words{"mkdir", "/sdcard/" + name}));
  }
  EXPECT_TRUE(std::filesystem::is_empty(planted.folder())) << "a name ran a command";
}

TEST(HostileNames, AFolderEnteredUnderAnUnshowableNameIsListedByItsOwnBytes) {
  FilesRig rig;
  const std::string emoji = utf8(u8"😀");
  const std::string inside = "/sdcard/" + emoji + "/";
  rig.adb.on("-s SER shell ls /sdcard/").out(answerLines({emoji, "other"}));
  AppFixture& app = rig.startWithDevice();
  rig.listAgain();
  rig.menu(0, StorageMenuItem::进入目录);
  EXPECT_EQ(app.window.text(ControlId::编辑框_外置存储当前路径), decodeOutput(inside));
  EXPECT_NE(decodeOutput(inside), inside);
  rig.listAgain();  // the box shows "?": the listing still names the device's bytes
  app.window.click(ControlId::按钮_返回上级目录);
  ASSERT_TRUE(app.settle());
  const auto calls = rig.utf8Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(shellWords(calls[1][3]), (Words{"ls", inside}));
  EXPECT_EQ(shellWords(calls[2][3]), (Words{"ls", inside}));
  EXPECT_EQ(shellWords(calls[3][3]), (Words{"ls", "/sdcard/"}));
}

}  // namespace
