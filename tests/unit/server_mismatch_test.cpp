// adb replacing a server of another version says so on standard error; whichever way
// the answer was captured, the log explains it in one line.

#include "tests/unit/devices_fixture.h"

#include <algorithm>

namespace {

constexpr char kMismatch[] = "adb server version (41) doesn't match this client (39); killing...\n";
constexpr char kExplained[] =
    "检测到另一个程序的adb（版本不同）正在运行，它的adb服务已被本程序的adb替换，该程序的设备连接会中断";

TEST(ServerMismatch, EveryRunnerLetsTheLogExplainIt) {
  struct Case {
    const char* what;
    ControlId button;  // what runs adb: the refresh (runDirect) or a disconnect (runConsoleProgram)
  };
  const Case cases[] = {{"refresh", ControlId::按钮_刷新设备}, {"disconnect", ControlId::按钮_断开连接}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicesRig rig;
    rig.adb.on("devices").err(kMismatch).err("* daemon started successfully\n").out(devicesAnswer({}));
    rig.adb.on("disconnect*").err(kMismatch).out("disconnected A\n");
    AppFixture& app = rig.start();
    app.app.selectedTarget.set("A");
    app.window.click(c.button);
    ASSERT_TRUE(app.settle());
    const std::vector<std::string> log = rig.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), kExplained), 1);
  }
  // Answers without the notice add nothing.
  DevicesRig quiet;
  quiet.adb.on("devices").err("* daemon started successfully\n").out(devicesAnswer({}));
  AppFixture& app = quiet.start();
  app.window.click(ControlId::按钮_刷新设备);
  ASSERT_TRUE(app.settle());
  const std::vector<std::string> log = quiet.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), kExplained), 0);
}

}  // namespace
