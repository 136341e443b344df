// The log pane with a large answer: it arrives whole through the console, 清空日志
// empties the pane, and text the user typed does not keep the next line from the end.

#include "tests/window_test/feature_passes.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr std::size_t kAnswerLines = 20000;
constexpr std::size_t kLineBytes = 48;  // before the line break: about 1 MB in all

// The fake's answer to "adb big-answer": lines of words of nine letters and a space.
std::string bigAnswer() {
  std::string line;
  for (std::size_t i = 0; i < kLineBytes; ++i) line += i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 10);
  line += "\r\n";
  std::string answer;
  answer.reserve(kAnswerLines * line.size());
  for (std::size_t i = 0; i < kAnswerLines; ++i) answer += line;
  return answer;
}

std::size_t paneLength(const Session& s) {
  return static_cast<std::size_t>(probe::send(s.control(ControlId::编辑框_输出), WM_GETTEXTLENGTH).value_or(0));
}

// Runs a console command and waits until its answer of at least `answerBytes` is in
// the pane and the run has ended: 按钮_执行执行 reads "执行" again (it reads "停止" from
// the click until the run ends, before anything of the run is logged).
bool runAndWait(const Session& s, const std::string& command, std::size_t answerBytes) {
  HWND button = s.control(ControlId::按钮_执行执行);
  const std::size_t before = paneLength(s);
  probe::setWindowText(s.control(ControlId::编辑框_命令), command);
  probe::click(button);
  return probe::waitUntil(kCommandTimeoutMs, [&] {
    return paneLength(s) >= before + answerBytes && probe::windowText(button) == "执行" && IsWindowEnabled(button);
  });
}

void largeAnswer(Session& s, Pass& pass) {
  Scenario adb = baseAdbScenario();
  adb.on("big-answer").linesOut(kAnswerLines, kLineBytes);
  adb.writeTo(s.runDirectory, "adb");
  const std::string answer = bigAnswer();
  struct Restore {
    const Session& s;
    ~Restore() { writeBaseScenarios(s); }
  } restore{s};

  const std::string before = logText(s);
  if (!pass.expect(runAndWait(s, "adb big-answer", answer.size()),
                   "an answer of about 1 MB is logged and 按钮_执行执行 enabled again within 20 s")) {
    return;
  }
  const std::string log = logText(s);
  pass.expect(log.starts_with(before), "the lines before the answer stay");
  const std::string added = log.substr(before.size());
  pass.expect(added.find("返回：" + answer) != std::string::npos, "the whole answer follows \"返回：\", every byte");
  pass.expect(added.ends_with("\r\n"), "the log ends with a line break");
}

void clearAndType(Session& s, Pass& pass) {
  HWND pane = s.control(ControlId::编辑框_输出);
  probe::click(s.control(ControlId::按钮_清空日志));
  if (!pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return paneLength(s) == 0; }),
                   "清空日志 empties the pane")) {
    return;
  }
  if (!pass.expect(runAndWait(s, "adb devices", 1), "a command after clearing is logged")) return;
  const std::string first = logText(s);
  pass.expect(first.find(" 发送：") == 8, "the next line is the pane's first line");

  // The user clicks at the start of the first row and types; the next line still goes to the end.
  probe::pressAt(pane, {1, 1});
  PostMessageW(pane, WM_CHAR, L'Z', 0);
  pass.expect(probe::waitUntil(kSettleTimeoutMs, [&] { return logText(s) == "Z" + first; }),
              "a typed character goes in at the caret, where the user clicked");
  if (!pass.expect(runAndWait(s, "adb devices", 1), "a command after typing is logged")) return;
  const std::string after = logText(s);
  pass.expect(after.starts_with("Z" + first) && after.find(" 发送：", first.size() + 1) != std::string::npos,
              "the next line goes to the very end");
}

// The clipboard's text, empty when it holds none; setClipboard puts a text there.
std::wstring clipboard() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(memory))) {
      text = units;
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

void setClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

// Ctrl+C in the pane after `select`; what it copied (empty when nothing came).
std::string copied(HWND pane, const std::function<void()>& select) {
  const std::wstring sentinel = L"(nothing copied)";
  setClipboard(sentinel);
  select();
  PostMessageW(pane, WM_CHAR, 3, 0);  // Ctrl+C
  std::wstring text;
  probe::waitUntil(kSettleTimeoutMs, [&] { return (text = clipboard()) != sentinel; });
  return text == sentinel ? std::string() : probe::narrow(text);
}

void selectAndCopy(Session& s, Pass& pass) {
  HWND pane = s.control(ControlId::编辑框_输出);
  const std::string log = logText(s);
  pass.expectText(copied(pane, [&] { PostMessageW(pane, WM_CHAR, 1, 0); }), log,
                  "Ctrl+A and Ctrl+C copy the whole log");

  const std::string word = log.substr(0, log.find(' '));
  pass.expectText(copied(pane, [&] { PostMessageW(pane, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3)); }), word,
                  "a double-click selects the word under the pointer");

  const std::string dragged = copied(pane, [&] {
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 3));
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 3));
    PostMessageW(pane, WM_LBUTTONUP, 0, MAKELPARAM(2000, 3));
  });
  pass.expect(!dragged.empty() && log.starts_with(dragged) && dragged.find("\r\n") == std::string::npos,
              "dragging across the first row selects that row: \"" + probe::printable(dragged) + "\"");
  probe::pressAt(pane, {1, 3});  // nothing stays selected
}

}  // namespace

void logPanePasses(std::vector<PassDef>& passes) {
  passes.push_back({"log pane: an answer of about 1 MB arrives whole", largeAnswer});
  passes.push_back(
      {"log pane: 清空日志 empties it; typing at the caret leaves the next line at the end", clearAndType});
  passes.push_back({"log pane: selecting with the mouse and the keys, copying with Ctrl+C", selectAndCopy});
}
