// The command console: 编辑框_命令 and 按钮_执行执行. The user's own text runs here, and
// only here, in the run directory, through the command interpreter where it needs one;
// the sent command line and the answer go to the log, the answer while it arrives.
//
// While a command runs, 按钮_执行执行 reads "停止" and stays enabled: a click ends the
// command with every process it started. At most one command runs at a time.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <memory>
#include <string>

// 按钮_执行执行: starts consoleWorker on a worker thread, or stops the running command.
void onExecuteClicked(AppContext& app, const EventArgs& args);

// Enter in 编辑框_命令: starts the command unless one runs (it never stops one).
void onCommandEnterPressed(AppContext& app, const EventArgs& args);

// Reads 编辑框_命令, runs it, logs the answer as it arrives (and "已停止：" with the
// command line when `run` was stopped), then gives the button back as "执行". The
// command's program is started directly where the interpreter would add nothing
// (runToolCommandLive); with `mayStartDirectly` false always through the interpreter.
void consoleWorker(AppContext& app, const std::shared_ptr<RunStopper>& run, bool mayStartDirectly = true);

// Ends the running command, if any; the window's close calls it.
void stopConsoleCommand(AppContext& app);

// The text without its leading ASCII and full-width (A1 A1) spaces.
std::string withoutLeadingSpaces(const std::string& text);
