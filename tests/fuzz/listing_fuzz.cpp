// `ls` answers of the remote file browser: one entry per line with the device's own
// bytes kept for commands, and the paths walked up and down from them.
#include "context/remote_entry.h"
#include "files/file_browser.h"
#include "files/remote_path.h"
#include "fuzz_support.h"
#include "host/code_page.h"
#include "host/platform.h"
#include "host/text_rules.h"

#include <cstring>

namespace {

constexpr char kDirectory[] = "/sdcard/Download/";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = inputText(data, size);
  const std::vector<RemoteEntry> entries = listingEntries(kDirectory, answer);

  // As many entries as line breaks, one more for text after the last one.
  std::size_t breaks = 0;
  for (std::size_t at = 0; (at = answer.find(kToolLineBreak, at)) != std::string::npos;
       at += std::strlen(kToolLineBreak)) {
    ++breaks;
  }
  const bool tail = !answer.empty() && !answer.ends_with(kToolLineBreak);
  FUZZ_CHECK(entries.size() == breaks + (tail ? 1 : 0));

  for (const RemoteEntry& entry : entries) {
    FUZZ_CHECK(entry.directory == kDirectory);
    FUZZ_CHECK(entry.deviceName.find(kToolLineBreak) == std::string::npos);
    FUZZ_CHECK(entry.deviceName.empty() || entry.deviceName.back() != '\r');
    FUZZ_CHECK(answer.find(entry.deviceName) != std::string::npos);
    FUZZ_CHECK(entry.shownName == decodeOutput(entry.deviceName));
    FUZZ_CHECK(entry.folder == dotTest(entry.shownName));
    FUZZ_CHECK(entry.devicePath() == kDirectory + entry.deviceName);

    // Into a folder named like the entry and back up again.
    const std::string child = childDirectory(kDirectory, entry.deviceName);
    const std::string parent = parentDirectory(child);
    FUZZ_CHECK(parent.front() == '/' && parent.back() == '/');
    FUZZ_CHECK(parent.find("//") == std::string::npos);
    if (!entry.deviceName.empty() && entry.deviceName.find('/') == std::string::npos) FUZZ_CHECK(parent == kDirectory);
  }

  // The answer taken as a path: its parent is one folder shorter, never longer.
  const std::string parent = parentDirectory(answer);
  FUZZ_CHECK(parent.front() == '/' && parent.back() == '/' && parent.find("//") == std::string::npos);
  FUZZ_CHECK(parent.size() <= answer.size() + 2);
  return 0;
}
