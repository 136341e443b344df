// The window test's passes of the APK install: the refusal without a file, an APK
// dropped onto the page "APP安装" (its package name read by the fake aapt replaying
// the real aapt's answer, through the interpreter and a findstr double, as Wine's
// findstr prints nothing), and its install on the chosen device.

#include "context/controls.h"
#include "host/command_line.h"
#include "tests/fake_tool/fake_platform.h"
#include "tests/window_test/feature_passes.h"
#include "tests/window_test/remote_memory.h"

#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr char kPackage[] = "io.appium.android.apis";

// The APK the passes drop and install: a folder with a space and Chinese characters.
fs::path apkPath(const Session& s) { return s.runDirectory / L"安装 包" / L"我的 应用.apk"; }

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Finds the box titled "信息：", checks its text and closes it with OK.
void expectInformation(const Session& s, const std::string& text, Pass& pass) {
  HWND box = nullptr;
  if (!pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return (box = findBox(s, kDefaultBoxTitle)) != nullptr; }),
                   "a box titled \"信息：\" appears")) {
    return;
  }
  bool textFound = false;
  for (HWND label : probe::childWindows(box, "Static")) textFound = textFound || probe::windowText(label) == text;
  pass.expect(textFound, "the box says \"" + probe::printable(text) + "\"");
  for (HWND button : probe::childWindows(box, "Button")) probe::click(button);
  pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return !IsWindow(box); }), "OK closes the box");
}

void refuseWithoutApk(Session& s, Pass& pass) {
  probe::setWindowText(s.control(ControlId::编辑框_apk路径), "");
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_安装APK));
  expectInformation(s, "请选择APK安装路径", pass);
  pass.expect(logText(s) == before, "nothing is logged");
  pass.expect(IsWindowEnabled(s.control(ControlId::按钮_安装APK)) != FALSE, "按钮_安装APK stays enabled");
}

// WM_DROPFILES as the shell sends it: its HDROP is a DROPFILES block with the wide
// paths after it. A fixed global memory block is addressed by its pointer, so a block
// written into the program's memory serves as the drop's handle there.
void dropApk(Session& s, Pass& pass) {
  const fs::path here = ownExecutablePath().parent_path();
  std::error_code error;
  fs::copy_file(here / "fake_findstr.exe", s.runDirectory / "findstr.exe", fs::copy_options::overwrite_existing, error);
  if (!pass.expect(!error, "the findstr double lies in the run directory")) return;
  const std::string badging = readFile(here / "fixtures" / "aapt_badging_apidemos.txt");
  if (!pass.expect(!badging.empty(), "the real aapt's answer is beside window_test.exe")) return;
  Scenario aapt;
  aapt.on("d badging *").out(badging);
  aapt.writeTo(s.runDirectory, "aapt");
  const fs::path apk = apkPath(s);
  fs::create_directories(apk.parent_path());
  std::ofstream(apk).put('x');

  const RECT tab = probe::rectIn(s.control(ControlId::高级选择夹1), s.window);
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.pt = {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  header.fNC = FALSE;
  header.fWide = TRUE;
  const std::wstring files = apk.wstring() + L'\0' + L'\0';
  std::vector<char> block(sizeof header + files.size() * sizeof(wchar_t));
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, files.data(), files.size() * sizeof(wchar_t));
  RemoteMemory drop(s.program.hProcess, block.size());
  if (!pass.expect(drop.ok() && drop.write(0, block.data(), block.size()), "the drop is written into the program")) {
    return;
  }

  const std::string before = logText(s);
  PostMessageW(s.window, WM_DROPFILES, static_cast<WPARAM>(drop.at()), 0);
  const std::string path = probe::narrow(apk.wstring());
  pass.expect(logGains(s, before, std::string("返回：") + kPackage + "\r\n", kCommandTimeoutMs),
              "the log shows the package name read by aapt");
  pass.expect(logGains(s, before, "执行：", kSettleTimeoutMs) &&
                  logText(s).find("aapt d badging \"" + path + "\"|findstr", before.size()) != std::string::npos,
              "the log shows aapt run on the quoted path");
  pass.expectText(probe::windowText(s.control(ControlId::编辑框_apk路径)), path,
                  "编辑框_apk路径 holds the dropped path");
  pass.expectText(probe::windowText(s.control(ControlId::编辑框_APK包名)), kPackage,
                  "编辑框_APK包名 holds its package");
}

// The APK in 编辑框_apk路径 installed on the chosen device (emulator-5554), first
// accepted and then refused by adb.
void installApk(Session& s, Pass& pass) {
  const std::string path = probe::narrow(apkPath(s).wstring());
  const std::string name = "我的 应用.apk";
  probe::setWindowText(s.control(ControlId::编辑框_apk路径), path);
  const std::string sent = "发送：adb -s emulator-5554 install -r " + quoteArgument(path) + "\r\n";
  struct Outcome {
    std::string out;
    std::string err;
    std::string verdict;
  };
  const Outcome outcomes[] = {
      {"Performing Streamed Install\nSuccess\n", "", "已安装 " + name},
      {"Performing Streamed Install\n",
       "adb.exe: failed to install " + name + ": Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n", "安装失败"},
  };
  for (const Outcome& outcome : outcomes) {
    Scenario adb = baseAdbScenario();
    adb.on("-s emulator-5554 install -r *").out(outcome.out).err(outcome.err).exitCode(outcome.err.empty() ? 0 : 1);
    adb.writeTo(s.runDirectory, "adb");
    const std::string before = logText(s);
    probe::click(s.control(ControlId::按钮_安装APK));
    const std::string verdict = outcome.verdict + "\r\n";
    if (!pass.expect(logGains(s, before, verdict, kCommandTimeoutMs),
                     probe::printable(outcome.verdict) + " is logged")) {
      continue;
    }
    const std::string added = logText(s).substr(before.size());
    pass.expect(added.find("开始安装：" + name + "\r\n") != std::string::npos, "\"开始安装：\" and the file's name");
    const std::size_t sentAt = added.find(sent);
    pass.expect(sentAt != std::string::npos, "\"发送：\" with the quoted path");
    // The time stamp of the verdict's line follows the sent line directly.
    pass.expect(sentAt != std::string::npos && added.find(verdict, sentAt + sent.size()) == sentAt + sent.size() + 9,
                "the verdict follows the sent line");
    pass.expect(probe::waitUntil(kCommandTimeoutMs,
                                 [&] { return IsWindowEnabled(s.control(ControlId::按钮_安装APK)) != FALSE; }),
                "按钮_安装APK enabled again");
  }
  writeBaseScenarios(s);
  probe::setWindowText(s.control(ControlId::编辑框_apk路径), "");
  probe::setWindowText(s.control(ControlId::编辑框_APK包名), "");
}

}  // namespace

void appsInstallPasses(std::vector<PassDef>& passes) {
  passes.push_back({"APK install: 安装APK without a file asks for one", refuseWithoutApk});
  passes.push_back({"APK install: an APK dropped onto APP安装 shows its package name", dropApk});
  passes.push_back({"APK install: 安装APK installs on the chosen device and logs the verdict", installApk});
}
