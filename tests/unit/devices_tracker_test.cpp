// The device list that follows adb's device tracking, against a fake adb whose
// track-devices prints length-prefixed lists over time, as adb does.

#include "devices/device_tracker.h"
#include "devices/track_frames.h"
#include "tests/unit/devices_fixture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using Calls = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::pair<std::string, std::string>>;

// One report of track-devices: four hex digits of the list's length, then the list.
// The fake writes "\n" as the pipe's line break, as adb.exe's text mode does, while
// the length counts "\n" alone.
std::string frame(const std::vector<std::string>& devices) {
  std::string list;
  for (const std::string& device : devices) list += device + "\n";
  char length[8];
  std::snprintf(length, sizeof length, "%04zx", list.size());
  return length + list;
}

Lines pairs(const std::vector<DeviceLine>& lines) {
  Lines found;
  for (const DeviceLine& line : lines) found.emplace_back(line.serial, line.state);
  return found;
}

bool waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(TrackFrames, ReadsFramesWhateverPiecesThePipeDelivers) {
  const std::string two = frame({"A\tdevice", "b c.d\toffline"});
  const Lines expected = {{"A", "device"}, {"b c.d", "offline"}};
  // Every way of cutting the output in two pieces, with POSIX and text-mode breaks.
  for (const bool textMode : {false, true}) {
    std::string output = two;
    output += frame({});
    output += two;
    if (textMode) {
      std::string crlf;
      for (const char c : output) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      output = crlf;
    }
    for (std::size_t cut = 0; cut <= output.size(); ++cut) {
      TrackFrameReader reader(textMode);
      std::vector<std::string> lists = reader.feed(output.substr(0, cut));
      for (const std::string& list : reader.feed(output.substr(cut))) lists.push_back(list);
      ASSERT_EQ(lists.size(), 3u) << "cut at " << cut << (textMode ? " (CRLF)" : "");
      EXPECT_EQ(pairs(trackedLines(lists[0])), expected);
      EXPECT_TRUE(trackedLines(lists[1]).empty());
      EXPECT_EQ(pairs(trackedLines(lists[2])), expected);
      EXPECT_FALSE(reader.malformed());
    }
  }
}

TEST(TrackFrames, OutputThatIsNotFramesIsMalformed) {
  for (const char* output : {"Android Debug Bridge version 1.0.20\n", "error: unknown host service\n", "00g1"}) {
    TrackFrameReader reader(false);
    EXPECT_TRUE(reader.feed(output).empty()) << output;
    EXPECT_TRUE(reader.malformed()) << output;
  }
  // A lone "\r" inside a list of a text-mode pipe stays.
  TrackFrameReader reader(true);
  const std::vector<std::string> lists = reader.feed("0003a\rb");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], "a\rb");
}

TEST(DeviceChangeLines, OneLinePerDeviceThatChanged) {
  const std::vector<DeviceLine> before = {{"A", "device"}, {"B", "unauthorized"}, {"C", "device"}};
  const std::vector<DeviceLine> after = {{"A", "device"}, {"B", "device"}, {"D", "offline"}};
  EXPECT_EQ(deviceChangeLines(before, after),
            (std::vector<std::string>{"设备状态：B device", "设备接入：D offline", "设备移除：C"}));
  EXPECT_TRUE(deviceChangeLines(after, after).empty());
}

