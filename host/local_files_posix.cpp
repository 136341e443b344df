/*
 * Checks that a path exists and is no folder, after converting it to UTF-8.
 */
#include <sys/stat.h>

#include "host/code_page.h"
#include "host/local_files.h"

bool isExistingFile(const std::string& path) {
  // File names here are UTF-8.
  const std::string name = utf16ToText(textToUtf16(path, CodePage::Gbk936), CodePage::Utf8);
  struct stat info;
  // stat follows symbolic links, so a link to a file counts. A failing stat gives false.
  return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
