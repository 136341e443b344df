// Starts many workers in bursts of 8 to 64 and checks that every one of them ran and
// was counted ended. The workers run in many fresh processes of this program, a few
// hundred each, because a thread start that loses its work did so early in a
// process's life (while the runtime's thread records were still few and reused at
// once); a long-lived process alone would hide it.
//
// Nothing depends on speed: every burst is waited for, and only a burst still
// unfinished after a generous limit counts, as a failure with its missing count. A
// child that crashes or hangs leaves no closing line and counts as failed.
//
//   worker_stress [workers [per process]]   (default 100000 in processes of 500)
#include "host/console_runner.h"
#include "host/platform.h"
#include "host/process_list.h"
#include "host/workers.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kGenerousWaitMs = 120000;  // per burst; a lost worker never ends at all
constexpr char kChildFlag[] = "--child";
constexpr char kChildDone[] = "child done ";

// Burst sizes from 8 to 64 in a fixed order that changes from burst to burst.
int burstSize(unsigned& state) {
  state = state * 1103515245U + 12345U;
  return 8 + static_cast<int>((state >> 16) % 57U);
}

// One process's share: prints kChildDone + the count when all ran and ended.
int runChild(long total, unsigned seed) {
  std::atomic<long> ran{0};
  long started = 0, bursts = 0;
  while (started < total) {
    const long burst = std::min<long>(burstSize(seed), total - started);
    for (long i = 0; i < burst; ++i) {
      if (!startWorker([&ran] { ran.fetch_add(1); })) {
        std::printf("burst %ld: a worker could not start\n", bursts + 1);
        return 1;
      }
      ++started;
    }
    ++bursts;
    if (!waitForWorkers(kGenerousWaitMs)) {
      std::printf("burst %ld: %ld of %ld started workers never ran within %d s\n", bursts, started - ran.load(),
                  started, kGenerousWaitMs / 1000);
      return 1;
    }
    if (ran.load() != started) {
      std::printf("burst %ld: all counted ended, but only %ld of %ld ran\n", bursts, ran.load(), started);
      return 1;
    }
  }
  std::printf("%s%ld\n", kChildDone, ran.load());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], kChildFlag) == 0) {
    return runChild(std::atol(argv[2]), static_cast<unsigned>(std::atol(argv[3])));
  }
  const long total = argc > 1 ? std::atol(argv[1]) : 100000;
  const long perProcess = argc > 2 ? std::max(1L, std::atol(argv[2])) : 500;
  const std::string self = executableDirectory() + kPathSeparator + "worker_stress" + kProgramSuffix;

  long done = 0, processes = 0, failed = 0;
  while (done + failed * perProcess < total) {
    const long share = std::min(perProcess, total - done - failed * perProcess);
    ++processes;
    const std::string line =
        "\"" + self + "\" " + kChildFlag + " " + std::to_string(share) + " " + std::to_string(processes);
    const std::string answer = runDirect(line);
    if (answer.find(kChildDone + std::to_string(share)) == std::string::npos) {
      ++failed;
      const std::string first = answer.substr(0, answer.find('\n'));
      std::printf("process %ld failed: %s\n", processes, first.empty() ? "(no answer)" : first.c_str());
    } else {
      done += share;
    }
  }
  std::printf("%ld workers in %ld processes: %ld ran and ended; %ld processes failed\n", total, processes, done,
              failed);
  return failed == 0 ? 0 : 1;
}
