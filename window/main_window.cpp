/*
 * Routes the window's events to the program's feature routines through two fixed tables: kBindings
 * pairs a control with the routine for its event, and kDropBindings pairs a page of 高级选择夹1 with
 * the routine for files dropped there. MainWindow fills AppContext's hooks and the answer watcher
 * on construction, and removes the watcher on destruction. controlEvent and filesDropped each
 * search their table in order and call the first match, ignoring anything unbound.
 * aboutToBeDestroyed runs the exit steps in a fixed order: stop the device tracker, stop the
 * console command, then the system clean-up.
 */
#include "window/main_window.h"

#include "apps/apk_drop.h"
#include "apps/apk_install.h"
#include "apps/app_list.h"
#include "bridge/device_report.h"
#include "bridge/server_mismatch.h"
#include "catalogues/catalogues.h"
#include "catalogues/templates.h"
#include "console/console.h"
#include "context/log.h"
#include "devices/connection.h"
#include "devices/device_list.h"
#include "devices/mirroring.h"
#include "devices/pairing.h"
#include "files/file_browser.h"
#include "files/file_download.h"
#include "files/file_move.h"
#include "files/file_upload.h"
#include "files/system_unlock.h"
#include "host/answer_watch.h"
#include "host/shutdown_cleanup.h"
#include "window/log_pane.h"
#include "window/startup.h"

namespace {

// Which routine answers which control; the control table names the event.
const Binding kBindings[] = {
    {ControlId::按钮_执行执行, onExecuteClicked},
    {ControlId::编辑框_命令, onCommandEnterPressed},
    {ControlId::按钮_清空日志, onClearLogClicked},
    // Devices.
    {ControlId::按钮_刷新设备, onRefreshClicked},
    {ControlId::组合框_设备, onDeviceChosen},
    {ControlId::按钮_连接设备, onConnectClicked},
    {ControlId::按钮_断开连接, onDisconnectClicked},
    {ControlId::状态条1, onStatusBarPressed},
    {ControlId::按钮_投屏显示, onMirrorClicked},
    {ControlId::按钮_获取设备信息, onDeviceInfoClicked},
    {ControlId::按钮_配对, onPairClicked},
    // Installed applications.
    {ControlId::按钮_获取已安装应用, onReadAppListClicked},
    {ControlId::超级列表框_应用列表, onAppRowClicked},
    {ControlId::按钮_卸载应用, onUninstallClicked},
    // Applications.
    {ControlId::按钮_选择APK, onChooseApkClicked},
    {ControlId::按钮_安装APK, onInstallApkClicked},
    // Catalogues and templates.
    {ControlId::超级列表框1, onAdbCatalogueClicked},
    {ControlId::超级列表框_Scrcpy指令, onScrcpyCatalogueClicked},
    {ControlId::超级按钮_启动APK, onTemplateClicked<ControlId::超级按钮_启动APK>},
    {ControlId::超级按钮_关闭APK, onTemplateClicked<ControlId::超级按钮_关闭APK>},
    {ControlId::超级按钮_卸载APP, onTemplateClicked<ControlId::超级按钮_卸载APP>},
    {ControlId::超级按钮_验证包名是否存在, onTemplateClicked<ControlId::超级按钮_验证包名是否存在>},
    {ControlId::超级按钮_读已安装APK信息, onTemplateClicked<ControlId::超级按钮_读已安装APK信息>},
    {ControlId::超级按钮_读应用安装列表, onTemplateClicked<ControlId::超级按钮_读应用安装列表>},
    {ControlId::超级按钮_查APK安装路径, onTemplateClicked<ControlId::超级按钮_查APK安装路径>},
    {ControlId::超级按钮_查APK信息, onTemplateClicked<ControlId::超级按钮_查APK信息>},
    {ControlId::超级按钮_设置文件权限, onTemplateClicked<ControlId::超级按钮_设置文件权限>},
    {ControlId::超级按钮_读system目录文件, onTemplateClicked<ControlId::超级按钮_读system目录文件>},
    {ControlId::超级按钮_读外置存储路径, onTemplateClicked<ControlId::超级按钮_读外置存储路径>},
    {ControlId::超级按钮_读存储路径, onTemplateClicked<ControlId::超级按钮_读存储路径>},
    {ControlId::超级按钮_读存储目录文件, onTemplateClicked<ControlId::超级按钮_读存储目录文件>},
    {ControlId::超级按钮_显示分区, onTemplateClicked<ControlId::超级按钮_显示分区>},
    {ControlId::超级按钮_删文件夹, onTemplateClicked<ControlId::超级按钮_删文件夹>},
    {ControlId::超级按钮_删除文件, onTemplateClicked<ControlId::超级按钮_删除文件>},
    {ControlId::按钮_重启设备, onTemplateClicked<ControlId::按钮_重启设备>},
    {ControlId::按钮_获取机器MAC地址, onTemplateClicked<ControlId::按钮_获取机器MAC地址>},
    {ControlId::按钮_查ADB版本信息, onTemplateClicked<ControlId::按钮_查ADB版本信息>},
    {ControlId::按钮_关闭WIFI, onTemplateClicked<ControlId::按钮_关闭WIFI>},
    {ControlId::按钮_重启ADB服务, onTemplateClicked<ControlId::按钮_重启ADB服务>},
    {ControlId::按钮_切换CMD, onOpenCommandPromptClicked},
    // Download, upload and move.
    {ControlId::按钮_选择存放路径, onChooseDownloadFolderClicked},
    {ControlId::按钮_拷贝, onDownloadClicked},
    {ControlId::按钮_选择上传文件, onChooseUploadFileClicked},
    {ControlId::组合框_存储选项, onStoragePresetChosen},
    {ControlId::按钮_上传文件, onUploadClicked},
    {ControlId::按钮_内部文件上传, onMoveClicked},
    // Files.
    {ControlId::按钮_返回目录首页, onListAgainClicked},
    {ControlId::按钮_返回上级目录, onParentDirectoryClicked},
    {ControlId::超级列表框_文件列表, onFileListRightPressed},
    {ControlId::超级按钮_解锁系统分区, onUnlockClicked},
};

// Which routine takes files dropped onto which page; drops elsewhere are ignored.
const std::vector<DropBinding> kDropBindings = {
    {0, onApkDropped},                  // "APP安装"
    {3, onFilesDroppedOnTransferPage},  // "文件下载/上传"
};

// How long the closing window waits for the device tracker before the clean-up, which
// ends the program's adb and with it any query the tracker still waits for.
constexpr int kTrackerStopWait = 1000;

}  // namespace

