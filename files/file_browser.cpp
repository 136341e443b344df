/*
 * Drives the remote file browser. startListing takes a request number from fileBrowser and starts
 * listingWorker, which runs `ls` on the device; showListing hands the parsed rows to
 * fileBrowser.publish under that number. The path box shows decoded text, and currentDirectory
 * maps it back to device bytes through directoryFor, else re-encodes the shown text. Menu actions
 * read the selected entry back through entryAt, then run their shell command on the calling thread
 * before relisting.
 */
#include "files/file_browser.h"

#include "bridge/adb_bridge.h"
#include "bridge/adb_verdict.h"
#include "context/action_worker.h"
#include "context/log.h"
#include "files/file_download.h"
#include "files/logged_device_run.h"
#include "files/remote_path.h"
#include "host/code_page.h"
#include "host/console_runner.h"
#include "host/interpreter_quote.h"
#include "host/platform.h"
#include "host/text_rules.h"

#include <optional>

namespace {

constexpr ControlId kList = ControlId::超级列表框_文件列表;
constexpr ControlId kPathBox = ControlId::编辑框_外置存储当前路径;
constexpr int kTypeColumn = 1;
constexpr int kNameColumn = 2;
constexpr char kFileType[] = "文件";
constexpr char kFolderType[] = "文件夹";
constexpr char kChooseDevice[] = "请选择操作设备";

// The pieces between separators, byte by byte (an answer is UTF-8, where the code page
// 936 reading of text_rules.h could take a separator's byte into a character).
std::vector<std::string> splitBytes(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Each search starts just after the previous separator. "a\n\nb" with "\n" gives "a", "", "b".
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    pieces.push_back(text.substr(start, at - start));
  }
  // Text after the last separator is kept only when non-empty, so an empty answer gives no pieces.
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

void listingWorker(AppContext& app, unsigned listing, const std::string& directory) {
  // begin and end bracket the work on both paths, including the one with no device chosen.
  app.fileBrowser.begin(app.ui, listing);
  const std::string target = app.selectedTarget.get();
  if (target.empty()) {
    app.ui.inform(kChooseDevice);
  } else {
    const std::string line = adbShellLine(app.adbBridge.toolDirectory(), target, "ls " + quoteForSh(directory));
    appendLog(app.ui, "发送：" + decodeOutput(line));
    // The answer is kept raw for the entries; it is decoded only for the log below.
    const std::string answer = runDirect(line, CodePage::Utf8);
    showListing(app, listing, directory, answer);
    appendLog(app.ui, "返回：" + decodeOutput(answer));
  }
  app.fileBrowser.end(app.ui);
}

// Writes the directory into the path box and lists it.
void showDirectory(AppContext& app, const std::string& directory) {
  const std::string shown = decodeOutput(directory);
  // Both forms are recorded, so directoryFor(shown) can later give the device bytes back.
  app.fileBrowser.setDirectory(directory, shown);
  app.ui.setText(kPathBox, shown);
  startListing(app, directory);
}

// The entry of the selected row, as the listing that filled the row knows it.
std::optional<RemoteEntry> selectedEntry(AppContext& app) {
  const int row = app.ui.selectedIndex(kList);
  if (row < 0) return std::nullopt;
  const std::string name = app.ui.cell(kList, row, kNameColumn);
  // A row whose name cell is empty yields no entry.
  if (name.empty()) return std::nullopt;
  return app.fileBrowser.entryAt(row, name);
}

// The target of a command the user started from the browser: the chosen device only.
std::optional<std::string> chosenDevice(AppContext& app) {
  std::string target = app.selectedTarget.get();
  if (target.empty()) {
    app.ui.inform(kChooseDevice);
    return std::nullopt;
  }
  return target;
}

void enterDirectory(AppContext& app) {
  if (const std::optional<RemoteEntry> entry = selectedEntry(app)) {
    // The child path is built from the entry's own directory and raw name, not from the path box.
    showDirectory(app, childDirectory(entry->directory, entry->deviceName));
  }
}

// The verdict line of a command on the device: `done` when adb succeeded, else
// `failed` + the line that says why (adb_verdict.h).
void logVerdict(AppContext& app, const ToolRun& run, const std::string& done, const std::string& failed) {
  // Only adb's success is checked here; no answer text is required, unlike pulls and writes.
  if (adbSucceeded(run)) {
    appendLog(app.ui, done);
    return;
  }
  const std::string why = failureLine(run.output);
  appendLog(app.ui, failed + (why.empty() ? std::string("adb 没有返回结果") : decodeOutput(why)));
}

void deleteEntry(AppContext& app) {
  const std::optional<RemoteEntry> entry = selectedEntry(app);
  if (!entry) return;
  const std::optional<std::string> target = chosenDevice(app);
  if (!target) return;
  // A folder needs -r. The path is quoted for sh because the line runs in the device's shell.
  const std::string command = (entry->folder ? "rm -r " : "rm ") + quoteForSh(entry->devicePath());
  logVerdict(app, runLoggedOnDevice(app, adbShellLine(app.adbBridge.toolDirectory(), *target, command)),
             "已删除：" + entry->shownName, "删除失败：");
  // The directory is listed again after the command returns, whatever its result.
  startListing(app, currentDirectory(app));
}

void createFolder(AppContext& app) {
  const std::optional<std::vector<std::string>> answer = app.ui.askForm("新建文件夹", {{"文件夹名称：", ""}});
  // A cancelled form, no field, or an empty name does nothing; the name is not trimmed.
  if (!answer || answer->empty() || answer->front().empty()) return;
  const std::optional<std::string> target = chosenDevice(app);
  if (!target) return;
  const std::string directory = currentDirectory(app);
  // The typed name is converted to device bytes and appended to the current directory, which ends
  // in "/".
  const std::string command = "mkdir " + quoteForSh(directory + encodeForDevice(answer->front()));
  logVerdict(app, runLoggedOnDevice(app, adbShellLine(app.adbBridge.toolDirectory(), *target, command)),
             "已新建文件夹：" + answer->front(), "新建文件夹失败：");
  startListing(app, directory);
}

}  // namespace

