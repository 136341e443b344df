// The remote file browser on the page "存储文件": lists a directory of the chosen
// device into 超级列表框_文件列表, walks up and down the tree, and acts on one entry
// through the popup menu "存储菜单".
//
// Names and paths are kept as the device sent them (RemoteEntry) and every command on
// an entry carries those bytes, quoted for the device's shell (remote_path.h); the
// converted text is for showing only. The path box 编辑框_外置存储当前路径 shows the
// directory; the browser's state (AppContext::fileBrowser) holds its device bytes.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <string>
#include <vector>

// The entries of a raw `ls` answer for `directory` (device bytes ending in "/"): one
// per line, split at the tool's line break by the text rules' splitting (a blank line
// counts, nothing after the last break does), each line without its trailing carriage
// returns (a device shell with a terminal sends "\r\r\n"); typed by the dot rule.
std::vector<RemoteEntry> listingEntries(const std::string& directory, const std::string& answer);

// Lists `directory` (device bytes) on a worker: greys 按钮_返回目录首页 and returns at
// once. Window's thread.
void startListing(AppContext& app, const std::string& directory);

// What the listing worker does with adb's answer: the rows, the count label and the
// names behind the rows, unless a newer listing was requested. Any thread.
void showListing(AppContext& app, unsigned listing, const std::string& directory, const std::string& answer);

// The directory the path box shows, in the device's bytes.
std::string currentDirectory(AppContext& app);

// 按钮_返回目录首页: lists the directory the path box names again.
void onListAgainClicked(AppContext& app, const EventArgs& args);
// 按钮_返回上级目录: one directory up, unless the box shows "/sdcard/".
void onParentDirectoryClicked(AppContext& app, const EventArgs& args);
// A right press on 超级列表框_文件列表: opens "存储菜单" and does what is chosen.
void onFileListRightPressed(AppContext& app, const EventArgs& args);
