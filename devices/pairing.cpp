/*
 * Checks the typed pairing address and code on the window's thread, then runs `adb pair` on an
 * action worker and sorts adb's answer into a PairingOutcome. The address check is built from
 * trimmed, isIpv4 and isNumber. The worker logs three things in order: the command, the decoded
 * answer, and a verdict that is also shown in a box. It then enables 按钮_配对 again, which
 * onPairClicked greyed before starting it.
 */
#include "devices/pairing.h"

#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "host/code_page.h"
#include "host/command_line.h"
#include "host/console_runner.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kPair[] = "adb pair ";
constexpr char kPaired[] = "Successfully paired to ";
constexpr char kWrongCode[] = "Failed: Wrong password or connection was dropped.";
constexpr char kUnreachable[] = "Failed: Unable to start pairing client.";
constexpr std::size_t kCodeDigits = 6;

constexpr char kBadAddress[] =
    "配对地址无效：请填写手机“无线调试 → 使用配对码配对设备”中显示的IP地址和端口，例如 192.168.1.7:37891";
constexpr char kBadCode[] = "配对码无效：配对码是手机上显示的六位数字";
constexpr char kPairedHint[] =
    "配对成功。连接端口不是配对端口：请查看手机“无线调试”页面上显示的IP地址和端口，把该端口填入端口框，再点击“连接设备"
    "”";
constexpr char kWrongCodeText[] = "配对失败：配对码错误，或连接被中断";
constexpr char kUnreachableText[] =
    "配对失败：无法连接到配对地址，请确认手机上的配对对话框仍然打开，且电脑和手机处于同一网络";
constexpr char kFailedText[] = "配对失败：adb没有完成配对（需要支持配对的adb版本），请查看返回内容";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // Only spaces and tabs are cut, at both ends. An all-blank text gives an empty string.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits only, at most `most` of them, of a value from `low` to `high`.
bool isNumber(const std::string& text, std::size_t most, long low, long high) {
  // The length is checked before std::stol, so it only ever sees 1 to `most` digits. It cannot
  // throw on empty text, and it cannot overflow. Leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > most || !std::all_of(text.begin(), text.end(), isDigit)) return false;
  const long value = std::stol(text);
  return value >= low && value <= high;
}

bool isIpv4(const std::string& host) {
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The first three parts end at a dot and the fourth at the end of the host. "1.2.3.4.5" fails
    // because its fourth part "4.5" is not all digits. "1..2.3" fails on the empty second part.
    const std::size_t dot = part < 3 ? host.find('.', start) : host.size();
    if (dot == std::string::npos || !isNumber(host.substr(start, dot - start), 3, 0, 255)) return false;
    start = dot + 1;
  }
  return start == host.size() + 1;
}

void pairWorker(AppContext& app, const std::string& address, const std::string& code) {
  appendLog(app.ui, std::string("发送：") + kPair + address + " " + code);
  // The log line above shows address and code bare; only the command run passes them through
  // quoteArgument.
  const std::string command = kPair + quoteArgument(address) + " " + quoteArgument(code);
  const ToolRun pairing = runTool(toolCommandLine(app.adbBridge.toolDirectory(), command));
  appendLog(app.ui, "返回：" + decodeOutput(pairing.output));

  std::string verdict;
  // exitCode is only read when the tool started; otherwise -1 is passed in its place.
  switch (pairingOutcome(pairing.started ? pairing.exitCode : -1, pairing.output)) {
    case PairingOutcome::Paired:
      appendLog(app.ui, "配对成功：" + address);
      app.ui.setText(ControlId::IP编辑框1, address.substr(0, address.rfind(':')));
      verdict = kPairedHint;
      break;
    case PairingOutcome::WrongCode:
      verdict = kWrongCodeText;
      break;
    case PairingOutcome::Unreachable:
      verdict = kUnreachableText;
      break;
    case PairingOutcome::Failed:
      verdict = kFailedText;
      break;
  }
  appendLog(app.ui, verdict);
  app.ui.inform(verdict);
  // Each case of the switch sets a verdict and reaches this line, so the button is enabled again
  // on every outcome.
  app.ui.setEnabled(ControlId::按钮_配对, true);
}

}  // namespace

std::optional<std::string> pairingAddress(const std::string& typed) {
  const std::string address = trimmed(typed);
  const std::size_t colon = address.rfind(':');
  if (colon == std::string::npos || !isIpv4(address.substr(0, colon)) ||
      !isNumber(address.substr(colon + 1), 5, 1, 65535))
    return std::nullopt;
  return address;
}

bool isPairingCode(const std::string& code) {
  // No trimming here; onPairClicked trims the code before calling.
  return code.size() == kCodeDigits && std::all_of(code.begin(), code.end(), isDigit);
}

PairingOutcome pairingOutcome(int exitCode, const std::string& answer) {
  // Success needs both adb's success and a line starting with kPaired. Only otherwise are the two
  // failure texts searched for anywhere in the answer.
  if (adbSucceeded(exitCode, answer) && hasLineStarting(answer, kPaired)) return PairingOutcome::Paired;
  if (answer.find(kWrongCode) != std::string::npos) return PairingOutcome::WrongCode;
  if (answer.find(kUnreachable) != std::string::npos) return PairingOutcome::Unreachable;
  return PairingOutcome::Failed;
}

void onPairClicked(AppContext& app, const EventArgs&) {
  // The address field starts as IP编辑框1's text plus ":", so usually only the port has to be typed.
  const std::vector<FormField> fields = {{"配对地址（IP:端口）", app.ui.text(ControlId::IP编辑框1) + ":"},
                                         {"配对码（六位数字）", ""}};
  const std::optional<std::vector<std::string>> typed = app.ui.askForm("无线配对", fields);
  // A cancelled form, or one with a different number of answers, does nothing.
  if (!typed || typed->size() != fields.size()) return;
  const std::optional<std::string> address = pairingAddress((*typed)[0]);
  if (!address) {
    app.ui.inform(kBadAddress);
    return;
  }
  const std::string code = trimmed((*typed)[1]);
  if (!isPairingCode(code)) {
    app.ui.inform(kBadCode);
    return;
  }
  app.ui.setEnabled(ControlId::按钮_配对, false);
  // address and code are copied into the lambda, so they outlive this handler.
  startActionWorker(app, {ControlId::按钮_配对}, [&app, address = *address, code] { pairWorker(app, address, code); });
}