std::vector<RemoteEntry> listingEntries(const std::string& directory, const std::string& answer) {
  std::vector<RemoteEntry> entries;
  for (std::string& line : splitBytes(answer, kToolLineBreak)) {
    // "a.txt\r\r" becomes "a.txt". For an empty or all-"\r" line, find_last_not_of gives npos, and
    // npos + 1 wraps to 0, erasing it all.
    line.erase(line.find_last_not_of('\r') + 1);
    RemoteEntry entry{decodeOutput(line), std::move(line), directory, false};
    // The folder flag comes from dotTest on the shown name, not from anything `ls` reports.
    entry.folder = dotTest(entry.shownName);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void startListing(AppContext& app, const std::string& directory) {
  app.ui.setEnabled(ControlId::按钮_返回目录首页, false);
  const unsigned listing = app.fileBrowser.request();
  startActionWorker(app, {ControlId::按钮_返回目录首页},
                    [&app, listing, directory] { listingWorker(app, listing, directory); });
}

void showListing(AppContext& app, unsigned listing, const std::string& directory, const std::string& answer) {
  std::vector<RemoteEntry> entries = listingEntries(directory, answer);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Rows are numbered from 1, and the column order matches kTypeColumn and kNameColumn.
    rows.push_back({std::to_string(i + 1), entries[i].folder ? kFolderType : kFileType, entries[i].shownName});
  }
  const std::string count = "数量：" + std::to_string(entries.size());
  app.fileBrowser.publish(app.ui, listing, std::move(entries), rows, count);
}

std::string currentDirectory(AppContext& app) {
  const std::string shown = app.ui.text(kPathBox);
  // A path box edited to text fileBrowser has not recorded is converted with encodeForDevice
  // instead.
  return app.fileBrowser.directoryFor(shown).value_or(encodeForDevice(shown));
}

void onListAgainClicked(AppContext& app, const EventArgs&) { startListing(app, currentDirectory(app)); }

void onParentDirectoryClicked(AppContext& app, const EventArgs&) {
  // An exact text comparison: "/sdcard" without its slash still goes up.
  if (app.ui.text(kPathBox) == kStorageHome) return;
  showDirectory(app, parentDirectory(currentDirectory(app)));
}

void onFileListRightPressed(AppContext& app, const EventArgs&) {
  const int row = app.ui.selectedIndex(kList);
  const std::string type = row >= 0 ? app.ui.cell(kList, row, kTypeColumn) : std::string();
  // 进入目录 is enabled for any selected row whose type is not 文件, while 下载文件 is enabled only for 文件;
  // 新建文件夹 is always enabled.
  app.ui.setMenuItemEnabled(StorageMenuItem::进入目录, row >= 0 && type != kFileType);
  app.ui.setMenuItemEnabled(StorageMenuItem::删除, row >= 0);
  app.ui.setMenuItemEnabled(StorageMenuItem::新建文件夹, true);
  app.ui.setMenuItemEnabled(StorageMenuItem::下载文件, row >= 0 && type == kFileType);

  switch (app.ui.popupStorageMenu()) {
    case StorageMenuItem::进入目录:
      enterDirectory(app);
      break;
    case StorageMenuItem::删除:
      deleteEntry(app);
      break;
    case StorageMenuItem::新建文件夹:
      createFolder(app);
      break;
    case StorageMenuItem::下载文件:
      if (const std::optional<RemoteEntry> entry = selectedEntry(app)) downloadFromBrowser(app, *entry);
      break;
    // Count does nothing.
    case StorageMenuItem::Count:
      break;
  }
}
