/*
 * Moves a file that is already on the device. A click starts moveWorker on a worker. The worker
 * reads the source directory and file name from the page, refuses either one when empty, and
 * builds the destination from two boxes. moveCommand then builds the adb line, and runDeviceWrite
 * runs it, expecting no success text.
 */
#include "files/file_move.h"

#include "context/action_worker.h"
#include "devices/target.h"
#include "files/device_write.h"
#include "host/adb_texts.h"
#include "host/command_line.h"
#include "host/interpreter_quote.h"

namespace {

// A refusal of the worker: the message, the focus into the box that lacks its text.
void refuse(AppContext& app, const char* message, ControlId box) {
  app.ui.inform(message);
  app.ui.setFocus(box);
  // A refusal re-enables the button so that the page stays usable after the message.
  app.ui.setEnabled(ControlId::按钮_内部文件上传, true);
}

}  // namespace

std::string moveCommand(const std::string& target, const std::string& source, const std::string& destination) {
  // Each path is quoted twice: quoteForSh for the device's sh, then quoteArgument so that adb
  // receives it as one word.
  return std::string(adb_texts::kAdb) + adb_texts::kSerialOption + quoteArgument(target) + " shell mv " +
         quoteArgument(quoteForSh(source)) + " " + quoteArgument(quoteForSh(destination));
}

void onMoveClicked(AppContext& app, const EventArgs&) {
  startActionWorker(app, {ControlId::按钮_内部文件上传}, [&app] { moveWorker(app); });
}

void moveWorker(AppContext& app) {
  const std::string directory = app.ui.text(ControlId::编辑框_内部文件路径);
  if (directory.empty()) return refuse(app, "请输入外部存储路径", ControlId::编辑框_内部文件路径);
  const std::string name = app.ui.text(ControlId::编辑框_内部上传文件名);
  if (name.empty()) return refuse(app, "请选择上传文件", ControlId::编辑框_内部上传文件名);
  // No separator is added between the two boxes, so the directory must end in "/": "/system/app/"
  // + "x.apk" gives "/system/app/x.apk".
  const std::string destination =
      app.ui.text(ControlId::编辑框_内部上传路径) + app.ui.text(ControlId::编辑框_内部上传保存文件名);
  runDeviceWrite(app, moveCommand(targetAddress(app), directory + name, destination), WriteSuccess::Silent);
  app.ui.setEnabled(ControlId::按钮_内部文件上传, true);
}
