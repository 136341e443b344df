// The page "文件下载/上传" on the real window: the folder dialog, a download, the
// open-file dialog's filter, an upload and a move, each checked in the log and in the
// fake adb's recorded calls. The shell's dialogs are only opened, read and cancelled;
// paths are written into the boxes as the dialogs would.

#include "tests/window_test/feature_passes.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The serial of the first entry of kDeviceLines. It is the device openTransferPage chooses, so
// every expected command and log line is built around it.
constexpr char kSerial[] = "emulator-5554";

// The fake adb's base answers plus these rules, written before a pass drives adb.
void writeAdbScenario(const Session& s, const std::vector<std::pair<std::string, std::string>>& errorAnswers) {
  Scenario adb = baseAdbScenario();
  // Each extra rule answers on standard error only. A pass that writes this scenario replaces the
  // whole adb.scenario, so leavePage must write the base one back.
  for (const auto& [pattern, answer] : errorAnswers) adb.on(pattern).err(answer);
  adb.writeTo(s.runDirectory, "adb");
}

// The arguments of the fake adb's last call.
std::vector<std::string> lastAdbCall(const Session& s) {
  const std::vector<FakeCall> calls = readCalls(s.runDirectory, "adb");
  // No recorded call gives an empty list, so expectCall then fails its comparison instead of
  // reading past the end.
  return calls.empty() ? std::vector<std::string>() : calls.back().arguments;
}

std::string joinedForOutput(const std::vector<std::string>& words) {
  std::string joined;
  // Each word is wrapped in brackets so argument boundaries show in the report. For example, a
  // single argument "a b.apk" reads as one bracketed word rather than two.
  for (const std::string& word : words) joined += "[" + probe::printable(word) + "]";
  return joined;
}

void expectCall(const Session& s, const std::vector<std::string>& expected, const std::string& what, Pass& pass) {
  // Only the last recorded call is compared, and nothing here waits. Callers run it after log
  // waits that show the command has already been sent.
  const std::vector<std::string> actual = lastAdbCall(s);
  pass.expect(actual == expected, what + ": adb got " + joinedForOutput(actual));
}

// A dialog of the program, opened by a posted click, that holds a child of this class
// whose text (or, for a combo box, one of whose items) satisfies `match`; null when
// none came.
HWND waitForDialog(const Session& s, const std::string& childClass, const std::function<bool(HWND child)>& match) {
  HWND found = nullptr;
  // Polls up to kCommandTimeoutMs over every top-level dialog of the program and stops at the
  // first one with a matching child. On timeout `found` stays null.
  probe::waitUntil(kCommandTimeoutMs, [&] {
    for (HWND dialog : probe::topWindows(s.program.dwProcessId, "#32770")) {
      for (HWND child : probe::childWindows(dialog, childClass)) {
        if (match(child)) {
          found = dialog;
          return true;
        }
      }
    }
    return false;
  });
  return found;
}

void cancelDialog(HWND dialog, const std::string& what, Pass& pass) {
  // Posted as the Cancel button's click would arrive. The wait that follows requires the dialog
  // window to be destroyed, not just hidden.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return !IsWindow(dialog); }), what + ": cancelled");
}

void openTransferPage(Session& s, int uploadPage, Pass& pass) {
  // The outer tab's page 3 is selected before the inner tab, and each selection also runs the
  // visibility check for its own state.
  selectPage(s, ControlId::高级选择夹1, 3, pass);
  selectPage(s, ControlId::高级选择夹2, uploadPage, pass);
  chooseDevice(s, 0);  // the commands address kSerial
}

void leavePage(Session& s, Pass& pass) {
  // The base scenarios are written back first, so later passes find the standard adb answers. The
  // tabs are then returned inner first, outer last, to page 0.
  writeBaseScenarios(s);
  selectPage(s, ControlId::高级选择夹2, 0, pass);
  selectPage(s, ControlId::高级选择夹1, 0, pass);
}

void chooseDownloadFolder(Session& s, Pass& pass) {
  openTransferPage(s, 0, pass);
  HWND folderBox = s.control(ControlId::编辑框_拷贝文件存放路径);
  const std::string desktop = probe::windowText(folderBox);
  // A different path is written first, so the check after cancelling proves the program itself put
  // the desktop folder back rather than leaving the box untouched.
  probe::setWindowText(folderBox, "C:\\elsewhere\\");
  probe::click(s.control(ControlId::按钮_选择存放路径));
  HWND dialog = waitForDialog(s, "Static", [](HWND label) { return probe::windowText(label) == "请选择文件存放路径"; });
  if (pass.expect(dialog != nullptr, "> opens the folder dialog with the prompt \"请选择文件存放路径\"")) {
    pass.expect(!probe::childWindows(dialog, "Edit").empty(), "the folder dialog has a field to type a folder in");
    cancelDialog(dialog, "the folder dialog", pass);
    pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return probe::windowText(folderBox) == desktop; }),
                "a cancelled dialog puts the desktop folder back: " + probe::printable(probe::windowText(folderBox)));
  }
  // Written back even when the dialog never opened, so the next pass starts from the desktop
  // folder.
  probe::setWindowText(folderBox, desktop);
  leavePage(s, pass);
}

