#include "devices/device_tracker.h"

#include "bridge/adb_bridge.h"
#include "context/log.h"
#include "devices/track_frames.h"
#include "host/adb_texts.h"
#include "host/answer_watch.h"
#include "host/child_process.h"
#include "host/console_runner.h"
#include "host/platform.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr char kTrackDevices[] = "track-devices";
// Runs in a row that gave no list before the tracker gives up.
constexpr int kMostEmptyRuns = 3;
// Before starting the tracking process again: adb's server is going down or up.
constexpr int kRestartPause = 500;
// How often the tracking process's pipes are looked at while it is quiet.
constexpr int kPollWait = 50;
// How much of the tracking process's standard error is kept for the answer watcher.
constexpr std::size_t kKeptErrorBytes = 1 << 14;

const DeviceLine* findSerial(const std::vector<DeviceLine>& lines, const std::string& serial) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&](const DeviceLine& l) { return l.serial == serial; });
  return found == lines.end() ? nullptr : &*found;
}

std::vector<DeviceLine> linesOf(const std::vector<PhoneLine>& phones) {
  std::vector<DeviceLine> lines;
  for (const PhoneLine& phone : phones) lines.push_back(phone.line);
  return lines;
}

bool sameLines(const std::vector<DeviceLine>& a, const std::vector<DeviceLine>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DeviceLine& x, const DeviceLine& y) {
    return x.serial == y.serial && x.state == y.state;
  });
}

// Reads what has arrived in pipe `stream`; false once it is closed.
bool readArrived(ChildProcess& child, int stream, std::string& into) {
  for (long count; (count = child.available(stream)) != 0;) {
    if (count < 0) return false;
    const std::string piece = child.read(stream, static_cast<std::size_t>(count));
    if (piece.empty()) return false;
    into += piece;
  }
  return true;
}

}  // namespace

std::vector<std::string> deviceChangeLines(const std::vector<DeviceLine>& before,
                                           const std::vector<DeviceLine>& after) {
  std::vector<std::string> lines;
  for (const DeviceLine& line : after) {
    const DeviceLine* earlier = findSerial(before, line.serial);
    if (earlier == nullptr) {
      lines.push_back("设备接入：" + line.serial + " " + line.state);
    } else if (earlier->state != line.state) {
      lines.push_back("设备状态：" + line.serial + " " + line.state);
    }
  }
  for (const DeviceLine& line : before) {
    if (findSerial(after, line.serial) == nullptr) lines.push_back("设备移除：" + line.serial);
  }
  return lines;
}

DeviceTracker::~DeviceTracker() {
  stopping_ = true;
  pauseWake_.notify_all();
  thread_.join();
}

void DeviceTracker::start(AppContext& app) {
  if (thread_.joinable()) return;
  running_ = true;
  const bool started = thread_.start([this, &app] {
    run(app);
    running_ = false;
  });
  // Without a thread the list changes on "刷新" alone, as with an adb too old to track.
  if (!started) running_ = false;
}

bool DeviceTracker::stop(int milliseconds) {
  {
    std::lock_guard<std::mutex> lock(pauseMutex_);
    stopping_ = true;
  }
  pauseWake_.notify_all();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The tracker may be writing to the window: its messages keep flowing meanwhile.
  while (running_ && std::chrono::steady_clock::now() < deadline) waitPumping(10);
  return !running_;
}

bool DeviceTracker::pause(int milliseconds) {
  std::unique_lock<std::mutex> lock(pauseMutex_);
  return !pauseWake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping_.load(); });
}

void DeviceTracker::run(AppContext& app) {
  for (int emptyRuns = 0; !stopping_;) {
    emptyRuns = trackOnce(app) ? 0 : emptyRuns + 1;
    if (emptyRuns >= kMostEmptyRuns || !pause(kRestartPause)) return;
  }
}

bool DeviceTracker::trackOnce(AppContext& app) {
  const std::string command = std::string(adb_texts::kAdb) + kTrackDevices;
  const std::unique_ptr<ChildProcess> child =
      ChildProcess::start(toolCommandLine(app.adbBridge.toolDirectory(), command), ChildProcess::Start::Direct,
                          ChildProcess::Streams::Separate);
  if (!child) return false;

  TrackFrameReader reader(std::strcmp(kToolLineBreak, "\r\n") == 0);
  std::string errors;
  bool reported = false, errorsOpen = true;
  while (!stopping_) {
    std::string output;
    const bool outputOpen = readArrived(*child, 0, output);
    if (errorsOpen) errorsOpen = readArrived(*child, 1, errors);
    if (errors.size() > kKeptErrorBytes) errors.resize(kKeptErrorBytes);
    const std::vector<std::string> lists = reader.feed(output);
    if (!lists.empty() && !reported) noticeAnswer(errors);  // adb's notices come before the first list
    for (const std::string& list : lists) {
      if (stopping_) break;
      show(app, trackedLines(list));
      reported = true;
    }
    if (!outputOpen || reader.malformed()) break;
    if (output.empty()) child->waitForOutput(kPollWait);
  }
  child->endTree();
  if (!reported) noticeAnswer(errors);
  return reported;
}

void DeviceTracker::show(AppContext& app, const std::vector<DeviceLine>& lines) {
  if (reported_ && sameLines(linesOf(previous_), lines)) return;
  if (reported_) {
    for (const std::string& line : deviceChangeLines(linesOf(previous_), lines)) appendLog(app.ui, line);
  }
  const unsigned update = app.deviceList.claim();
  const std::vector<PhoneLine> phones = identifyPhones(app, lines);
  const std::vector<DeviceEntry> entries = deviceEntries(app, phones);
  if (app.deviceList.publish(app.ui, update, entries)) keepChoice(app, phones, entries);
  previous_ = phones;
  reported_ = true;
}

void DeviceTracker::keepChoice(AppContext& app, const std::vector<PhoneLine>& phones,
                               const std::vector<DeviceEntry>& entries) {
  const std::string chosen = app.selectedTarget.get();
  if (chosen.empty()) return;
  // The chosen entry's phone, as known from the last list or this one.
  std::string phone = chosen;
  bool wasListed = false;
  for (const PhoneLine& line : previous_) {
    if (line.line.serial != chosen) continue;
    phone = line.phone;
    wasListed = true;
  }
  for (const PhoneLine& line : phones) {
    if (line.line.serial == chosen) phone = line.phone;
  }
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].serial != chosen && entries[index].phone != phone) continue;
    // The phone is still there: chosen again, through the entry that is ready now.
    if (entries[index].serial != chosen) app.selectedTarget.set(entries[index].serial);
    app.ui.setSelectedIndex(ControlId::组合框_设备, static_cast<int>(index));
    return;
  }
  if (!wasListed) return;  // chosen from a list the tracker never showed: left as it is
  app.selectedTarget.set("");
  app.ui.setText(ControlId::组合框_设备, "");
  appendLog(app.ui, "所选设备已断开，不再是操作目标：" + chosen);
}
