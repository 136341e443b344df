#include "bridge/server_mismatch.h"

#include "context/log.h"
#include "host/adb_texts.h"

void explainServerMismatch(Controls& ui, const std::string& answer) {
  if (answer.find(adb_texts::kServerVersionMismatch) == std::string::npos) return;
  appendLog(ui, "检测到另一个程序的adb（版本不同）正在运行，它的adb服务已被本程序的adb替换，该程序的设备连接会中断");
}
