// The log pane under load, measured on the real window: starts velmora.exe in a run
// directory that holds the fake adb, types console commands whose answers are large,
// clicks 执行 and measures, side by side with the fake's own time for the same answer:
//   - click to last byte shown: until the pane's length (WM_GETTEXTLENGTH) stops
//     growing at its final size and 执行 is enabled again;
//   - the longest wait of a second thread that sends the main window WM_NULL every
//     few milliseconds meanwhile (how long the window would seem frozen).
// A program of its own, never a timed test (scripts/bench_window.sh runs it under Wine).
//
//   window_bench.exe RUN_DIRECTORY [ANSWER...]
// With answers named (lines-10m, lines-2.5m, lines-32m, long-1m, one-word-1m), only
// those run, once each: enough to measure a slow program.

#include <windows.h>
#include <shellapi.h>

#include "context/control_ids.h"
#include "tests/fake_tool/scenario.h"
#include "window/control_table.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kControlIdBase = 1000;
constexpr std::size_t kMiB = 1 << 20;
constexpr std::size_t kLineBreak = 2;  // the fake's pipe line break on Windows, "\r\n"

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One answer of the fake adb: `lines` lines of `length` bytes and a line break, or one
// line of `length` bytes without a space.
struct Answer {
  const char* command;  // the adb argument that asks for it
  std::size_t lines;
  std::size_t length;
  bool oneWord;

  std::size_t bytes() const { return lines * (length + kLineBreak); }
};

Answer linesOf(const char* command, std::size_t total, std::size_t lineBytes) {
  return {command, total / lineBytes, lineBytes - kLineBreak, false};
}

const Answer kTenMiB = linesOf("lines-10m", 10 * kMiB, 100);
const Answer kQuarter = linesOf("lines-2.5m", 10 * kMiB / 4, 100);
const Answer kThirtyTwo = linesOf("lines-32m", 32 * kMiB, 100);
const Answer kLongLines = linesOf("long-1m", kMiB, 10 * 1024);
const Answer kOneWord = {"one-word-1m", 1, kMiB, true};
const Answer kAnswers[] = {kTenMiB, kQuarter, kThirtyTwo, kLongLines, kOneWord};

void writeScenario(const std::filesystem::path& runDirectory) {
  Scenario adb;
  for (const Answer& answer : kAnswers) {
    if (answer.oneWord) {
      adb.on(answer.command).repeatOut(answer.length, 'x').out("\n");
    } else {
      adb.on(answer.command).linesOut(answer.lines, answer.length);
    }
  }
  adb.writeTo(runDirectory, "adb");
}

struct Program {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  HWND command = nullptr, execute = nullptr, clear = nullptr, log = nullptr;

  HWND control(ControlId id) const { return GetDlgItem(window, kControlIdBase + static_cast<int>(id)); }
};

bool start(Program& program, const std::filesystem::path& runDirectory) {
  std::wstring commandLine = L"\"" + (runDirectory / "velmora.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, runDirectory.wstring().c_str(),
                      &startup, &program.process)) {
    return false;
  }
  for (int waited = 0; waited < 30000 && program.window == nullptr; waited += 50) {
    Sleep(50);
    for (HWND window = FindWindowW(L"VelmoraMainWindow", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"VelmoraMainWindow", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == program.process.dwProcessId && IsWindowVisible(window)) program.window = window;
    }
  }
  if (program.window == nullptr) return false;
  program.command = program.control(ControlId::编辑框_命令);
  program.execute = program.control(ControlId::按钮_执行执行);
  program.clear = program.control(ControlId::按钮_清空日志);
  program.log = program.control(ControlId::编辑框_输出);
  return program.command != nullptr && program.execute != nullptr && program.clear != nullptr && program.log != nullptr;
}

LRESULT sendOrZero(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 60000, &result);
  return static_cast<LRESULT>(result);
}

std::size_t logLength(const Program& program) {
  return static_cast<std::size_t>(sendOrZero(program.log, WM_GETTEXTLENGTH));
}

// A second thread sends WM_NULL every 2 ms and keeps the longest wait for the answer.
class Responsiveness {
 public:
  explicit Responsiveness(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const auto sent = Clock::now();
            sendOrZero(window, WM_NULL);
            longest_ = std::max(longest_.load(), secondsSince(sent));
            Sleep(2);
          }
        }) {}
  double stop() {
    stop_ = true;
    thread_.join();
    return longest_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::thread thread_;
};

struct Run {
  double seconds;      // click to last byte shown
  double longestWait;  // longest WM_NULL wait meanwhile
  std::size_t gained;  // units the pane gained
};

// Clicks 执行 with the command and waits until the pane stops growing past the answer's
// size with 执行 enabled again; the time is that of the last growth.
Run runCommand(const Program& program, const Answer& answer) {
  const std::wstring command = L"adb " + std::wstring(answer.command, answer.command + std::strlen(answer.command));
  sendOrZero(program.command, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(command.c_str()));
  const std::size_t before = logLength(program);
  Responsiveness probe(program.window);
  const auto clicked = Clock::now();
  PostMessageW(program.execute, BM_CLICK, 0, 0);
  std::size_t length = before;
  auto lastGrowth = Clock::now();
  for (;;) {
    const std::size_t now = logLength(program);
    if (now != length) {
      length = now;
      lastGrowth = Clock::now();
    }
    const bool settled =
        length >= before + answer.bytes() && IsWindowEnabled(program.execute) && secondsSince(lastGrowth) > 0.5;
    if (settled || secondsSince(clicked) > 600) break;
    Sleep(1);
  }
  const double seconds = std::chrono::duration<double>(lastGrowth - clicked).count();
  return {seconds, probe.stop(), length - before};
}

