#include "host/code_page.h"

#include "host/ascii_run.h"
#include "host/code_page_936.h"

#include <algorithm>

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Reads UTF-8, replacing each maximal invalid subpart (a lead byte and the
// continuation bytes that can still belong to it) by one U+FFFD, as Windows does. The
// decoder is shared by both platforms so they agree byte for byte.
std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result.push_back(lead);
      ++i;
      continue;
    }
    // Length of the sequence and the range its second byte must lie in.
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // no overlong forms
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    char32_t codePoint = lead & (0x7F >> length);
    size_t taken = 1;
    while (taken < length && i + taken < text.size()) {
      const unsigned char next = static_cast<unsigned char>(text[i + taken]);
      if (next < (taken == 1 ? low : 0x80) || next > (taken == 1 ? high : 0xBF)) break;
      codePoint = (codePoint << 6) | (next & 0x3F);
      ++taken;
    }
    i += taken;
    if (taken < length || length == 0) {
      result.push_back(kReplacement);
    } else if (codePoint >= 0x10000) {
      result.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(codePoint));
    }
  }
  return result;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes UTF-8; a surrogate without its partner becomes U+FFFD, as on Windows.
std::string utf16ToUtf8(const std::u16string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t codePoint = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
      codePoint = kReplacement;
    }
    if (codePoint < 0x80) {
      result.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
      result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
      result.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
      result.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
  }
  return result;
}

}  // namespace

// A leading ASCII run reads the same in both code pages and in UTF-16, so it is copied
// as it is and only the rest, which starts with a whole character, is converted: most
// answers are ASCII throughout and cost one copy.
std::u16string textToUtf16(const std::string& text, CodePage from) {
  const std::size_t ascii = asciiRunLength(text);
  std::u16string result(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
  if (ascii == text.size()) return result;
  const std::string_view rest = std::string_view(text).substr(ascii);
  result += from == CodePage::Utf8 ? utf8ToUtf16(rest) : gbk936ToUtf16(rest);
  return result;
}

std::string utf16ToText(const std::u16string& text, CodePage to) {
  const auto ascii = static_cast<std::size_t>(
      std::find_if(text.begin(), text.end(), [](char16_t unit) { return unit >= 0x80; }) - text.begin());
  std::string result(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
  if (ascii == text.size()) return result;
  const std::u16string_view rest = std::u16string_view(text).substr(ascii);
  result += to == CodePage::Utf8 ? utf16ToUtf8(std::u16string(rest)) : utf16ToGbk936(rest);
  return result;
}

std::string decodeOutput(const std::string& utf8Text) {
  const std::string_view text = std::string_view(utf8Text).substr(0, utf8Text.find('\0'));
  const std::size_t ascii = asciiRunLength(text);
  std::string result(text.substr(0, ascii));
  if (ascii == text.size()) return result;
  result += utf16ToGbk936(utf8ToUtf16(text.substr(ascii)));
  return result;
}

std::string encodeForDevice(const std::string& text936) {
  return utf16ToText(textToUtf16(text936, CodePage::Gbk936), CodePage::Utf8);
}
