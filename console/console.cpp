#include "console/console.h"

#include "console/console_answer.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "host/console_runner.h"
#include "host/interpreter_quote.h"
#include "host/workers.h"

namespace {

constexpr char kSerialHint[] = "有多台设备，需要指定设备操作，在ADB后面加上执行设备：adb -s 192.168.3.250:5555 shell";
constexpr char kRunCaption[] = "执行";
constexpr char kStopCaption[] = "停止";

void startCommand(AppContext& app) {
  std::shared_ptr<RunStopper> run = app.consoleRun.begin();
  if (!run) return;
  app.ui.setText(ControlId::按钮_执行执行, kStopCaption);
  if (startWorker([&app, run] { consoleWorker(app, run); })) return;
  appendLog(app.ui, kWorkerNotStarted);
  app.consoleRun.end(run);
  app.ui.setText(ControlId::按钮_执行执行, kRunCaption);
}

}  // namespace

std::string withoutLeadingSpaces(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == ' ') {
      ++start;
    } else if (text.compare(start, 2, "\xA1\xA1") == 0) {
      start += 2;
    } else {
      break;
    }
  }
  return text.substr(start);
}

void onExecuteClicked(AppContext& app, const EventArgs&) {
  if (!app.consoleRun.stop()) startCommand(app);
}

void onCommandEnterPressed(AppContext& app, const EventArgs&) {
  if (!app.consoleRun.busy()) startCommand(app);
}

void stopConsoleCommand(AppContext& app) { app.consoleRun.stop(); }

void consoleWorker(AppContext& app, const std::shared_ptr<RunStopper>& run, bool mayStartDirectly) {
  const std::string command = withoutLeadingSpaces(app.ui.text(ControlId::编辑框_命令));
  const std::string commandLine = interpreterToolCommand(app.runDirectory, command);
  appendLog(app.ui, "发送：" + commandLine);

  // The first text shown carries the stamp and "返回："; the rest follows it as it comes.
  LiveAnswer answer;
  bool begun = false;
  const auto show = [&](const std::string& text) {
    if (text.empty()) return;
    appendLogPiece(app.ui, begun ? text : "返回：" + text, !begun);
    begun = true;
  };
  // The log names the interpreter's line either way: the program it starts and the
  // arguments it passes are the same when the program is started directly.
  const bool stopped = runToolCommandLive(
      app.runDirectory, command, [&](const std::string& piece) { show(answer.take(piece)); }, run.get(),
      mayStartDirectly);
  show(answer.finish());
  if (answer.moreThanOneDevice()) appendLog(app.ui, kSerialHint);
  if (stopped) appendLog(app.ui, "已停止：" + commandLine);

  // The caption first: a click that comes between the two finds the run still there
  // and, as it has ended, does nothing; the other order could leave "执行" on the
  // button of a new run.
  app.ui.setText(ControlId::按钮_执行执行, kRunCaption);
  app.consoleRun.end(run);
}
