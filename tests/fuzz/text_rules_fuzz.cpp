// The text rules every converted answer is cut by: searches that never match from the
// second byte of a two-byte character, and the splits, replacements and parts built on
// them, checked against plain reference walks.
#include "fuzz_support.h"
#include "host/text_rules.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Folds ASCII letters only; bytes of 0x80 and above stay as they are.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A byte after a lead byte of 0x80 or more is compared exactly even when case is ignored, so an
// "A" inside a two-byte character never matches "a"; callers keep `at` plus the needle within the
// text.
bool matches(std::string_view text, std::size_t at, std::string_view needle, bool ignoreCase) {
  bool trail = false;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const bool folded = ignoreCase && !trail;
    if (folded ? fold(needle[i]) != fold(text[at + i]) : needle[i] != text[at + i]) return false;
    trail = !trail && static_cast<unsigned char>(needle[i]) >= 0x80;
  }
  return true;
}

// Character starts walked from `from`, as the rules walk them.
std::size_t step(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1; }

// `start` is 1-based, and 0 and 1 both mean the first byte. With text "xAbA", needle "a", case
// ignored and start 3, the walk begins at byte 2, skips 'b' and returns 4.
int referenceForward(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
  const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return kNotFound;
  if (needle.empty()) return 1;
  for (std::size_t i = from; i + needle.size() <= text.size(); i += step(text, i)) {
    if (matches(text, i, needle, ignoreCase)) return static_cast<int>(i + 1);
  }
  return kNotFound;
}

int referenceBackward(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
  // The match must end before `start`, and 0 or less means the whole text. The walk begins at byte
  // 0 so character starts agree with the forward search: "abab" with "ab" and start 4 gives a
  // limit of 3 and returns 1.
  const std::size_t limit = start <= 0 ? text.size() : std::min(static_cast<std::size_t>(start - 1), text.size());
  if (limit == 0) return kNotFound;
  if (needle.empty()) return 1;
  int last = kNotFound;
  for (std::size_t i = 0; i + needle.size() <= limit; i += step(text, i)) {
    if (matches(text, i, needle, ignoreCase)) last = static_cast<int>(i + 1);
  }
  return last;
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text.append(i == 0 ? "" : separator).append(pieces[i]);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string needle = provider.ConsumeRandomLengthString(16);
  const std::string other = provider.ConsumeRandomLengthString(16);
  const int start = provider.ConsumeIntegral<int>();
  const int count = provider.ConsumeIntegral<int>();
  const bool ignoreCase = provider.ConsumeBool();
  const std::string text = provider.ConsumeRemainingBytesAsString();

  // Each search runs from the first byte and from the fuzzed start, which may be negative or past
  // the end.
  for (const int from : {1, start}) {
    FUZZ_CHECK(findForward(text, needle, from, false) == referenceForward(text, needle, from, false));
    FUZZ_CHECK(findForward(text, needle, from, true) == referenceForward(text, needle, from, true));
    FUZZ_CHECK(findBackward(text, needle, from, ignoreCase) == referenceBackward(text, needle, from, ignoreCase));
  }

  if (!needle.empty()) {
    // Split and joined again gives the text, with or without a last separator.
    const std::vector<std::string> pieces = splitText(text, needle);
    const std::string rejoined = joined(pieces, needle);
    // Rejoining may lose only one separator at the very end, because the split keeps no empty
    // piece after it.
    const bool endsWithSeparator = rejoined != text;
    FUZZ_CHECK(!endsWithSeparator || rejoined + needle == text);
    for (const std::string& piece : pieces) FUZZ_CHECK(findForward(piece, needle) == kNotFound);
    const int separators = static_cast<int>(pieces.size()) - 1 + (endsWithSeparator ? 1 : 0);
    // "a,b," split at "," gives the pieces "a" and "b" plus the end separator, so the count is 2.
    FUZZ_CHECK(countOccurrences(text, needle, true) == (text.empty() ? 0 : separators));
    FUZZ_CHECK(replaceAll(text, needle, other) == joined(pieces, other) + (endsWithSeparator ? other : ""));
    FUZZ_CHECK(replacePairs(text, {{needle, other}}, 0, 1, true) == replaceAll(text, needle, other));
    FUZZ_CHECK(replaceAll(text, needle, needle) == text);
  }
  // With a 10-byte text and 16 bytes as the longer string, the bound is 10 * 17 * 17 + 1 = 2891.
  FUZZ_CHECK(replacePairs(text, {{needle, other}, {other, needle}}, count, start, !ignoreCase).size() <=
             text.size() * (std::max(needle.size(), other.size()) + 1) * (std::max(needle.size(), other.size()) + 1) +
                 1);

  // Parts cut to the text.
  FUZZ_CHECK(rightPart(text, count) ==
             (count <= 0 ? "" : text.substr(text.size() - std::min<std::size_t>(count, text.size()))));
  // "hello" with start 2 and count 10 gives "ello", because substr stops at the end.
  const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  FUZZ_CHECK(middlePart(text, start, count) ==
             (count <= 0 || from >= text.size() ? "" : text.substr(from, static_cast<std::size_t>(count))));

  // The text after a marker: after its last occurrence, or its first from a place.
  const int last = findBackward(text, needle, 0, ignoreCase);
  // Place 0 means the text after the last marker anywhere in the text; if there is no marker the
  // result is "".
  FUZZ_CHECK(textAfterMarker(text, needle, 0, ignoreCase) ==
             (last == kNotFound ? "" : text.substr(static_cast<std::size_t>(last - 1) + needle.size())));
  const std::string after = textAfterMarker(text, needle, count, ignoreCase);
  FUZZ_CHECK(after.size() <= text.size() && text.ends_with(after));
  const std::string between = textBetween(text, needle, other, start, ignoreCase);
  FUZZ_CHECK(between.size() <= text.size() && text.find(between) != std::string::npos);

  // Only non-empty pieces are kept, and no more than `count` of them when `count` is positive.
  const std::vector<std::string> kept = splitNonEmpty(text, needle, count);
  for (const std::string& piece : kept) FUZZ_CHECK(!piece.empty());
  if (count > 0) FUZZ_CHECK(kept.size() <= static_cast<std::size_t>(count));
  // "a.b" splits into two pieces and so gives false; "abc" and "a.b.c" give true.
  FUZZ_CHECK(dotTest(text) == (splitText(text, ".").size() != 2));
  return 0;
}
