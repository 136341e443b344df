// One entry of a directory listed on the device, as the file browser's rows and the
// operations on them know it. It lies beside the browser's state, below the features.
#pragma once

#include <string>

struct RemoteEntry {
  std::string shownName;   // the row's "文件名称": code page 936, for showing only
  std::string deviceName;  // the name as the device sent it (UTF-8): every command uses it
  std::string directory;   // the listed directory, the device's bytes, ending in "/"
  bool folder = false;     // typed "文件夹" by the dot rule

  // The entry's full path on the device, in the device's bytes.
  std::string devicePath() const { return directory + deviceName; }
};
