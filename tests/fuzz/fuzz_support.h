// What every fuzz target shares: the input as text, and a property check that stops
// the run (libFuzzer keeps the input as a crash) with a line saying which one failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string inputText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)

// A cheap deterministic stream of numbers drawn from the input, for choices the text
// itself does not make (where to cut it into pieces).
class InputDice {
 public:
  explicit InputDice(const std::string& text) {
    for (const char c : text) state_ = state_ * 1099511628211ULL ^ static_cast<unsigned char>(c);
  }
  std::size_t below(std::size_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return bound == 0 ? 0 : static_cast<std::size_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 14695981039346656037ULL;
};
