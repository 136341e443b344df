// The installed application list in the real window: a read fills the list view,
// removable rows are painted green on the screen, and the uninstall question is
// owned by the main window.
#include "tests/window_test/feature_passes.h"
#include "tests/window_test/list_pixels.h"

#include <commctrl.h>

#include <cstdio>

namespace {

// The list view that both passes read and click.
constexpr ControlId kList = ControlId::超级列表框_应用列表;

// One line of the fake adb's package listing, with the package name and removable flag the window
// must show for it.
struct PackageLine {
  const char* line;
  const char* name;
  bool removable;
};

// System folders after /data/app lines, and an Android 11 path holding "==".
const PackageLine kPackages[] = {
    {"package:/data/app/~~Zx3k==/com.example.one-Qm9v==/base.apk=com.example.one", "com.example.one", true},
    {"package:/product/priv-app/Phone/Phone.apk=com.android.phone", "com.android.phone", false},
    {"package:/data/app/com.example.two-1/base.apk=com.example.two", "com.example.two", true},
    {"package:/vendor/app/Ims/Ims.apk=com.vendor.ims", "com.vendor.ims", false},
    {"package:/system/app/Camera/Camera.apk=com.android.camera", "com.android.camera", false},
};

// COLORREF keeps red in the low byte, so the hex reads blue, green, red: RGB(0, 128, 0) prints as
// "008000".
std::string hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(colour));
  return text;
}

// The fake adb answers the package listing with kPackages, one line each, and answers any
// uninstall with Success. uninstallQuestionIsOwned relies on the list this pass fills.
void readAppList(Session& s, Pass& pass) {
  Scenario adb = baseAdbScenario();
  std::string answer;
  for (const PackageLine& p : kPackages) answer += std::string(p.line) + "\n";
  adb.on("-s emulator-5554 shell pm list packages -f").out(answer);
  adb.on("-s emulator-5554 uninstall *").out("Success\n");
  adb.writeTo(s.runDirectory, "adb");

  selectPage(s, ControlId::高级选择夹1, 1, pass);
  HWND list = s.control(kList);
  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_获取已安装应用));
  // The summary counts the five lines and splits them into three system and two removable
  // packages.
  pass.expect(logGains(s, before, "读取到应用：5 个 （系统应用：3 可以卸载：2)\r\n", kCommandTimeoutMs),
              "the summary line is logged");
  const auto count = probe::send(list, LVM_GETITEMCOUNT);
  if (!pass.expect(count && *count == static_cast<LRESULT>(std::size(kPackages)), "five rows")) return;

  for (int row = 0; row < static_cast<int>(std::size(kPackages)); ++row) {
    const PackageLine& p = kPackages[row];
    const std::string what = "row " + std::to_string(row);
    pass.expectText(s.target().listCell(list, row, 2), p.name, what + " package");
    // Column 3 reads "是" for system packages and "否" for removable ones.
    pass.expectText(s.target().listCell(list, row, 3), p.removable ? "否" : "是", what + " flag");
    const COLORREF expected = p.removable ? RGB(0, 128, 0) : RGB(255, 255, 255);
    std::optional<COLORREF> seen;
    // Painting lags the list's contents, so the pixel is polled. The wait's result is not used,
    // because seen keeps the last pixel read for the message.
    probe::waitUntil(kSettleTimeoutMs, [&] {
      seen = listCellPixel(s.program.hProcess, list, row, 2);
      return seen && *seen == expected;
    });
    pass.expect(seen && *seen == expected, what + " painted " + hex(expected) + " on the screen, seen " +
                                               (seen ? hex(*seen) : std::string("nothing")));
  }
}

void uninstallQuestionIsOwned(Session& s, Pass& pass) {
  HWND list = s.control(kList);
  const auto rect = s.target().listItemRect(list, 0);
  if (!pass.expect(rect.has_value(), "row 0 has a rectangle")) return;
  // Presses 10 pixels inside row 0's left edge, halfway down, which puts the press on the row
  // itself.
  probe::pressAt(list, {rect->left + 10, (rect->top + rect->bottom) / 2});
  HWND picked = s.control(ControlId::编辑框_选中应用包名);
  pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return probe::windowText(picked) == "com.example.one"; }),
              "a click on row 0 picks com.example.one");

  const std::string before = logText(s);
  probe::click(s.control(ControlId::按钮_卸载应用));
  HWND box = nullptr;
  probe::waitUntil(kSettleTimeoutMs, [&] { return (box = findBox(s, "警告")) != nullptr; });
  if (pass.expect(box != nullptr, "the \"警告\" question shows")) {
    pass.expect(GetWindow(box, GW_OWNER) == s.window, "the question is owned by the main window");
    pass.expect(GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) != nullptr, "OK and Cancel");
    probe::click(GetDlgItem(box, IDCANCEL));
    pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return !IsWindow(box); }), "Cancel closes it");
  }
  // Gives any command started despite Cancel time to reach the log before the log is checked.
  Sleep(300);
  pass.expect(logText(s).find("发送：", before.size()) == std::string::npos, "Cancel uninstalls nothing");
  // Returns to page 0, where the later passes expect the window to be.
  selectPage(s, ControlId::高级选择夹1, 0, pass);
}

}  // namespace

// The read pass is registered first because the uninstall pass clicks a row that the read fills.
void appsListPasses(std::vector<PassDef>& passes) {
  passes.push_back({"app list: a read fills the list and paints removable rows green", readAppList});
  passes.push_back({"app list: the uninstall question is owned by the window; Cancel", uninstallQuestionIsOwned});
}
