// The system partition unlock (超级按钮_解锁系统分区): "adb root", and when adbd restarts
// as root, waits for the device to come back and sends "adb remount", then logs a
// verdict. Runs on the window's thread; its waits keep the window's messages flowing.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>

// How long the unlock waits for the device after adbd restarts, at most.
inline constexpr int kDeviceReturnLimitMs = 15000;

// The verdict line for adb's answer to the remount.
std::string remountVerdict(const std::string& answer);

// The whole unlock for the target of the WiFi boxes or the chosen device.
void unlockSystemPartition(AppContext& app, int deviceReturnLimitMs = kDeviceReturnLimitMs);

void onUnlockClicked(AppContext& app, const EventArgs& args);
