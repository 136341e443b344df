/*
 * Pushes a computer file to a device directory. The local path comes from the dialog or a dropped
 * file, and the device directory is typed in or set from a preset. uploadWorker checks both paths,
 * builds the line with pushCommand and hands it to runDeviceWrite.
 */
#include "files/file_upload.h"

#include "context/action_worker.h"
#include "devices/target.h"
#include "files/device_write.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/local_files.h"

namespace {

// The directories of 组合框_存储选项's items, in their order.
constexpr const char* kStoragePresets[] = {"/sdcard/", "/data/app/", "/system/app/"};

// A refusal of the worker: the message, then the button enabled again.
void refuse(AppContext& app, const char* message) {
  app.ui.inform(message);
  app.ui.setEnabled(ControlId::按钮_上传文件, true);
}

}  // namespace

std::string pushCommand(const std::string& target, const std::string& localPath, const std::string& deviceDirectory) {
  // Both paths are adb's own arguments, quoted only for adb's command line and not for the device
  // shell.
  return std::string(adb_texts::kAdb) + adb_texts::kSerialOption + quoteArgument(target) + " push " +
         quoteArgument(localPath) + " " + quoteArgument(deviceDirectory);
}

void onChooseUploadFileClicked(AppContext& app, const EventArgs&) {
  const std::string path = app.ui.chooseOpenFile("", kUploadFileFilter);
  if (!path.empty()) app.ui.setText(ControlId::编辑框_上传文件路径, path);
}

void onStoragePresetChosen(AppContext& app, const EventArgs&) {
  const int item = app.ui.selectedIndex(ControlId::组合框_存储选项);
  // Any index outside the three presets, such as -1 when nothing is chosen, falls back to item 0,
  // "/sdcard/".
  const bool known = item >= 0 && item < static_cast<int>(std::size(kStoragePresets));
  app.ui.setText(ControlId::编辑框_上传目录, kStoragePresets[known ? item : 0]);
  app.ui.setFocus(ControlId::编辑框_上传文件路径);
}

void onUploadClicked(AppContext& app, const EventArgs&) {
  // The button is disabled here on the window's thread, before the worker starts, so it stays
  // unclickable until a worker path enables it again.
  app.ui.setEnabled(ControlId::按钮_上传文件, false);
  startActionWorker(app, {ControlId::按钮_上传文件}, [&app] { uploadWorker(app); });
}

void uploadWorker(AppContext& app) {
  const std::string localPath = app.ui.text(ControlId::编辑框_上传文件路径);
  if (localPath.empty()) return refuse(app, "请选择上传文件");
  const std::string directory = app.ui.text(ControlId::编辑框_上传目录);
  if (directory.empty()) return refuse(app, "请输入设备目录");
  runDeviceWrite(app, pushCommand(targetAddress(app), localPath, directory), WriteSuccess::Pushed);
  app.ui.setEnabled(ControlId::按钮_上传文件, true);
}

void onFilesDroppedOnTransferPage(AppContext& app, const std::vector<std::string>& paths) {
  // Zero or several dropped paths are refused the same way.
  if (paths.size() != 1) {
    app.ui.inform("一次只能上传一个文件，请只拖入一个文件");
    return;
  }
  // A single dropped folder passes the count check but fails here.
  if (!isExistingFile(paths.front())) {
    app.ui.inform("只能上传文件，不能上传文件夹");
    return;
  }
  app.ui.setText(ControlId::编辑框_上传文件路径, paths.front());
}
