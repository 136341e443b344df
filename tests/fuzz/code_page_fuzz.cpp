// The conversions between adb's UTF-8, UTF-16 and code page 936 (iconv on POSIX, with
// Windows' private-use pairs and single bytes added): valid text makes the round
// trip, any text converts to text that converts again unchanged, and the fast ASCII
// paths agree with the whole conversions.
#include "fuzz_support.h"
#include "host/code_page.h"

#include <algorithm>

namespace {

bool hasLoneSurrogate(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

std::u16string withoutLoneSurrogates(const std::u16string& text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      result += unit;
      result += text[++i];
    } else {
      result += (unit >= 0xD800 && unit <= 0xDFFF) ? u'\uFFFD' : unit;
    }
  }
  return result;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
      length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
      return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

std::size_t questionMarks(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '?'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = inputText(data, size);

  // The bytes as UTF-8 (adb's answers).
  const std::u16string fromUtf8 = textToUtf16(bytes);
  FUZZ_CHECK(!hasLoneSurrogate(fromUtf8));
  const std::string utf8Again = utf16ToText(fromUtf8, CodePage::Utf8);
  FUZZ_CHECK(isValidUtf8(utf8Again));
  FUZZ_CHECK(textToUtf16(utf8Again) == fromUtf8);
  if (isValidUtf8(bytes)) FUZZ_CHECK(utf8Again == bytes);

  // What the log shows of an answer: the whole conversion, up to a zero byte.
  const std::string shown = decodeOutput(bytes);
  FUZZ_CHECK(shown == utf16ToText(textToUtf16(bytes.substr(0, bytes.find('\0'))), CodePage::Gbk936));
  FUZZ_CHECK(utf16ToText(textToUtf16(shown, CodePage::Gbk936), CodePage::Gbk936) == shown);

  // The bytes as code page 936 (the program's own texts): a text without "?" that
  // loses no character to "?" comes back byte for byte (a lead byte takes any byte
  // but zero as its partner, "?" too, so a text that holds one cannot tell).
  const std::u16string from936 = textToUtf16(bytes, CodePage::Gbk936);
  FUZZ_CHECK(!hasLoneSurrogate(from936));
  const std::string back936 = utf16ToText(from936, CodePage::Gbk936);
  if (questionMarks(bytes) == 0 && questionMarks(back936) == 0) FUZZ_CHECK(back936 == bytes);
  FUZZ_CHECK(encodeForDevice(bytes) == utf16ToText(from936, CodePage::Utf8));

  // The bytes as UTF-16 units (what the window hands over).
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  FUZZ_CHECK(textToUtf16(utf16ToText(units, CodePage::Utf8)) == withoutLoneSurrogates(units));
  const std::string written936 = utf16ToText(units, CodePage::Gbk936);
  FUZZ_CHECK(written936.size() <= 2 * units.size());
  FUZZ_CHECK(utf16ToText(textToUtf16(written936, CodePage::Gbk936), CodePage::Gbk936) == written936);
  return 0;
}
