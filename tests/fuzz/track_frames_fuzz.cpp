// `adb track-devices` output: length-prefixed frames that pipes deliver in pieces of
// any size, "\r\n" for "\n" on Windows. Cutting the output differently never changes
// the lists read from it.
#include "devices/track_frames.h"
#include "fuzz_support.h"

namespace {

struct Reading {
  std::vector<std::string> lists;
  bool malformed = false;
};

Reading readInPieces(const std::string& output, bool textMode, InputDice& dice, std::size_t most) {
  TrackFrameReader reader(textMode);
  Reading reading;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t piece = std::min(output.size() - at, 1 + dice.below(most));
    for (std::string& list : reader.feed(std::string_view(output).substr(at, piece))) {
      reading.lists.push_back(std::move(list));
    }
    at += piece;
  }
  for (std::string& list : reader.feed("")) reading.lists.push_back(std::move(list));
  reading.malformed = reader.malformed();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string output = inputText(data, size);
  InputDice dice(output);
  for (const bool textMode : {false, true}) {
    const Reading whole = readInPieces(output, textMode, dice, output.size() + 1);
    const Reading bytes = readInPieces(output, textMode, dice, 1);
    const Reading pieces = readInPieces(output, textMode, dice, 7);
    FUZZ_CHECK(whole.lists == bytes.lists && whole.lists == pieces.lists);
    FUZZ_CHECK(whole.malformed == bytes.malformed && whole.malformed == pieces.malformed);

    std::size_t listed = 0;
    for (const std::string& list : whole.lists) {
      FUZZ_CHECK(list.size() <= 0xFFFF);
      listed += list.size() + 4;
      for (const DeviceLine& line : trackedLines(list)) {
        FUZZ_CHECK(!line.serial.empty());
        FUZZ_CHECK(line.serial.find_first_of("\t\n") == std::string::npos);
        FUZZ_CHECK(line.state.find('\n') == std::string::npos);
      }
    }
    // Without text mode every byte of the lists came from the output, in order.
    if (!textMode) FUZZ_CHECK(listed <= output.size());
  }
  return 0;
}
