// How fast 组合框_设备 fills with many phones on the real window: velmora.exe runs in
// a run directory with the fake adb, which lists 10, 50 or 100 phones (new serials each
// round, so that every phone is asked for its model) and answers each model query.
// Measured side by side in one run:
//   - 刷新: from the click on 按钮_刷新设备 to the list holding every phone's entry;
//   - 刷新 again with the same phones (their models are known, only `adb devices` runs);
//   - a tracker update: from the release of the fake's next track-devices report
//     (a file the fake looks for every 10 ms) to the list holding the new phones.
// Three rounds of each; medians. A program of its own, never a timed test
// (scripts/device_list_bench.sh runs it under Wine on a virtual display).
//
// Usage: device_list_bench.exe RUN_DIRECTORY
// The run directory must hold velmora.exe and fake_tool.exe copied as adb.exe and
// scrcpy.exe.
#include "host/console_runner.h"
#include "host/side_by_side.h"
#include "tests/window_test/session.h"

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {10, 50, 100};
constexpr int kRounds = 3;
constexpr int kFillTimeoutMs = 30000;
constexpr char kModel[] = "Bench Phone";

// The phones of one list: serials of their own, USB-like (no serial-number query).
std::vector<std::string> phones(const std::string& tag, int count) {
  std::vector<std::string> serials;
  for (int n = 0; n < count; ++n) serials.push_back(tag + "S" + std::to_string(1000 + n));
  return serials;
}

std::string deviceLines(const std::vector<std::string>& serials) {
  std::string lines;
  for (const std::string& serial : serials) lines += serial + "\tdevice\n";
  return lines;
}

std::string trackFrame(const std::vector<std::string>& serials) {
  const std::string list = deviceLines(serials);
  char length[8];
  std::snprintf(length, sizeof length, "%04zx", list.size());
  return length + list;
}

std::string releaseName(int step) { return "bench-track-" + std::to_string(step); }

// Every list the run shows, in order: the refresh rounds (each answered by the n-th
// `adb devices`, the warm one repeating the list before it), then the tracker's
// reports, each after its release file.
struct Plan {
  std::vector<std::vector<std::string>> refreshLists;  // one per `adb devices` call
  std::vector<bool> warm;                              // the list was shown just before
  std::vector<std::vector<std::string>> trackLists;    // one per released report
};

Plan makePlan() {
  Plan plan;
  for (const int size : kSizes) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string tag = "R" + std::to_string(size) + "x" + std::to_string(round);
      plan.refreshLists.push_back(phones(tag, size));
      plan.warm.push_back(false);
      plan.refreshLists.push_back(plan.refreshLists.back());
      plan.warm.push_back(true);
      plan.trackLists.push_back(phones("T" + std::to_string(size) + "x" + std::to_string(round), size));
    }
  }
  return plan;
}

Scenario scenarioFor(const Plan& plan) {
  Scenario adb;
  for (std::size_t call = 0; call < plan.refreshLists.size(); ++call)
    adb.on("devices")
        .onlyCall(static_cast<int>(call) + 1)
        .out("List of devices attached\n" + deviceLines(plan.refreshLists[call]) + "\n");
  adb.on("-s * shell getprop ro.product.model").out(std::string(kModel) + "\n");
  FakeRule& track = adb.on("track-devices");
  for (std::size_t step = 0; step < plan.trackLists.size(); ++step)
    track.waitForRelease(releaseName(static_cast<int>(step))).out(trackFrame(plan.trackLists[step]));
  track.sleepMs(600000);
  adb.on("get-state").out("device\n");
  return adb;
}

std::string comboText(HWND combo, int index) {
  const auto length = probe::send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (!length || *length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(*length) + 1, L'\0');
  const auto got = probe::send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  if (!got || *got == CB_ERR) return {};
  text.resize(static_cast<std::size_t>(*got));
  return probe::narrow(text);
}

// Milliseconds from `start` until the combo box shows exactly these phones (the first
// and the last entry checked), or -1.
double fillTime(HWND combo, const std::vector<std::string>& serials, Clock::time_point start) {
  const std::string first = std::string(kModel) + "=>" + serials.front();
  const std::string last = std::string(kModel) + "=>" + serials.back();
  const bool filled = probe::waitUntil(kFillTimeoutMs, [&] {
    const auto count = probe::send(combo, CB_GETCOUNT);
    return count && *count == static_cast<LRESULT>(serials.size()) && comboText(combo, 0) == first &&
           comboText(combo, static_cast<int>(serials.size()) - 1) == last;
  });
  return filled ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1;
}

