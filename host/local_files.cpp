/*
 * Splits a path at its last platform separator.
 */
#include "host/local_files.h"

#include "host/platform.h"
#include "host/text_rules.h"

#include <cstring>

std::string fileNameOf(const std::string& path) {
  const int separator = findBackward(path, kPathSeparator);
  // With no separator in the path, the whole path is the name.
  if (separator == kNotFound) return path;
  return path.substr(static_cast<std::size_t>(separator - 1) + std::strlen(kPathSeparator));
}
