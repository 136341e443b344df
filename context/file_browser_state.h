// What the remote file browser keeps besides its controls: the directory on show as
// the device names it, and the device's own name behind each row of the list.
//
// Listings may overlap (a click on "返回上级" while one runs): each request gets a
// number, and only the newest request may fill the list, so the list always ends
// holding one whole listing, the newest. 按钮_返回目录首页 is greyed while any listing
// runs and enabled again when the last one ends.
//
// request, setDirectory, directoryFor and entryAt may be called from any thread and
// never wait on the window. begin, publish and end are called by listing workers: the
// lock they hold while they write the controls is never taken on the window's thread,
// so a window that hands a worker's write over to its own thread cannot deadlock.
#pragma once

#include "context/controls.h"
#include "context/remote_entry.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FileBrowserState {
 public:
  // The directory now on show, as the device names it and as the path box shows it.
  void setDirectory(const std::string& raw, const std::string& shown);
  // The device's bytes of the directory the path box shows as `shown`; nothing when
  // the box holds a text that no listing put there.
  std::optional<std::string> directoryFor(const std::string& shown) const;

  // A listing is requested: its number, newer than every earlier one.
  unsigned request() { return ++newestRequest_; }

  // A listing worker starts: counts it, greys 按钮_返回目录首页, and empties the list
  // when this is the newest request.
  void begin(Controls& ui, unsigned listing);
  // Fills the list, its count label and the names behind the rows, unless a newer
  // listing has been requested meanwhile.
  void publish(Controls& ui, unsigned listing, std::vector<RemoteEntry> entries,
               const std::vector<std::vector<std::string>>& rows, const std::string& countCaption);
  // A listing worker ends: enables 按钮_返回目录首页 when no other listing runs.
  void end(Controls& ui);

  // The entry behind the row, when the list still shows `shownName` there.
  std::optional<RemoteEntry> entryAt(int row, const std::string& shownName) const;

 private:
  std::atomic<unsigned> newestRequest_{0};

  std::mutex writing_;  // listing workers only
  int running_ = 0;

  mutable std::mutex namesMutex_;
  std::vector<RemoteEntry> names_;
  std::string directoryRaw_ = "/sdcard/";
  std::string directoryShown_ = "/sdcard/";
};
