/*
 * Tells whether a path names an existing non-folder, using the wide Windows API.
 */
#include <windows.h>

#include "host/code_page.h"
#include "host/file_kind.h"

bool isRegularFile(const std::string& path) {
  // The code page 936 text goes through UTF-16 so the ANSI code page never reads it.
  const std::u16string wide = textToUtf16(path, CodePage::Gbk936);
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
