/*
 * Runs a click's work on a worker; when no worker starts, it logs once and enables the greyed
 * buttons again.
 */
#include "context/action_worker.h"

#include "context/log.h"
#include "host/workers.h"

bool startActionWorker(AppContext& app, std::initializer_list<ControlId> buttons, std::function<void()> work) {
  if (startWorker(std::move(work))) return true;
  appendLog(app.ui, kWorkerNotStarted);
  for (const ControlId button : buttons) app.ui.setEnabled(button, true);
  return false;
}
