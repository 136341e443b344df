/*
 * Ends the named processes of one folder one pass at a time, within a time budget per name, and
 * keeps the window's messages dispatched.
 */
#include "host/shutdown_cleanup.h"

#include "host/console_runner.h"
#include "host/process_list.h"

namespace {

constexpr int kPassPause = 10;  // milliseconds between two passes

void endAllNamed(const std::string& name, const ProcessActions& actions, std::chrono::milliseconds budget) {
  // When none runs, this returns without pumping messages or reading the clock.
  if (!actions.exists(name)) return;
  const auto deadline = actions.now() + budget;
  for (;;) {
    // Messages are pumped before the check, so even the last pass dispatches them.
    pumpPendingMessages();
    if (!actions.exists(name) || actions.now() >= deadline) return;
    actions.kill(actions.find(name));  // a refusal is met by the next pass
    waitPumping(kPassPause);
  }
}

}  // namespace

// The lambdas capture folder by value, so they stay valid after the argument is gone.
ProcessActions systemProcessActions(const std::string& folder) {
  return {[folder](const std::string& name) { return findProcessIn(name, folder) != 0; },
          [folder](const std::string& name) { return findProcessIn(name, folder); }, killProcess};
}

void shutdownCleanup(const ProcessActions& actions, std::chrono::milliseconds budgetPerName) {
  // adb is ended before scrcpy, and each name gets its own budget.
  for (const char* tool : {"adb", "scrcpy"}) endAllNamed(tool + std::string(kProgramSuffix), actions, budgetPerName);
}
