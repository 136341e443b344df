#include "files/system_unlock.h"

#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "bridge/raw_answer.h"
#include "context/log.h"
#include "devices/target.h"
#include "files/remote_path.h"
#include "host/adb_texts.h"
#include "host/code_page.h"
#include "host/console_runner.h"

#include <chrono>

namespace {

constexpr int kPollMs = 500;

// Runs one adb command for the unlock with its "发送：" and "返回：" lines.
ToolRun runAndLog(AppContext& app, const std::string& target, const std::string& arguments) {
  const std::string line = adbLine(app.adbBridge.toolDirectory(), target, arguments);
  appendLog(app.ui, "发送：" + decodeOutput(line));
  ToolRun answer = runTool(line, CodePage::Utf8);
  appendLog(app.ui, "返回：" + decodeOutput(answer.output));
  return answer;
}

// The exit status of a run, -1 for a tool that did not start.
int statusOf(const ToolRun& run) { return run.started ? run.exitCode : -1; }

// The remount answers that say this device cannot be unlocked at all: a user build,
// a locked bootloader, a device shell without the remount command.
constexpr const char* kNotPossible[] = {"production builds",   "userdebug",        "USER build",
                                        "bootloader unlocked", "Device is locked", "inaccessible or not found",
                                        "remount: not found"};

// adbd restarts after "restarting adbd as root": the device is gone for a moment, and
// may still answer just before it goes. Waits a first poll's time, then asks until it
// is back or the limit has passed.
void waitForDevice(AppContext& app, const std::string& target, int limitMs) {
  appendLog(app.ui, "等待设备重新连接（最多" + std::to_string(limitMs / 1000) + "秒）...");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  const std::string query = adbLine(app.adbBridge.toolDirectory(), target, adb_texts::kGetState);
  for (;;) {
    waitPumping(kPollMs);
    if (withoutTrailingLineBreaks(runConsoleProgram(query, CodePage::Utf8)) == adb_texts::kDeviceState) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      appendLog(app.ui, "等待设备超时，仍尝试解锁");
      return;
    }
  }
}

}  // namespace

RootOutcome rootOutcome(int exitCode, const std::string& answer) {
  if (answer.find(adb_texts::kProductionBuild) != std::string::npos) return RootOutcome::ProductionBuild;
  if (!adbSucceeded(exitCode, answer)) return RootOutcome::Failed;
  if (answer.find(adb_texts::kRestartingAsRoot) != std::string::npos) return RootOutcome::Restarting;
  if (answer.find(adb_texts::kAlreadyRoot) != std::string::npos) return RootOutcome::AlreadyRoot;
  return RootOutcome::Failed;
}

std::string remountVerdict(int exitCode, const std::string& answer) {
  std::string failed = "解锁system目录失败：" + decodeOutput(withoutTrailingLineBreaks(answer));
  for (const char* text : kNotPossible) {
    if (containsIgnoringCase(answer, text)) return failed + "（此设备不允许解锁：需要userdebug版本并已解锁bootloader）";
  }
  // Android 9 and older: adbd printed its failure and adb still exited with 0.
  if (containsIgnoringCase(answer, "remount failed") || !adbSucceeded(exitCode, answer)) return failed;
  // Overlayfs set up for the first time, or verity switched off: takes effect after a reboot.
  if (containsIgnoringCase(answer, "reboot")) return "解锁system目录需重启设备后生效：请重启设备后再次解锁";
  // Android 9 and older remounted under dm-verity, where writes still fail.
  if (containsIgnoringCase(answer, "verity is enabled")) {
    return "解锁system目录未生效：请先执行 adb disable-verity 并重启设备";
  }
  if (containsIgnoringCase(answer, "remount succeeded")) return "解锁system目录成功";
  return failed;
}

void unlockSystemPartition(AppContext& app, int deviceReturnLimitMs) {
  const std::string chosen = app.selectedTarget.get();
  const std::string target = chosen.empty() ? encodeForDevice(typedAddress(app)) : chosen;
  const ToolRun root = runAndLog(app, target, "root");
  switch (rootOutcome(statusOf(root), root.output)) {
    case RootOutcome::Restarting: {
      appendLog(app.ui, "root申请成功，解锁system目录");
      waitForDevice(app, target, deviceReturnLimitMs);
      const ToolRun remount = runAndLog(app, target, "remount");
      appendLog(app.ui, remountVerdict(statusOf(remount), remount.output));
      break;
    }
    case RootOutcome::AlreadyRoot:
      appendLog(app.ui, "adbd已作为root用户运行");
      break;
    case RootOutcome::ProductionBuild:
      appendLog(app.ui, kProductionBuildExplained);
      break;
    case RootOutcome::Failed: {
      const std::string why = failureLine(root.output);
      appendLog(app.ui, "root申请失败：" + (why.empty() ? std::string("adb 没有返回结果") : decodeOutput(why)));
      break;
    }
  }
}

void onUnlockClicked(AppContext& app, const EventArgs&) { unlockSystemPartition(app); }
