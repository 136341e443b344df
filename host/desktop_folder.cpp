/*
 * Appends the platform path separator to the desktop folder when it doesn't already end with it.
 */
#include "host/desktop_folder.h"

#include "host/platform.h"

std::string desktopFolderWithSeparator() {
  std::string desktop = desktopFolder();
  // An empty folder short-circuits before compare, so it becomes the separator alone.
  if (desktop.empty() || desktop.compare(desktop.size() - 1, 1, kPathSeparator) != 0) desktop += kPathSeparator;
  return desktop;
}