void downloadOne(Session& s, Pass& pass) {
  openTransferPage(s, 0, pass);
  const char answer[] = "/sdcard/handlelog.txt: 1 file pulled, 0 skipped. 0.1 MB/s (12 bytes in 0.001s)\n";
  writeAdbScenario(s, {{"-s emulator-5554 pull /sdcard/handlelog.txt *", answer}});
  HWND folderBox = s.control(ControlId::编辑框_拷贝文件存放路径);
  const std::string desktop = probe::windowText(folderBox);
  // A space and a trailing backslash test the quoting. The log must show "C:\下载 文件\\" with the
  // backslash doubled before the closing quote, while the fake must receive the folder back
  // unchanged as one argument with a single trailing backslash.
  const std::string folder = "C:\\下载 文件\\";
  probe::setWindowText(folderBox, folder);
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_拷贝));
  // The state check's line must be gained before the pull's lines; all three searches start from
  // the same `before`.
  pass.expect(logGains(s, before, "device:设备正常连接\r\n", kCommandTimeoutMs), "下载文件 checks the state first");
  pass.expect(logGains(s, before, "返回：/sdcard/handlelog.txt: 1 file pulled", kCommandTimeoutMs),
              "the log shows adb's answer from standard error");
  pass.expect(logGains(s, before, std::string(kSerial) + " pull /sdcard/handlelog.txt \"C:\\下载 文件\\\\\"\r\n",
                       kSettleTimeoutMs),
              "the log shows the pull with the folder quoted");
  expectCall(s, {"-s", kSerial, "pull", "/sdcard/handlelog.txt", folder}, "the pull", pass);
  // The button re-enabled marks the end of the run, so no later pass starts while the pull is
  // still going.
  pass.expect(probe::waitUntil(kCommandTimeoutMs, [&] { return IsWindowEnabled(s.control(ControlId::按钮_拷贝)); }),
              "按钮_拷贝 enabled again");
  probe::setWindowText(folderBox, desktop);
  leavePage(s, pass);
}

void uploadOne(Session& s, Pass& pass) {
  openTransferPage(s, 0, pass);
  // The open-file dialog offers APK files and all files.
  probe::click(s.control(ControlId::按钮_选择上传文件));
  // Both filter entries must be items of the same combo box for a dialog to count.
  HWND dialog = waitForDialog(s, "ComboBox", [](HWND combo) {
    const std::vector<std::string> items = probe::comboItems(combo);
    return std::find(items.begin(), items.end(), "所有文件 (*.*)") != items.end() &&
           std::find(items.begin(), items.end(), "*.apk") != items.end();
  });
  if (pass.expect(dialog != nullptr, "> opens the open-file dialog offering \"*.apk\" and all files")) {
    cancelDialog(dialog, "the open-file dialog", pass);
  }

  // Written after the dialog is cancelled and before the upload click, since the fake reads its
  // scenario at each call.
  writeAdbScenario(s,
                   {{"-s emulator-5554 push *", "x.apk: 1 file pushed, 0 skipped. 1.2 MB/s (1234 bytes in 0.001s)\n"}});
  const std::string local = "C:\\上传 文件\\x.apk";
  probe::setWindowText(s.control(ControlId::编辑框_上传文件路径), local);
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_上传文件));
  pass.expect(logGains(s, before, std::string("发送：adb -s ") + kSerial + " push \"" + local + "\" /sdcard/\r\n",
                       kCommandTimeoutMs),
              "the log shows the push with the local path quoted");
  pass.expect(logGains(s, before, "上传成功\r\n", kCommandTimeoutMs), "the log ends with \"上传成功\"");
  expectCall(s, {"-s", kSerial, "push", local, "/sdcard/"}, "the push", pass);
  pass.expect(probe::waitUntil(kCommandTimeoutMs, [&] { return IsWindowEnabled(s.control(ControlId::按钮_上传文件)); }),
              "按钮_上传文件 enabled again");
  // Emptied so the next visit to the page starts with no file chosen.
  probe::setWindowText(s.control(ControlId::编辑框_上传文件路径), "");
  leavePage(s, pass);
}

void moveOne(Session& s, Pass& pass) {
  openTransferPage(s, 1, pass);
  // The fake answers the move with a read-only error, which the program must report as
  // "上传失败：只读文件系统".
  writeAdbScenario(s, {{"-s emulator-5554 shell mv *", "mv: bad '/sdcard/a b.apk': Read-only file system\n"}});
  HWND nameBox = s.control(ControlId::编辑框_内部上传文件名);
  probe::setWindowText(nameBox, "a b.apk");
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_内部文件上传));
  pass.expect(logGains(s, before, "上传失败：只读文件系统\r\n", kCommandTimeoutMs),
              "a read-only system partition gives \"上传失败：只读文件系统\"");
  // The device path arrives as one argument already wrapped in single quotes, so the device shell
  // keeps "a b.apk" as one word despite the space.
  expectCall(s, {"-s", kSerial, "shell", "mv", "'/sdcard/a b.apk'", "/system/app/"},
             "the move, its path quoted for the device shell", pass);
  probe::setWindowText(nameBox, "");
  leavePage(s, pass);
}

}  // namespace

// Pushed in the order they run; each leaves both tabs on page 0 and the base scenarios written.
void filesTransferPasses(std::vector<PassDef>& passes) {
  passes.push_back({"transfer: the folder dialog and its cancel", chooseDownloadFolder});
  passes.push_back({"transfer: 下载文件 pulls into the typed folder", downloadOne});
  passes.push_back({"transfer: 上传文件 pushes the file and logs the verdict", uploadOne});
  passes.push_back({"transfer: 移动文件 moves into /system/app/ and logs the verdict", moveOne});
}