void clearLog(const Program& program) {
  PostMessageW(program.clear, BM_CLICK, 0, 0);
  for (int waited = 0; waited < 30000 && logLength(program) != 0; waited += 10) Sleep(10);
}

// The fake itself, started directly with its output into a pipe read to the end.
double toolSeconds(const std::filesystem::path& runDirectory, const Answer& answer) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 20);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = L"\"" + (runDirectory / "adb.exe").wstring() + L"\" " +
                             std::wstring(answer.command, answer.command + std::strlen(answer.command));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  const auto started = Clock::now();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      runDirectory.wstring().c_str(), &startup, &process)) {
    return -1;
  }
  CloseHandle(writeEnd);
  std::vector<char> buffer(1 << 20);
  std::size_t total = 0;
  for (DWORD got = 0; ReadFile(readEnd, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0;) {
    total += got;
  }
  WaitForSingleObject(process.hProcess, 60000);
  const double seconds = secondsSince(started);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(readEnd);
  if (total != answer.bytes())
    std::printf("  warning: the tool printed %zu bytes, expected %zu\n", total, answer.bytes());
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void print(const char* what, const Answer& answer, const Run& run, double tool) {
  std::printf("  %-34s %7.2f MiB  click->shown %6.2f s  longest WM_NULL wait %6.0f ms  tool alone %5.2f s\n", what,
              static_cast<double>(answer.bytes()) / kMiB, run.seconds, run.longestWait * 1000, tool);
  std::fflush(stdout);
}

// The median run of `rounds`, each into an empty pane.
Run medianRun(const Program& program, const Answer& answer, int rounds) {
  std::vector<Run> runs;
  for (int round = 0; round < rounds; ++round) {
    clearLog(program);
    runs.push_back(runCommand(program, answer));
  }
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  Run middle = runs[runs.size() / 2];
  for (const Run& run : runs) middle.longestWait = std::max(middle.longestWait, run.longestWait);
  return middle;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) {
    std::fprintf(stderr, "usage: window_bench.exe RUN_DIRECTORY [ANSWER...]\n");
    return 2;
  }
  const std::filesystem::path runDirectory = argv[1];
  std::vector<const Answer*> named;
  for (int i = 2; i < argc; ++i) {
    for (const Answer& answer : kAnswers) {
      if (std::filesystem::path(argv[i]) == std::filesystem::path(answer.command)) named.push_back(&answer);
    }
  }
  LocalFree(argv);
  writeScenario(runDirectory);

  Program program;
  if (!start(program, runDirectory)) {
    std::fprintf(stderr, "velmora.exe did not start or its controls were not found\n");
    return 1;
  }
  if (!named.empty()) {
    for (const Answer* answer : named) {
      clearLog(program);
      print(answer->command, *answer, runCommand(program, *answer), toolSeconds(runDirectory, *answer));
    }
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    return 0;
  }
  constexpr int kRounds = 3;
  std::printf("log pane under load (medians of %d runs; the longest wait is the worst of them)\n", kRounds);
  std::printf("goals: 10 MiB of 100-byte lines shown within 3 s; 4 times the answer within 4.4 times the time;\n");
  std::printf("       the window never waited on for more than 100 ms\n");

  {  // what the machine's own scheduling costs an idle window, for comparison
    Responsiveness idle(program.window);
    Sleep(3000);
    std::printf("  idle window, 3 s: longest WM_NULL wait %.0f ms\n", idle.stop() * 1000);
  }
  auto tool = [&](const Answer& answer) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) times.push_back(toolSeconds(runDirectory, answer));
    return median(times);
  };
  const Run ten = medianRun(program, kTenMiB, kRounds);
  print("10 MiB in 100-byte lines", kTenMiB, ten, tool(kTenMiB));
  const Run quarter = medianRun(program, kQuarter, kRounds);
  print("2.5 MiB in 100-byte lines", kQuarter, quarter, tool(kQuarter));
  std::printf("  linearity: 4 times the answer took %.2f times the time\n", ten.seconds / quarter.seconds);

  clearLog(program);
  std::vector<Run> inARow;
  for (const char* what : {"10 MiB, first in a row", "10 MiB, second in a row", "10 MiB, third in a row"}) {
    inARow.push_back(runCommand(program, kTenMiB));
    print(what, kTenMiB, inARow.back(), tool(kTenMiB));
  }
  std::printf("  the third into a pane of 20 MiB took %.2f times the first\n", inARow[2].seconds / inARow[0].seconds);

  const Run longLines = medianRun(program, kLongLines, kRounds);
  print("1 MiB in 10 KiB lines", kLongLines, longLines, tool(kLongLines));
  const Run oneWord = medianRun(program, kOneWord, kRounds);
  print("one 1 MiB line without a space", kOneWord, oneWord, tool(kOneWord));
  const Run huge = medianRun(program, kThirtyTwo, 1);
  print("32 MiB in 100-byte lines (one run)", kThirtyTwo, huge, tool(kThirtyTwo));

  clearLog(program);
  PostMessageW(program.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(program.process.hProcess, 30000) != WAIT_OBJECT_0)
    TerminateProcess(program.process.hProcess, 1);
  CloseHandle(program.process.hProcess);
  CloseHandle(program.process.hThread);
  return 0;
}
