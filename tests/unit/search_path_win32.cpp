/*
 * Prepends the folder to PATH with a semicolon using the wide-character calls; the destructor
 * restores the saved value, or deletes PATH when there was none.
 */
#include <windows.h>

#include "tests/unit/search_path.h"

SearchPathFront::SearchPathFront(const std::filesystem::path& folder) {
  std::wstring value = folder.wstring();
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size > 0) {
    std::wstring old(size, L'\0');
    // The sizing call counts the terminating null, the second call returns the length without it,
    // so the resize drops that null before the text is saved.
    old.resize(GetEnvironmentVariableW(L"PATH", old.data(), size));
    old_ = old;
    value += L";" + old;
  }
  SetEnvironmentVariableW(L"PATH", value.c_str());
}

SearchPathFront::~SearchPathFront() { SetEnvironmentVariableW(L"PATH", old_ ? old_->c_str() : nullptr); }
