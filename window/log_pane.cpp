/*
 * Clears the log pane when 按钮_清空日志 is clicked by setting its text empty.
 */
#include "window/log_pane.h"

void onClearLogClicked(AppContext& app, const EventArgs&) { app.ui.setText(ControlId::编辑框_输出, ""); }
