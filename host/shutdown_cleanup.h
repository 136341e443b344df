// The clean-up at shut-down: ends the adb processes and then the scrcpy processes of
// the program's own folder (its adb server is that same adb), so that none of them
// outlives the console, while other installations' adb and scrcpy keep running. Runs on the window's thread while the
// window still exists; the window's messages keep being dispatched between passes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// What the clean-up does to processes. The system's by default; a test passes its own
// to watch the order or to play a process that refuses to end.
struct ProcessActions {
  std::function<bool(const std::string& name)> exists;
  std::function<std::uint32_t(const std::string& name)> find;
  std::function<bool(std::uint32_t id)> kill;
  // The clock the budget is measured on: the system's, or a test's own.
  std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// The system's actions on the processes whose executable lies in `folder` (the run
// directory, without a trailing separator).
ProcessActions systemProcessActions(const std::string& folder);

// How long the processes of one name are tried before the rest of them are left alone.
inline constexpr std::chrono::milliseconds kCleanupBudgetPerName{2000};

// For "adb" and then "scrcpy" (with the platform's program suffix): one process per
// pass — dispatch pending messages, stop when none of that name is left, otherwise
// end the first one found and wait 10 ms. A process that refuses to end is tried
// again on every pass until `budgetPerName` has passed for its name, then left
// alone, so that closing always finishes. Returns at once when none runs.
void shutdownCleanup(const ProcessActions& actions, std::chrono::milliseconds budgetPerName = kCleanupBudgetPerName);
