#include "files/system_unlock.h"

#include "bridge/adb_bridge.h"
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
std::string runAndLog(AppContext& app, const std::string& target, const std::string& arguments) {
  const std::string line = adbLine(app.adbBridge.toolDirectory(), target, arguments);
  appendLog(app.ui, "发送：" + decodeOutput(line));
  std::string answer = runDirect(line, CodePage::Utf8);
  appendLog(app.ui, "返回：" + decodeOutput(answer));
  return answer;
}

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

std::string remountVerdict(const std::string& answer) {
  // Overlayfs set up for the first time, or verity switched off: takes effect after a reboot.
  if (containsIgnoringCase(answer, "reboot")) return "解锁system目录需重启设备后生效：请重启设备后再次解锁";
  if (containsIgnoringCase(answer, "verity")) return "解锁system目录未生效：请先执行 adb disable-verity 并重启设备";
  if (containsIgnoringCase(answer, "remount succeeded")) return "解锁system目录成功";
  return "解锁system目录失败：" + decodeOutput(withoutTrailingLineBreaks(answer));
}

void unlockSystemPartition(AppContext& app, int deviceReturnLimitMs) {
  const std::string chosen = app.selectedTarget.get();
  const std::string target = chosen.empty() ? encodeForDevice(typedAddress(app)) : chosen;
  const std::string rootAnswer = runAndLog(app, target, "root");
  if (rootAnswer.find(adb_texts::kRestartingAsRoot) != std::string::npos) {
    appendLog(app.ui, "root申请成功，解锁system目录");
    waitForDevice(app, target, deviceReturnLimitMs);
    appendLog(app.ui, remountVerdict(runAndLog(app, target, "remount")));
  } else if (rootAnswer.find(adb_texts::kAlreadyRoot) != std::string::npos) {
    appendLog(app.ui, "adbd已作为root用户运行");
  }
}

void onUnlockClicked(AppContext& app, const EventArgs&) { unlockSystemPartition(app); }
