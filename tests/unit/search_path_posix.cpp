/*
 * Puts the folder ahead of PATH, joined with a colon, and on destruction restores the saved text
 * or removes PATH when there was none.
 */
#include <cstdlib>

#include "tests/unit/search_path.h"

SearchPathFront::SearchPathFront(const std::filesystem::path& folder) {
  const char* old = std::getenv("PATH");
  if (old != nullptr) old_ = old;
  const std::string value = folder.string() + (old_ ? ":" + *old_ : std::string());
  setenv("PATH", value.c_str(), 1);
}

SearchPathFront::~SearchPathFront() {
  if (old_) {
    setenv("PATH", old_->c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}