struct TrackerTest : ::testing::Test, DevicesRig {
  AppFixture& follow() {
    AppFixture& fixture = start();
    fixture.mainWindow.followDevices();
    return fixture;
  }
  std::vector<std::string> entries() { return app->window.items(ControlId::组合框_设备); }
  bool logHas(const std::string& line) {
    const std::vector<std::string> lines = log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void go(const std::string& name) const { run.release(name); }
  std::size_t trackCalls() const {
    std::size_t count = 0;
    for (const std::vector<std::string>& call : argumentsOf("adb"))
      count += call == std::vector<std::string>{"track-devices"};
    return count;
  }
};

// Attached before the start: shown without a click and without a log line; then a
// phone appears, is authorized and leaves, each change one line, without a click.
TEST_F(TrackerTest, FollowsPhonesThatComeChangeAndGo) {
  adb.on("track-devices")
      .out(frame({"R58M123\tdevice"}))
      .waitForRelease("go1")
      .out(frame({"R58M123\tdevice", "emulator-5554\tunauthorized"}))
      .out(frame({"R58M123\tdevice", "emulator-5554\tdevice"}))
      .waitForRelease("go2")
      .out(frame({"emulator-5554\tdevice"}))
      .sleepMs(60000);
  adb.on("-s R58M123 shell getprop ro.product.model").out("SM-G991B\n");
  adb.on("-s emulator-5554 shell getprop ro.product.model").out("sdk_gphone64\n");
  follow();

  ASSERT_TRUE(waitUntil([&] { return entries() == std::vector<std::string>{"SM-G991B=>R58M123"}; }));
  EXPECT_TRUE(log().empty()) << "the first report is not logged";

  go("go1");
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 2 && entries()[1] == "sdk_gphone64=>emulator-5554"; }));
  go("go2");
  ASSERT_TRUE(waitUntil([&] { return entries() == std::vector<std::string>{"sdk_gphone64=>emulator-5554"}; }));
  EXPECT_EQ(log(), (std::vector<std::string>{"设备接入：emulator-5554 unauthorized", "设备状态：emulator-5554 device",
                                             "设备移除：R58M123"}));
  // Started once, directly: no interpreter between.
  EXPECT_EQ(run.calls("adb").front().arguments, std::vector<std::string>{"track-devices"});
}

// The choice stays while its phone is listed; when it goes, it is no longer the target.
TEST_F(TrackerTest, KeepsTheChoiceUntilTheChosenPhoneGoes) {
  adb.on("track-devices")
      .out(frame({"A\tdevice", "B\tdevice"}))
      .waitForRelease("go1")
      .out(frame({"C\tdevice", "A\tdevice", "B\tdevice"}))
      .waitForRelease("go2")
      .out(frame({"C\tdevice", "A\tdevice"}))
      .sleepMs(60000);
  adb.on("*ro.product.model").out("M\n");
  AppFixture& fixture = follow();
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 2; }));
  fixture.window.choose(ControlId::组合框_设备, 1);
  ASSERT_EQ(fixture.app.selectedTarget.get(), "B");

  go("go1");
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 3; }));
  EXPECT_EQ(fixture.window.selectedIndex(ControlId::组合框_设备), 2);
  EXPECT_EQ(fixture.window.text(ControlId::组合框_设备), "M=>B");
  EXPECT_EQ(fixture.app.selectedTarget.get(), "B");

  go("go2");
  ASSERT_TRUE(waitUntil([&] { return logHas("所选设备已断开，不再是操作目标：B"); }));
  EXPECT_EQ(fixture.app.selectedTarget.get(), "");
  EXPECT_EQ(fixture.window.selectedIndex(ControlId::组合框_设备), -1);
  EXPECT_EQ(fixture.window.text(ControlId::组合框_设备), "");
  EXPECT_EQ(entries(), (std::vector<std::string>{"M=>C", "M=>A"}));
}

// The server restarts (kill-server, a crash): the tracking process ends and is started
// again, and the new server's reports are followed and logged as changes.
TEST_F(TrackerTest, StartsAgainAfterTheServerRestarts) {
  adb.on("track-devices").onlyCall(1).out(frame({"A\tdevice"}));  // ends: the server went down
  adb.on("track-devices")
      .onlyCall(2)
      .err("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n")
      .out(frame({}))
      .out(frame({"A\tdevice", "B\tdevice"}))
      .sleepMs(60000);
  adb.on("*ro.product.model").out("M\n");
  follow();
  ASSERT_TRUE(waitUntil([&] { return entries() == std::vector<std::string>{"M=>A", "M=>B"}; }));
  EXPECT_EQ(log(), (std::vector<std::string>{"设备移除：A", "设备接入：A device", "设备接入：B device"}));
  EXPECT_EQ(trackCalls(), 2u);
  EXPECT_TRUE(app->mainWindow.tracker().following());
}

