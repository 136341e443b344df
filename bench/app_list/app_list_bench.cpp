// How fast the installed application list fills the real list view: velmora.exe runs
// in a run directory with the fake adb, which answers the package list with 5,000 or
// 10,000 packages (three in five removable) after a pause. The benchmark measures
// from the moment adb has answered (the fake adb process has ended) until the list
// holds every row and its first row is painted green on the screen, while a second
// thread pings the window with WM_NULL every 2 ms and keeps the longest wait, in that
// span and over the whole read (which first empties the list). Five reads of each size.
//
// Usage: app_list_bench.exe RUN_DIRECTORY
// The run directory must hold velmora.exe and fake_tool.exe copied as adb.exe and
// scrcpy.exe. Run it on a display (scripts/app_list_bench.sh runs it under Xvfb).
#include "tests/window_test/list_pixels.h"
#include "tests/window_test/session.h"

#include <commctrl.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr ControlId kList = ControlId::超级列表框_应用列表;
constexpr int kAnswerDelayMs = 400;  // time for the benchmark to find the adb process

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string packageList(int count) {
  std::string answer;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    answer += i % 5 < 3 ? "package:/data/app/~~AbCd==/com.bench.app" + n + "-Xy==/base.apk=com.bench.app" + n + "\n"
                        : "package:/system/priv-app/App" + n + "/App" + n + ".apk=com.bench.sys" + n + "\n";
  }
  return answer;
}

bool startProgram(Session& s) {
  writeBaseScenarios(s);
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

// The adb process that velmora.exe starts next, opened so that its end can be awaited.
HANDLE awaitAdbStart(DWORD parent, int milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    HANDLE found = nullptr;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && found == nullptr;
         more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == parent && lstrcmpiW(entry.szExeFile, L"adb.exe") == 0) {
        found = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
      }
    }
    CloseHandle(snapshot);
    if (found != nullptr) return found;
    Sleep(2);
  }
  return nullptr;
}

struct Round {
  int rows = 0;
  double answerToPaintedMs = -1;
  double longestWaitMs = 0;      // from adb's answer to the painted list
  double longestWaitReadMs = 0;  // over the whole read, the emptying of the list included
};

struct Ping {
  Clock::time_point start;
  Clock::time_point end;
};

Round measure(Session& s, int rows) {
  Round round;
  round.rows = rows;
  Scenario adb = baseAdbScenario();
  adb.on("-s emulator-5554 shell pm list packages -f").delayMs(kAnswerDelayMs).out(packageList(rows));
  adb.writeTo(s.runDirectory, "adb");
  HWND list = s.control(kList);

  std::atomic<bool> pinging{true};
  std::vector<Ping> pings;  // the pinger's own until it has been joined
  std::thread pinger([&] {
    while (pinging) {
      const auto start = Clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(s.window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
      pings.push_back({start, Clock::now()});
      Sleep(2);
    }
  });
  Clock::time_point answered{};
  Clock::time_point painted{};

  probe::click(s.control(ControlId::按钮_获取已安装应用));
  HANDLE tool = awaitAdbStart(s.program.dwProcessId, 5000);
  if (tool != nullptr) {
    WaitForSingleObject(tool, 20000);
    answered = Clock::now();
    CloseHandle(tool);
    const auto end = answered + std::chrono::seconds(30);
    while (Clock::now() < end) {
      const auto count = probe::send(list, LVM_GETITEMCOUNT);
      if (count && *count == rows) {
        const auto pixel = listCellPixel(s.program.hProcess, list, 0, 2);
        if (pixel && *pixel == RGB(0, 128, 0)) {
          painted = Clock::now();
          round.answerToPaintedMs = millisecondsBetween(answered, painted);
          break;
        }
      }
      Sleep(1);
    }
  }
  Sleep(300);  // the window's thread after the fill
  pinging = false;
  pinger.join();
  for (const Ping& ping : pings) {
    const double wait = millisecondsBetween(ping.start, ping.end);
    round.longestWaitReadMs = std::max(round.longestWaitReadMs, wait);
    if (ping.end >= answered && ping.start <= painted) round.longestWaitMs = std::max(round.longestWaitMs, wait);
  }
  return round;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: app_list_bench.exe RUN_DIRECTORY\n");
    return 2;
  }
  Session s;
  s.runDirectory = argv[1];
  if (!startProgram(s)) {
    std::fprintf(stderr, "velmora.exe did not start\n");
    return 1;
  }
  probe::click(s.control(ControlId::按钮_刷新设备));
  probe::waitUntil(kCommandTimeoutMs, [&] { return probe::comboItems(s.control(ControlId::组合框_设备)).size() == 2; });
  chooseDevice(s, 0);
  Pass pass;
  selectPage(s, ControlId::高级选择夹1, 1, pass);
  Sleep(500);

  std::vector<double> small;
  std::vector<double> large;
  double longestWait = 0;
  for (int i = 0; i < 10; ++i) {
    const int rows = i % 2 == 0 ? 5000 : 10000;
    const Round round = measure(s, rows);
    std::printf(
        "%5d rows: adb's answer to the list painted %7.1f ms, window's longest wait meanwhile %6.1f ms "
        "(whole read %6.1f ms)\n",
        rows, round.answerToPaintedMs, round.longestWaitMs, round.longestWaitReadMs);
    std::fflush(stdout);
    (rows == 5000 ? small : large).push_back(round.answerToPaintedMs);
    longestWait = std::max(longestWait, round.longestWaitMs);
  }
  const double smallMedian = median(small);
  const double largeMedian = median(large);
  std::printf(
      "median: 5000 rows %.1f ms (limit 1000), 10000 rows %.1f ms, ratio %.2f (limit 2.2), "
      "longest wait %.1f ms (limit 100)\n",
      smallMedian, largeMedian, smallMedian > 0 ? largeMedian / smallMedian : -1.0, longestWait);

  PostMessageW(s.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(s.program.hProcess, kCloseTimeoutMs) != WAIT_OBJECT_0)
    TerminateProcess(s.program.hProcess, 1);
  CloseHandle(s.program.hProcess);
  CloseHandle(s.program.hThread);
  return 0;
}
