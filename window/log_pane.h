// The log pane 编辑框_输出's own button. Lines reach the pane through appendLog
// (context/log.h).
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

// 按钮_清空日志: empties the pane; nothing else changes.
void onClearLogClicked(AppContext& app, const EventArgs& args);
