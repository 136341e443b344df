// The device list that follows the devices: while the program runs, `adb track-devices`
// (long-running, started directly) reports adb's device list whenever it changes, and
// 组合框_设备 is replaced by each report, one entry per phone (device_entries.h).
//
// Each change after the first report is logged, one line per device; the user's
// choice stays chosen while its phone is listed, and a chosen device that goes away
// is no longer the target (the log says so). When adb's server restarts (kill-server,
// a crash, a client of another version) the tracking process ends and is started
// again; after a few runs in a row that gave no list (an adb too old to track, or one
// that ends at once) the tracker ends quietly and the list changes on "刷新" alone.
//
// Updates take their number from DeviceListState like a refresh does, so a refresh
// and the tracker never mix their lists: the newest one started shows whole.
//
// start and stop are called on the window's thread; the tracker runs on a thread of
// its own, which ends the tracking process when it stops.
#pragma once

#include "context/app_context.h"
#include "devices/device_entries.h"
#include "host/thread_start.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// The log lines of the change from one list to the next: a device that appeared or
// changed its state (with the state), then each device that went away.
std::vector<std::string> deviceChangeLines(const std::vector<DeviceLine>& before, const std::vector<DeviceLine>& after);

class DeviceTracker {
 public:
  DeviceTracker() = default;
  DeviceTracker(const DeviceTracker&) = delete;
  DeviceTracker& operator=(const DeviceTracker&) = delete;
  // Stops the tracker and waits for its thread.
  ~DeviceTracker();

  // Starts following the devices; does nothing when started before.
  void start(AppContext& app);

  // Asks the tracker to end and waits for that, the calling thread's window messages
  // flowing, at most `milliseconds`; true when it has ended (or never started).
  bool stop(int milliseconds);

  // True while the tracker runs: false before start, after stop and after it gave up.
  bool following() const { return running_; }

 private:
  void run(AppContext& app);
  // One run of the tracking process; true when it reported at least one list.
  bool trackOnce(AppContext& app);
  void show(AppContext& app, const std::vector<DeviceLine>& lines);
  void keepChoice(AppContext& app, const std::vector<PhoneLine>& phones, const std::vector<DeviceEntry>& entries);
  // Waits `milliseconds` unless asked to stop; false when asked.
  bool pause(int milliseconds);

  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::mutex pauseMutex_;
  std::condition_variable pauseWake_;
  JoinableThread thread_;

  // The tracker's thread only.
  bool reported_ = false;            // the first list has been shown
  std::vector<PhoneLine> previous_;  // the lines of the list shown last
};
