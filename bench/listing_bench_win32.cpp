// listing_bench: how fast a long directory listing reaches the real list view, and
// whether the window keeps answering meanwhile. A program, not a test.
//
// The window is the program's own Win32 window, its message loop on the main thread.
// A second thread plays the listing worker: it hands an `ls` answer of N entries to
// the browser (showListing: parsing, conversion, the rows, the count) and measures
// from the answer to the last row in the list. A third thread pings the window with
// WM_NULL every few milliseconds and keeps the longest wait for an answer. The same
// is measured for the log line "返回：" + answer that the worker writes afterwards.
//
//   listing_bench [entries]   (default 20000; also measures twice as many)
#include "bridge/adb_bridge.h"
#include "context/app_context.h"
#include "context/log.h"
#include "files/file_browser.h"
#include "host/code_page.h"
#include "host/platform.h"
#include "window/win32/win32_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kControlIdBase = 1000;  // a control's window id is 1000 + its ControlId
constexpr int kFilesPage = 4;

struct QuietSink : EventSink {
  void windowCreated() override {}
  void controlEvent(ControlId, Event, const EventArgs&) override {}
  void aboutToBeDestroyed() override {}
  void filesDropped(int, const std::vector<std::string>&) override {}
};

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest time the window took to answer WM_NULL while `work` ran.
struct Pinged {
  double workMs;
  double longestStallMs;
};

Pinged whilePinging(HWND window, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  double longest = 0;
  std::thread pinger([&] {
    while (!done) {
      const Clock::time_point sent = Clock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
      longest = std::max(longest, msSince(sent));
      Sleep(2);
    }
  });
  const Clock::time_point start = Clock::now();
  work();
  const double workMs = msSince(start);
  done = true;
  pinger.join();
  return {workMs, longest};
}

// An answer as adb.exe prints it: one name a line, CRLF, files and folders mixed,
// some Chinese names.
std::string lsAnswer(int entries) {
  std::string answer;
  char name[64];
  for (int i = 0; i < entries; ++i) {
    std::snprintf(name, sizeof name, i % 3 == 0 ? "folder_%06d" : "file_%06d.txt", i);
    answer += name;
    if (i % 10 == 0) answer += "\xE6\x96\x87\xE4\xBB\xB6";  // UTF-8 "文件"
    answer += "\r\n";
  }
  return answer;
}

HWND childWithId(HWND parent, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Shows the page "存储文件" as a press on its tab does, so the list is on screen.
void showFilesPage(HWND window) {
  const int id = kControlIdBase + static_cast<int>(ControlId::高级选择夹1);
  HWND tab = childWithId(window, id);
  SendMessageW(tab, TCM_SETCURSEL, kFilesPage, 0);
  NMHDR header{tab, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}

struct Figures {
  double parseMs;  // of rowsMs: the answer cut into entries, off the window's thread
  double rowsMs;
  double rowsStallMs;
  double logMs;
  double logStallMs;
  bool complete;
};

Figures measure(AppContext& app, HWND window, int entries) {
  const std::string answer = lsAnswer(entries);
  app.ui.setText(ControlId::编辑框_输出, "");
  const Clock::time_point parseStart = Clock::now();
  const std::size_t parsed = listingEntries("/sdcard/", answer).size();
  const double parseMs = msSince(parseStart);
  const Pinged rows = whilePinging(window, [&] { showListing(app, app.fileBrowser.request(), "/sdcard/", answer); });
  const bool complete = parsed == static_cast<std::size_t>(entries) &&
                        app.ui.rowCount(ControlId::超级列表框_文件列表) == entries &&
                        app.ui.text(ControlId::标签_目录数量) == "数量：" + std::to_string(entries);
  const Pinged log = whilePinging(window, [&] { appendLog(app.ui, "返回：" + decodeOutput(answer)); });
  return {parseMs, rows.workMs, rows.longestStallMs, log.workMs, log.longestStallMs, complete};
}

HWND mainWindowOf(DWORD threadId) {
  HWND found = nullptr;
  EnumThreadWindows(
      threadId,
      [](HWND window, LPARAM data) -> BOOL {
        if (GetParent(window) != nullptr || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 20000;
  AdbBridge bridge(executableDirectory());
  Win32Window window;
  AppContext app(window, executableDirectory(), bridge);
  QuietSink sink;
  if (!window.create(sink)) return 2;
  HWND main = mainWindowOf(GetCurrentThreadId());
  showFilesPage(main);

  int exitCode = 0;
  std::thread bench([&] {
    // Three rounds of N then 2N entries: the first fill of a fresh process pays for its
    // heap growing; the verdict takes each size's median round.
    constexpr int kRounds = 3;
    std::vector<Figures> single, twice;
    for (int round = 0; round < kRounds; ++round) {
      for (const int count : {entries, 2 * entries}) {
        const Figures f = measure(app, main, count);
        (count == entries ? single : twice).push_back(f);
        std::printf(
            "round %d, %6d entries: answer to last row %7.1f ms (cutting the answer %5.1f ms), longest stall %6.1f "
            "ms%s; log line %7.1f ms, longest stall %6.1f ms\n",
            round + 1, count, f.rowsMs, f.parseMs, f.rowsStallMs, f.complete ? "" : " (INCOMPLETE)", f.logMs,
            f.logStallMs);
        std::fflush(stdout);
      }
    }
    const auto median = [](std::vector<Figures> figures, double Figures::*field) {
      std::sort(figures.begin(), figures.end(),
                [&](const Figures& a, const Figures& b) { return a.*field < b.*field; });
      return figures[figures.size() / 2].*field;
    };
    const double singleMs = median(single, &Figures::rowsMs), twiceMs = median(twice, &Figures::rowsMs);
    const double stallMs = std::max(median(single, &Figures::rowsStallMs), median(twice, &Figures::rowsStallMs));
    bool complete = true;
    for (const Figures& f : single) complete = complete && f.complete;
    for (const Figures& f : twice) complete = complete && f.complete;
    const double ratio = twiceMs / singleMs;
    std::printf("median: %d entries %.1f ms, %d entries %.1f ms, ratio %.2f, longest stall %.1f ms\n", entries,
                singleMs, 2 * entries, twiceMs, ratio, stallMs);
    const bool ok = complete && singleMs <= 1000 && ratio <= 2.2 && stallMs <= 100;
    std::printf("%s: last row within 1 s, 2x entries within 2.2x, no stall over 100 ms while filling\n",
                ok ? "MET" : "NOT MET");
    exitCode = ok ? 0 : 1;
    PostMessageW(main, WM_CLOSE, 0, 0);
  });
  window.runMessageLoop();
  bench.join();
  return exitCode;
}