// Returns a span over the static array, so it stays valid for the whole run of the program.
std::span<const Binding> eventBindings() { return kBindings; }

MainWindow::MainWindow(AppContext& app) : app_(app) {
  // Through this AppContext slot, code that sees only AppContext can start the device refresh, for
  // example after a connect.
  app_.startDeviceRefresh = ::startDeviceRefresh;
  // The lambda keeps a reference to app_.ui; the destructor passes nullptr to setAnswerWatcher to
  // undo this before the object is gone.
  setAnswerWatcher([&ui = app_.ui](const std::string& answer) { explainServerMismatch(ui, answer); });
}

MainWindow::~MainWindow() { setAnswerWatcher(nullptr); }

// The tracker keeps running until aboutToBeDestroyed stops it.
void MainWindow::followDevices() { tracker_.start(app_); }

// The :: is needed: unqualified, the name would find this member function rather than the free
// routine that takes AppContext.
void MainWindow::windowCreated() { ::windowCreated(app_); }

void MainWindow::controlEvent(ControlId id, Event event, const EventArgs& args) {
  // An event other than the one the control table gives this control is dropped, so a stray
  // EnterPressed on a control whose table event is Clicked calls nothing. Event::None never
  // reaches a routine.
  if (event == Event::None || controlDef(id).event != event) return;
  // Linear search of kBindings; the first entry for the control wins, and a control without an
  // entry is ignored.
  for (const Binding& binding : kBindings) {
    if (binding.control == id) {
      binding.handler(app_, args);
      return;
    }
  }
}

void MainWindow::aboutToBeDestroyed() {
  // Order matters: the tracker and then the console command are stopped before shutdownCleanup
  // runs the system process actions for the run directory.
  tracker_.stop(kTrackerStopWait);
  stopConsoleCommand(app_);
  shutdownCleanup(systemProcessActions(app_.runDirectory));
}

void MainWindow::filesDropped(int page, const std::vector<std::string>& paths) {
  // page is the selected page of 高级选择夹1 as the window reports it; only pages 0 and 3 have
  // routines, and the first matching entry wins.
  for (const DropBinding& binding : kDropBindings) {
    if (binding.page == page) {
      binding.handler(app_, paths);
      return;
    }
  }
}
