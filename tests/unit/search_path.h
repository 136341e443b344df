// Puts a folder first on the search path (PATH) of the programs this process starts,
// so the command interpreter finds a test double (findstr) there before the system's
// own; the old value comes back when the object goes. Use from one thread, before
// the programs start.
#pragma once

#include <filesystem>
#include <optional>

class SearchPathFront {
 public:
  explicit SearchPathFront(const std::filesystem::path& folder);
  ~SearchPathFront();
  SearchPathFront(const SearchPathFront&) = delete;
  SearchPathFront& operator=(const SearchPathFront&) = delete;

 private:
  std::optional<std::filesystem::path::string_type> old_;  // the platform's own text
};
