// `pm list packages -f` answers: one row per line, each line counted once as system or
// removable, the removable rows coloured. Lines are cut by the text rules (a byte of
// 0x80 or more takes the next byte, a line break's too, into its character), and
// "package:" is removed wherever it stands in a line, as the list is specified.
#include "apps/package_list.h"
#include "fuzz_support.h"
#include "host/platform.h"
#include "host/text_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer = inputText(data, size);
  const PackageTable table = packageTable(answer);
  FUZZ_CHECK(table.rows.size() == splitText(answer, kToolLineBreak).size());

  int emptyRows = 0, removable = 0, system = 0;
  std::size_t coloured = 0;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    FUZZ_CHECK(row.size() == 4);
    if (row[0].empty()) {
      ++emptyRows;
      FUZZ_CHECK(row[1].empty() && row[2].empty() && row[3].empty());
      continue;
    }
    FUZZ_CHECK(row[0] == std::to_string(i + 1));
    FUZZ_CHECK(row[2].find('=') == std::string::npos);  // split at the last "="
    if (row[3] == kRemovableFlag) {
      ++removable;
      FUZZ_CHECK(row[1] == "data/app");
      FUZZ_CHECK(coloured < table.removableRows.size() && table.removableRows[coloured].row == static_cast<int>(i));
      ++coloured;
    } else {
      FUZZ_CHECK(row[3] == kSystemFlag);
      FUZZ_CHECK(row[1] != "data/app");
      ++system;
    }
  }
  FUZZ_CHECK(coloured == table.removableRows.size());
  FUZZ_CHECK(removable == table.removableCount && system == table.systemCount);
  FUZZ_CHECK(emptyRows + removable + system == static_cast<int>(table.rows.size()));

  // The category of the whole answer taken as one path.
  const std::string category = installCategory(answer);
  if (answer.find("data/app") != std::string::npos) FUZZ_CHECK(category == "data/app");
  FUZZ_CHECK(category.empty() || category.front() != '/');
  (void)packageSummary(table.rows.size(), table.systemCount, table.removableCount);
  return 0;
}
