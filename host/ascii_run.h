// The length of a text's leading run of ASCII bytes (below 0x80), found eight bytes at
// a time. In UTF-8 and in code page 936 alike every such byte is a character of its
// own, so the conversions and searches skip the run cheaply and start exactly where
// the first multi-byte character begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline std::size_t asciiRunLength(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (std::uint64_t block; at + sizeof block <= text.size(); at += sizeof block) {
    std::memcpy(&block, text.data() + at, sizeof block);
    if ((block & kHighBits) != 0) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}