// An adb that cannot track makes the list change on "刷新" alone, with nothing logged.
TEST_F(TrackerTest, FallsBackQuietlyWhenAdbCannotTrack) {
  const char* answers[] = {"", "adb: usage: unknown command track-devices\n"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    DevicesRig rig;
    rig.adb.on("track-devices").err(answer).out(answer).exitCode(1);
    rig.adb.on("devices").out(devicesAnswer({"A\tdevice"}));
    rig.adb.on("*ro.product.model").out("M\n");
    AppFixture& fixture = rig.start();
    fixture.mainWindow.followDevices();
    ASSERT_TRUE(waitUntil([&] { return !fixture.mainWindow.tracker().following(); }));
    EXPECT_TRUE(rig.log().empty());
    EXPECT_TRUE(fixture.window.items(ControlId::组合框_设备).empty());

    fixture.window.click(ControlId::按钮_刷新设备);
    ASSERT_TRUE(fixture.settle());
    EXPECT_EQ(fixture.window.items(ControlId::组合框_设备), std::vector<std::string>{"M=>A"});
    std::size_t tracks = 0;
    for (const std::vector<std::string>& call : rig.argumentsOf("adb")) tracks += call[0] == "track-devices";
    EXPECT_EQ(tracks, 3u) << "bounded retries";
  }
}

// A phone listed over USB, as ip:port and by its service-discovery name (dots, spaces,
// "&"; offline, so known by its name) shows once, through its first ready entry; each
// name reaches adb as one argument.
TEST_F(TrackerTest, OnePhoneListedTwiceShowsOnce) {
  const std::string mdns = "adb-R58M123-Ab & Cd._adb-tls-connect._tcp";
  const std::string hostile = "adb-x&calc y;z-Q1._adb-tls-connect._tcp";
  adb.on("track-devices")
      .out(frame({"R58M123\tdevice", "192.168.1.7:37891\tdevice", mdns + "\toffline", hostile + "\tdevice"}))
      .sleepMs(60000);
  adb.on("-s 192.168.1.7:37891 shell getprop ro.serialno").out("R58M123\n");
  adb.on("-s " + hostile + " shell getprop ro.serialno").out("OTHER9\n");
  adb.on("*ro.product.model").out("M\n");
  follow();
  ASSERT_TRUE(waitUntil([&] { return !entries().empty(); }));
  EXPECT_EQ(entries(), (std::vector<std::string>{"M=>R58M123", "M=>" + hostile}));

  // After track-devices: the serial numbers, then the models.
  ASSERT_EQ(argumentsOf("adb").size(), 5u);
  Calls numbers = {{"-s", "192.168.1.7:37891", "shell", "getprop", "ro.serialno"},
                   {"-s", hostile, "shell", "getprop", "ro.serialno"}};
  Calls models = {{"-s", "R58M123", "shell", "getprop", "ro.product.model"},
                  {"-s", hostile, "shell", "getprop", "ro.product.model"}};
  std::sort(numbers.begin(), numbers.end());
  std::sort(models.begin(), models.end());
  EXPECT_EQ(sortedArgumentsOf("adb", 1, 2), numbers);
  EXPECT_EQ(sortedArgumentsOf("adb", 3, 2), models);
}

