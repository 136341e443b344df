/*
 * Tells whether a path names a regular file, using std::filesystem.
 */
#include <filesystem>
#include <system_error>

#include "host/file_kind.h"

bool isRegularFile(const std::string& path) {
  std::error_code error;
  // With the error_code overload, a failing query gives false instead of throwing.
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}
