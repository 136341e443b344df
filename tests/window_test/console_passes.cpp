// The console's passes: a command that never ends by itself shows its answer while
// it runs, and 按钮_执行执行 (then reading "停止") ends it.

#include "tests/window_test/feature_passes.h"

namespace {

// The first line the fake logcat prints before it hangs.
constexpr char kLiveLine[] = "live first line";

std::string buttonCaption(const Session& s) { return probe::windowText(s.control(ControlId::按钮_执行执行)); }

void stopANeverEndingCommand(Session& s, Pass& pass) {
  Scenario adb = baseAdbScenario();
  // The fake adb prints one line and then sleeps for ten minutes, so only the stop click can end
  // the command within the test's timeouts.
  adb.on("logcat").out(std::string(kLiveLine) + "\n").sleepMs(600000);
  adb.writeTo(s.runDirectory, "adb");
  HWND box = s.control(ControlId::编辑框_命令);
  HWND button = s.control(ControlId::按钮_执行执行);
  // The typed command is saved here so it can be put back at the end for later passes.
  const std::string typed = probe::windowText(box);
  const std::string before = logText(s);

  probe::setWindowText(box, "adb logcat");
  probe::click(button);
  const bool live = probe::waitUntil(kCommandTimeoutMs, [&] {
    return logText(s).find(std::string("返回：") + kLiveLine, before.size()) != std::string::npos;
  });
  pass.expect(live, "the first line is logged while the command runs");
  // While the command runs, the same button serves as the stop button.
  pass.expect(buttonCaption(s) == "停止" && IsWindowEnabled(button),
              "按钮_执行执行 reads 停止 and is enabled; it reads \"" + probe::printable(buttonCaption(s)) + "\"");

  probe::click(button);
  // The stop line names the fake adb by its full path in the run directory.
  const std::string stopped = "已停止：" + probe::narrow(s.runDirectory.wstring()) + "\\adb logcat\r\n";
  pass.expect(logGains(s, before, stopped, kCommandTimeoutMs), "log holds \"" + probe::printable(stopped) + "\"");
  pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return buttonCaption(s) == "执行" && IsWindowEnabled(button); }),
              "按钮_执行执行 reads 执行 again");

  probe::setWindowText(box, typed);
  // Restores the fake adb's usual answers, replacing the hanging logcat.
  writeBaseScenarios(s);
}

}  // namespace

void consolePasses(std::vector<PassDef>& passes) {
  passes.push_back({"console: a never-ending command shows its answer live and 停止 ends it", stopANeverEndingCommand});
}