// Fifty phones followed through a phone leaving and coming back: each update asks only
// the phones new to the list, and the chosen phone stays chosen throughout.
TEST_F(TrackerTest, ManyPhonesAreAskedOnceAndTheChoiceStays) {
  std::vector<std::string> all, withoutOne;
  for (int n = 0; n < 50; ++n) {
    const std::string serial = "P" + std::to_string(100 + n);
    all.push_back(serial + "\tdevice");
    if (n != 10) withoutOne.push_back(serial + "\tdevice");
    adb.on("-s " + serial + " shell getprop ro.product.model").out("Model " + std::to_string(n) + "\n");
  }
  adb.on("track-devices")
      .out(frame(all))
      .waitForRelease("leave")
      .out(frame(withoutOne))
      .waitForRelease("back")
      .out(frame(all))
      .sleepMs(60000);
  follow();
  const auto modelQueries = [&] {
    std::vector<std::string> serials;
    for (const std::vector<std::string>& call : argumentsOf("adb"))
      if (call.size() == 5 && call[4] == "ro.product.model") serials.push_back(call[1]);
    std::sort(serials.begin(), serials.end());
    return serials;
  };
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 50; }));
  for (int n = 0; n < 50; ++n) EXPECT_EQ(entries()[n], "Model " + std::to_string(n) + "=>P" + std::to_string(100 + n));
  std::vector<std::string> serials;
  for (int n = 0; n < 50; ++n) serials.push_back("P" + std::to_string(100 + n));
  EXPECT_EQ(modelQueries(), serials) << "each phone asked once";

  app->window.choose(ControlId::组合框_设备, 20);
  ASSERT_EQ(app->app.selectedTarget.get(), "P120");

  go("leave");
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 49; }));
  EXPECT_EQ(modelQueries(), serials) << "nobody new to ask";
  EXPECT_EQ(app->app.selectedTarget.get(), "P120");
  EXPECT_EQ(app->window.selectedIndex(ControlId::组合框_设备), 19);

  go("back");
  ASSERT_TRUE(waitUntil([&] { return entries().size() == 50; }));
  EXPECT_EQ(entries()[10], "Model 10=>P110");
  serials.insert(serials.begin() + 10, "P110");
  EXPECT_EQ(modelQueries(), serials) << "the phone that came back, forgotten when it left, asked again";
  EXPECT_EQ(app->app.selectedTarget.get(), "P120");
  EXPECT_EQ(app->window.selectedIndex(ControlId::组合框_设备), 20);
}

// Whatever a network entry's name holds, each query carries it as one argument and the
// interpreter never sees it.
TEST_F(TrackerTest, HostileNetworkNamesStayOneArgument) {
  const std::string planted = run.folderText() + kPathSeparator + "pwned";
  const std::vector<std::string> serials = {
      "x&calc:5555",
      "a b:5555",
      "$(touch " + planted + "1):5555",
      "`touch " + planted + "2`:5555",
      ";touch " + planted + "3;:5555",
      "x&echo pwned>" + planted + "4.txt&:5555",
      "\"q\" %PATH% ^x:5555",
      "adb-a b&c;d.e-Q1._adb-tls-connect._tcp",
  };
  std::vector<std::string> lines;
  for (const std::string& serial : serials) lines.push_back(serial + "\tdevice");
  adb.on("track-devices").out(frame(lines)).sleepMs(60000);
  adb.on("*ro.product.model").out("M\n");
  follow();
  ASSERT_TRUE(waitUntil([&] { return entries().size() == serials.size(); }));

  std::vector<std::string> asked;
  for (const std::vector<std::string>& call : argumentsOf("adb")) {
    if (call[0] == "track-devices") continue;
    ASSERT_EQ(call.size(), 5u);
    EXPECT_EQ(call[0], "-s");
    asked.push_back(call[1]);
  }
  // Each serial asked twice: all serial numbers (unknown here) side by side, then the
  // models.
  ASSERT_EQ(asked.size(), 2 * serials.size());
  std::vector<std::string> expected = serials;
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> numbers(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(serials.size()));
  std::vector<std::string> models(asked.begin() + static_cast<std::ptrdiff_t>(serials.size()), asked.end());
  std::sort(numbers.begin(), numbers.end());
  std::sort(models.begin(), models.end());
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(models, expected);
  for (std::size_t i = 0; i < serials.size(); ++i) EXPECT_EQ(entries()[i], "M=>" + serials[i]);
  for (const char* file : {"1", "2", "3", "4.txt"}) EXPECT_FALSE(std::filesystem::exists(planted + file)) << file;
}

}  // namespace