// The model queries of `count` phones run by the benchmark itself, without the window:
// one after another, each polled as the program's console runner polls (how the list
// was filled before), and side by side as the program now asks them.
double queriesMs(const std::filesystem::path& runDirectory, int count, bool sideBySide) {
  const std::string adb = probe::narrow((runDirectory / "adb.exe").wstring());
  const auto start = Clock::now();
  const auto ask = [&](std::size_t n) {
    const std::string line = adb + " -s Q" + std::to_string(n) + " shell getprop ro.product.model";
    if (sideBySide) {
      runToolWaiting(line);
    } else {
      runDirect(line);
    }
  };
  if (sideBySide) {
    forEachSideBySide(static_cast<std::size_t>(count), 8, ask);
  } else {
    for (int n = 0; n < count; ++n) ask(static_cast<std::size_t>(n));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

bool startProgram(Session& s, const Plan& plan) {
  scenarioFor(plan).writeTo(s.runDirectory, "adb");
  Scenario scrcpy;
  scrcpy.writeTo(s.runDirectory, "scrcpy");
  std::wstring line = L"\"" + (s.runDirectory / "velmora.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, s.runDirectory.c_str(), &startup,
                      &s.program))
    return false;
  s.window = findMainWindow(s.program.dwProcessId);
  if (s.window == nullptr) return false;
  collectControls(s);
  return true;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: device_list_bench.exe RUN_DIRECTORY\n");
    return 2;
  }
  Session s;
  s.runDirectory = argv[1];
  const Plan plan = makePlan();
  if (!startProgram(s, plan)) {
    std::fprintf(stderr, "velmora.exe did not start\n");
    return 1;
  }
  Sleep(1000);  // the start-up's own work
  HWND combo = s.control(ControlId::组合框_设备);

  // The machine's own pace for comparison: the model queries alone, without the window.
  std::printf("model queries of the fake adb alone (median of %d):\n", kRounds);
  for (const int size : kSizes) {
    std::vector<double> oneByOne, together;
    for (int round = 0; round < kRounds; ++round) {
      oneByOne.push_back(queriesMs(s.runDirectory, size, false));
      together.push_back(queriesMs(s.runDirectory, size, true));
    }
    std::printf("  %3d phones: one after another %8.1f ms, 8 at a time %8.1f ms\n", size, median(oneByOne),
                median(together));
    std::fflush(stdout);
  }

  struct Figures {
    std::vector<double> cold, warm, tracked;
  };
  std::vector<Figures> figures(std::size(kSizes));
  std::size_t call = 0;
  for (std::size_t size = 0; size < std::size(kSizes); ++size) {
    for (int round = 0; round < kRounds; ++round) {
      for (int pass = 0; pass < 2; ++pass, ++call) {
        // Emptied first, so that the same phones listed again are seen to arrive anew.
        probe::send(combo, CB_RESETCONTENT);
        const auto start = Clock::now();
        probe::click(s.control(ControlId::按钮_刷新设备));
        const double took = fillTime(combo, plan.refreshLists[call], start);
        std::printf("%3d phones, refresh %s: %8.1f ms\n", kSizes[size], plan.warm[call] ? "(known)" : "(new)  ", took);
        std::fflush(stdout);
        (plan.warm[call] ? figures[size].warm : figures[size].cold).push_back(took);
        Sleep(300);
      }
    }
  }
  for (std::size_t step = 0; step < plan.trackLists.size(); ++step) {
    const std::size_t size = step / kRounds;
    const auto start = Clock::now();
    std::ofstream(s.runDirectory / releaseName(static_cast<int>(step))) << "go";
    const double took = fillTime(combo, plan.trackLists[step], start);
    std::printf("%3d phones, tracker update: %8.1f ms\n", kSizes[size], took);
    std::fflush(stdout);
    figures[size].tracked.push_back(took);
    Sleep(300);
  }

  std::printf("\nmedians of %d rounds (goal: 50 new phones within 1500 ms of the refresh click)\n", kRounds);
  std::printf("  phones   refresh (new)   refresh (known)   tracker update (new)\n");
  for (std::size_t size = 0; size < std::size(kSizes); ++size)
    std::printf("  %6d   %10.1f ms   %12.1f ms   %15.1f ms\n", kSizes[size], median(figures[size].cold),
                median(figures[size].warm), median(figures[size].tracked));

  PostMessageW(s.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(s.program.hProcess, kCloseTimeoutMs) != WAIT_OBJECT_0)
    TerminateProcess(s.program.hProcess, 1);
  CloseHandle(s.program.hProcess);
  CloseHandle(s.program.hThread);
  return 0;
}
