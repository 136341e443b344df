// The device list that follows adb's device tracking, in the real window: a phone
// appears and leaves without a click, each change logged in one line.

#include "tests/window_test/feature_passes.h"

#include <fstream>

namespace {

// The two devices the base scenarios report, as model=>serial entries in 组合框_设备.
std::vector<std::string> baseEntries() { return {"Pixel 7=>emulator-5554", "MI 9=>192.168.3.250:5555"}; }

// Polls until the combo's entries equal the list exactly, in the same order, or until the command
// timeout passes.
bool comboShows(const Session& s, const std::vector<std::string>& entries) {
  return probe::waitUntil(kCommandTimeoutMs,
                          [&] { return probe::comboItems(s.control(ControlId::组合框_设备)) == entries; });
}

// Writes the tracking step's file into the run directory. Step 0 comes before the phone must
// appear, and step 1 before it must leave.
void letTrackingGoOn(const Session& s, int step) { std::ofstream(s.runDirectory / kTrackingSteps[step]) << "go"; }

void phoneAppearsAndLeaves(Session& s, Pass& pass) {
  const std::string before = logText(s);
  const std::string phone = kTrackedPhone;
  std::vector<std::string> withPhone = baseEntries();
  withPhone.push_back(std::string(kTrackedPhoneModel) + "=>" + phone);

  letTrackingGoOn(s, 0);
  pass.expect(logGains(s, before, "设备接入：" + phone + " device", kCommandTimeoutMs),
              "a phone plugged in is logged without a click");
  pass.expect(comboShows(s, withPhone), "组合框_设备 lists the phone without a click");

  letTrackingGoOn(s, 1);
  pass.expect(logGains(s, before, "设备移除：" + phone, kCommandTimeoutMs), "the phone unplugged is logged");
  pass.expect(comboShows(s, baseEntries()), "组合框_设备 no longer lists the phone");
  // No "发送：" line since the start shows that both changes arrived through tracking, not through a
  // command.
  pass.expect(logText(s).find("发送：", before.size()) == std::string::npos, "nothing was sent by a click");
}

}  // namespace

void devicesTrackingPasses(std::vector<PassDef>& passes) {
  passes.push_back({"devices: a phone appears and leaves without a click", phoneAppearsAndLeaves});
}
