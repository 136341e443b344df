// The system partition unlock (超级按钮_解锁系统分区): "adb root", and when adbd restarts
// as root, waits for the device to come back and sends "adb remount", then logs a
// verdict. A root that fails gets a verdict line of its own and no remount. Runs on the window's thread; its waits keep
// the window's messages flowing.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"
#include "host/console_runner.h"

#include <string>

// How long the unlock waits for the device after adbd restarts, at most.
inline constexpr int kDeviceReturnLimitMs = 15000;

// What "adb root" achieved, from its exit status and its answer (both streams). adb
// exits with 0 after "adbd cannot run as root in production builds": the answer tells.
enum class RootOutcome {
  Restarting,       // "restarting adbd as root", adb succeeded (adb_verdict.h)
  AlreadyRoot,      // "adbd is already running as root", adb succeeded
  ProductionBuild,  // "adbd cannot run as root in production builds"
  Failed,           // anything else: no device, an error, adb gone
};
RootOutcome rootOutcome(int exitCode, const std::string& answer);

// The log line explaining a production build's refusal.
inline constexpr char kProductionBuildExplained[] =
    "root申请失败：设备为正式版系统（production build），adbd 无法以 root 身份运行，无法解锁系统分区";

// The verdict line for adb's exit status and answer to the remount.
std::string remountVerdict(int exitCode, const std::string& answer);

// The whole unlock for the target of the WiFi boxes or the chosen device.
void unlockSystemPartition(AppContext& app, int deviceReturnLimitMs = kDeviceReturnLimitMs);

void onUnlockClicked(AppContext& app, const EventArgs& args);
