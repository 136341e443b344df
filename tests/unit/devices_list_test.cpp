/*
 * Tests the refresh of the device box. deviceLines cuts serial and state out of adb's device list.
 * Each DeviceListTest clicks ControlId::按钮_刷新设备 on a window started by DevicesRig, waits for
 * settle, and then checks three things: the box entries, the adb calls the fake recorded, and the
 * log. Scenarios are set on adb before start(), because start() installs them; later changes are
 * written into the run folder with writeTo. Model queries of several devices run side by side, so
 * their calls are compared sorted, while entries keep adb's order.
 */
#include "devices/device_list.h"
#include "tests/unit/devices_fixture.h"

#include <chrono>
#include <thread>

namespace {

// The hint is checked two ways: it must be absent from the output after a found device, and it
// must be the last log entry when nothing is found.
constexpr char kNoDevicesHint[] = "没有搜索到设备，请检查是否启用USB调试并插入连接USB接口，首次连接需手机添加信任";

const std::vector<std::string> kModelQuery = {"shell", "getprop", "ro.product.model"};

// For "A" this gives the five arguments -s A shell getprop ro.product.model, the form in which the
// fake records a model query.
std::vector<std::string> modelQueryOf(const std::string& serial) {
  std::vector<std::string> arguments = {"-s", serial};
  arguments.insert(arguments.end(), kModelQuery.begin(), kModelQuery.end());
  return arguments;
}

// Every piece, the last one included, gets a kToolLineBreak after it. So lines({header, ""}) ends
// in two breaks: the header's, and the empty line that closes the list.
std::string lines(std::initializer_list<std::string> pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece + kToolLineBreak;
  return text;
}

TEST(DeviceLines, CutsTheLinesBetweenTheHeaderAndTheEmptyLine) {
  struct Case {
    const char* what;
    std::string answer;
    std::vector<std::pair<std::string, std::string>> expected;  // serial, state
  };
  const std::string header = "List of devices attached";
  // A list counts only after the header, and only if an empty line closes it. Each line is cut at
  // its first tab, so a second tab stays in the state and a line with no tab yields an empty
  // state. A line with an empty serial is dropped.
  const Case cases[] = {
      {"two devices", lines({header, "A\tdevice", "B\tdevice", ""}), {{"A", "device"}, {"B", "device"}}},
      {"server start lines before the header",
       lines({"* daemon not running; starting now at tcp:5037", "* daemon started successfully", header, "A\tdevice",
              ""}),
       {{"A", "device"}}},
      {"no device attached", lines({header, ""}), {}},
      {"no header", lines({"error: something", "A\tdevice", ""}), {}},
      {"no empty line after the header", lines({header, "A\tdevice"}), {}},
      {"states other than device",
       lines({header, "C\tunauthorized", "D\toffline", "E\tno permissions (not in the plugdev group); see [x]", ""}),
       {{"C", "unauthorized"}, {"D", "offline"}, {"E", "no permissions (not in the plugdev group); see [x]"}}},
      {"a serial with spaces and a second tab", lines({header, "a b\tdevice\tx", ""}), {{"a b", "device\tx"}}},
      {"a line without a serial", lines({header, "\tdevice", "A\tdevice", ""}), {{"A", "device"}}},
      {"a serial of UTF-8 characters", lines({header, utf8(u8"中\tdevice"), ""}), {{utf8(u8"中"), "device"}}},
      {"a line without a tab", lines({header, "A", ""}), {{"A", ""}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const DeviceLine& line : deviceLines(c.answer)) found.emplace_back(line.serial, line.state);
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

// refresh asserts that settle succeeds, so the box holds the refresh's result before a test reads
// entries.
struct DeviceListRig : DevicesRig {
  void refresh() {
    app->window.click(ControlId::按钮_刷新设备);
    ASSERT_TRUE(app->settle());
  }
  std::vector<std::string> entries() { return app->window.items(ControlId::组合框_设备); }
};

struct DeviceListTest : ::testing::Test, DeviceListRig {};

TEST_F(DeviceListTest, FillsTheBoxWithModelAndSerialOfEachDevice) {
  adb.on("devices").out(devicesAnswer({"A\tdevice", "B\tdevice"}));
  adb.on("-s A shell getprop ro.product.model").out("Pixel 7\n");
  adb.on("-s B shell getprop ro.product.model").out("SM-G991B\n");
  start();
  refresh();

  EXPECT_EQ(entries(), (std::vector<std::string>{"Pixel 7=>A", "SM-G991B=>B"}));
  // A refresh fills the items but selects none.
  EXPECT_EQ(app->window.selectedIndex(ControlId::组合框_设备), -1);
  // One devices call plus one model query per device gives three calls.
  ASSERT_EQ(argumentsOf("adb").size(), 3u);
  EXPECT_EQ(argumentsOf("adb")[0], std::vector<std::string>{"devices"});
  // The two model queries run side by side, so calls 1 and 2 are compared sorted.
  EXPECT_EQ(sortedArgumentsOf("adb", 1, 2),
            (std::vector<std::vector<std::string>>{modelQueryOf("A"), modelQueryOf("B")}));
  // The first line of adb's answer carries the prefix; the following device lines are logged bare.
  const std::vector<std::string> logged = log();
  ASSERT_GE(logged.size(), 4u);
  EXPECT_EQ(logged[0], "发送：adb devices");
  EXPECT_EQ(logged[1], "返回：List of devices attached");
  EXPECT_EQ(logged[2], "A\tdevice");
  EXPECT_EQ(logged[3], "B\tdevice");
  EXPECT_EQ(app->window.text(ControlId::编辑框_输出).find(kNoDevicesHint), std::string::npos);
}

TEST_F(DeviceListTest, IgnoresTheServerStartLinesBeforeTheHeader) {
  adb.on("devices")
      .err("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n")
      .out(devicesAnswer({"A\tdevice"}));
  adb.on("*ro.product.model").out("Pixel\n");
  start();
  refresh();
  EXPECT_EQ(entries(), std::vector<std::string>{"Pixel=>A"});
}

TEST_F(DeviceListTest, ShowsTheStateOfADeviceNotReadyInsteadOfAskingIt) {
  adb.on("devices").out(devicesAnswer({"C\tunauthorized", "D\toffline", "A\tDevice"}));
  adb.on("*ro.product.model").out("Pixel\r\n");
  start();
  refresh();
  // C and D are not ready: each shows its state before the arrow and is never asked. A's state is
  // spelled Device, yet A is asked. The \r\n after its model is cut off.
  EXPECT_EQ(entries(), (std::vector<std::string>{"unauthorized=>C", "offline=>D", "Pixel=>A"}));
  EXPECT_EQ(argumentsOf("adb"), (std::vector<std::vector<std::string>>{{"devices"}, modelQueryOf("A")}));

  // An entry made from a state still yields its serial when chosen.
  app->window.choose(ControlId::组合框_设备, 0);
  EXPECT_EQ(app->app.selectedTarget.get(), "C");
}

TEST_F(DeviceListTest, AFailedModelQueryShowsTheToolsAnswer) {
  adb.on("devices").out(devicesAnswer({"A\tdevice"}));
  adb.on("*ro.product.model").err("error: closed\n").exitCode(1);
  start();
  refresh();
  // With exit code 1, the entry shows adb's error line in place of a model, and choosing it still
  // yields A.
  EXPECT_EQ(entries(), std::vector<std::string>{"error: closed=>A"});
  app->window.choose(ControlId::组合框_设备, 0);
  EXPECT_EQ(app->app.selectedTarget.get(), "A");
}

TEST(DeviceList, TellsTheUserWhenNoDeviceIsFound) {
  struct Case {
    const char* what;
    bool installAdb;
    std::string answer;
    bool answerLogged;
  };
  // Every case ends with the hint and an empty box. The cases are an empty list, an answer without
  // the word device, and no adb at all.
  const Case cases[] = {
      {"no device attached", true, "List of devices attached\n\n", true},
      {"an answer without the word device", true, "error: protocol fault\n", false},
      {"adb missing from the run directory", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceListRig test;
    test.adb.on("devices").out(c.answer);
    test.start();
    // Removed after start(), because start() installs every tool.
    if (!c.installAdb) test.removeTool("adb");
    test.refresh();
    std::vector<std::string> expected = {"发送：adb devices"};
    // The logged answer gives three entries: the header with its prefix, then two empty ones.
    if (c.answerLogged) expected.insert(expected.end(), {"返回：List of devices attached", "", ""});
    expected.emplace_back(kNoDevicesHint);
    EXPECT_EQ(test.log(), expected);
    EXPECT_TRUE(test.entries().empty());
  }
}

TEST_F(DeviceListTest, ChoosingAnEntryTakesItsSerial) {
  adb.on("devices").out(devicesAnswer({"A\tdevice", "x=>y\tdevice"}));
  adb.on("-s A shell getprop ro.product.model").out("a=>b\n");
  adb.on("*ro.product.model").out("M\n");
  start();
  refresh();
  // Model and serial may both hold =>. Entry 0 joins a=>b, =>, and A. Entry 1 joins M, =>, and
  // x=>y.
  ASSERT_EQ(entries(), (std::vector<std::string>{"a=>b=>A", "M=>x=>y"}));

  app->window.choose(ControlId::组合框_设备, 0);
  EXPECT_EQ(app->app.selectedTarget.get(), "A");
  app->window.choose(ControlId::组合框_设备, 1);
  // The result is x=>y, not y: an entry from a refresh maps back to its own serial rather than to
  // the text after an arrow.
  EXPECT_EQ(app->app.selectedTarget.get(), "x=>y");
}

TEST_F(DeviceListTest, AnEntryNotFromARefreshYieldsTheTextAfterItsLastArrow) {
  start();
  // These items come from no refresh, so the target falls back to the text after the last arrow.
  // An entry with no arrow gives an empty target.
  app->window.setItems(ControlId::组合框_设备, {"Pixel=>emulator-5554", "no arrow"});
  app->window.choose(ControlId::组合框_设备, 0);
  EXPECT_EQ(app->app.selectedTarget.get(), "emulator-5554");
  app->window.choose(ControlId::组合框_设备, 1);
  EXPECT_EQ(app->app.selectedTarget.get(), "");
}

TEST_F(DeviceListTest, ARefreshKeepsTheChosenTargetAndChoosesNothing) {
  adb.on("devices").out(devicesAnswer({"A\tdevice", "B\tdevice"}));
  start();
  refresh();
  app->window.choose(ControlId::组合框_设备, 1);
  ASSERT_EQ(app->app.selectedTarget.get(), "B");

  // The second refresh rebuilds the items with none selected, yet selectedTarget keeps B.
  refresh();
  EXPECT_EQ(entries().size(), 2u);
  EXPECT_EQ(app->window.selectedIndex(ControlId::组合框_设备), -1);
  EXPECT_EQ(app->app.selectedTarget.get(), "B");
}

TEST_F(DeviceListTest, OverlappingRefreshesLeaveTheWholeResultOfTheNewest) {
  // The first refresh's adb answers late (once the test releases it); meanwhile the
  // devices change and a second refresh completes. The late answer must not replace
  // the newer list.
  adb.on("devices").waitForRelease("old answer").out(devicesAnswer({"OLD\tdevice"}));
  start();
  app->window.click(ControlId::按钮_刷新设备);
  // A recorded call has read its scenario already: the change below is not its own.
  for (int i = 0; i < 2000 && run.calls("adb").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Exactly one call is recorded: the first refresh's devices call, held until its release.
  ASSERT_EQ(run.calls("adb").size(), 1u);

  Scenario changed;
  changed.on("devices").out(devicesAnswer({"NEW1\tdevice", "NEW2\tdevice"}));
  changed.on("*ro.product.model").out("M\n");
  // Writing over the run folder's adb changes what later calls answer, not the call already
  // waiting.
  changed.writeTo(run.folder(), "adb");
  app->window.click(ControlId::按钮_刷新设备);
  // Polls up to 2000 times 10 ms, about 20 seconds, for the second refresh's two entries.
  for (int i = 0; i < 2000 && entries().size() != 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(entries().size(), 2u) << "the second refresh completed";
  run.release("old answer");
  // After the release, the old refresh finishes and even asks OLD's model, but its list must not
  // replace the newer one.
  ASSERT_TRUE(app->settle());

  EXPECT_EQ(entries(), (std::vector<std::string>{"M=>NEW1", "M=>NEW2"}));
  EXPECT_EQ(argumentsOf("adb").back(), modelQueryOf("OLD")) << "the first refresh did complete";
}

// Fifty phones, each with a model of its own.
std::string phoneSerial(int n) { return "P" + std::to_string(100 + n); }
std::string phoneModel(int n) { return "Model " + std::to_string(n); }

// Model queries are answered for phones 0 to 59, so a phone added later, such as 55, has one. For
// example, phone 3 is P103 with Model 3.
Scenario phonesScenario(const std::vector<int>& phones) {
  Scenario adb;
  std::vector<std::string> lines;
  for (const int n : phones) lines.push_back(phoneSerial(n) + "\tdevice");
  adb.on("devices").out(devicesAnswer(lines));
  for (int n = 0; n < 60; ++n)
    adb.on("-s " + phoneSerial(n) + " shell getprop ro.product.model").out(phoneModel(n) + "\n");
  return adb;
}

std::vector<int> phonesUpTo(int count) {
  std::vector<int> phones;
  for (int n = 0; n < count; ++n) phones.push_back(n);
  return phones;
}

// Entries in the order of phones, as adb lists them.
std::vector<std::string> entriesOf(const std::vector<int>& phones) {
  std::vector<std::string> entries;
  for (const int n : phones) entries.push_back(phoneModel(n) + "=>" + phoneSerial(n));
  return entries;
}

// The model queries among the calls from `from` on, sorted.
std::vector<std::string> modelQueriesFrom(const DevicesRig& rig, std::size_t from) {
  std::vector<std::string> serials;
  const std::vector<std::vector<std::string>> calls = rig.argumentsOf("adb");
  for (std::size_t i = from; i < calls.size(); ++i)
    if (calls[i].size() == 5 && calls[i][4] == "ro.product.model") serials.push_back(calls[i][1]);
  std::sort(serials.begin(), serials.end());
  return serials;
}

TEST_F(DeviceListTest, ManyPhonesAreAskedOnceWhileTheyStayListed) {
  std::vector<int> phones = phonesUpTo(50);
  adb = phonesScenario(phones);
  start();
  refresh();
  EXPECT_EQ(entries(), entriesOf(phones)) << "adb's order, whatever order the models came in";
  std::vector<std::string> all;
  for (const int n : phones) all.push_back(phoneSerial(n));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(modelQueriesFrom(*this, 0), all) << "each phone asked once";

  // Listed again: nothing to ask.
  std::size_t before = run.calls("adb").size();
  refresh();
  EXPECT_EQ(entries(), entriesOf(phones));
  // Only the devices call is added: listed phones keep their models.
  EXPECT_EQ(argumentsOf("adb").size(), before + 1) << "adb devices alone";

  // A phone leaves, one comes for the first time: only the new one is asked.
  phones.erase(phones.begin() + 10);
  phones.push_back(55);
  phonesScenario(phones).writeTo(run.folder(), "adb");
  before = run.calls("adb").size();
  refresh();
  EXPECT_EQ(entries(), entriesOf(phones));
  EXPECT_EQ(modelQueriesFrom(*this, before), std::vector<std::string>{phoneSerial(55)});

  // The phone that left comes back: it was forgotten, so it is asked again.
  phones.insert(phones.begin() + 10, 10);
  phonesScenario(phones).writeTo(run.folder(), "adb");
  before = run.calls("adb").size();
  refresh();
  EXPECT_EQ(entries(), entriesOf(phones));
  EXPECT_EQ(modelQueriesFrom(*this, before), std::vector<std::string>{phoneSerial(10)});
}

TEST_F(DeviceListTest, AFailedModelQueryIsAskedAgain) {
  adb.on("devices").out(devicesAnswer({"A\tdevice", "B\tdevice"}));
  // Only the first call of A's query fails; later calls of it answer Pixel 7.
  adb.on("-s A shell getprop ro.product.model").onlyCall(1).err("error: closed\n").exitCode(1);
  adb.on("-s A shell getprop ro.product.model").out("Pixel 7\n");
  adb.on("-s B shell getprop ro.product.model").out("SM-G991B\n");
  start();
  refresh();
  EXPECT_EQ(entries(), (std::vector<std::string>{"error: closed=>A", "SM-G991B=>B"}));
  const std::size_t before = run.calls("adb").size();
  refresh();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Pixel 7=>A", "SM-G991B=>B"}));
  // Only A is asked again: B's model was kept, while A's failure was not.
  EXPECT_EQ(modelQueriesFrom(*this, before), std::vector<std::string>{"A"});
}

}  // namespace
