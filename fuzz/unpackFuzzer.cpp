// The unpacker over any bytes: every caller's extra room, the result's shape, and the round
// trip of the input through the project's own packer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "authoring/packer.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"

namespace {

using namespace Sablewind;
using fuzz::check;

// No extra room (the last match's overhang is dropped) and the rooms' 1000 bytes (kept).
constexpr uint32_t kExtraRooms[] = {0, 1000};
constexpr std::size_t kLargestLayer = 0xFFFFFF;
// The packer's search dominates a run on long inputs; its round trip is checked on short ones.
constexpr std::size_t kLongestRoundTrip = 1024;

void checkUnpack(std::span<const uint8_t> file, uint32_t extraRoom) {
  const unpackResult result = unpackFile(file, extraRoom);
  if (!result.ok()) {
    check(result.bytes.empty(), "a refused file still returned bytes");
    return;
  }
  check(result.layers == (file.empty() ? 0u : file[0]), "the layer count changed");
  if (result.layers == 0) {
    check(std::equal(file.begin(), file.end(), result.bytes.begin(), result.bytes.end()),
          "a file without layers did not come back unchanged");
    return;
  }
  check(result.unpackedLength <= kLargestLayer, "an unpacked length passed 24 bits");
  check(result.bytes.size() == result.unpackedLength + extraRoom,
        "the buffer is not the unpacked length plus the extra room");
}

// Whatever the packer writes unpacks to the data again (padded data to the data and zeros).
void checkRoundTrip(std::span<const uint8_t> data) {
  static constexpr packLayer kLz[] = {packLayer::lz};
  static constexpr packLayer kPictureLayers[] = {packLayer::reinterleave, packLayer::lz};
  for (std::span<const packLayer> layers :
       {std::span<const packLayer>(kLz), std::span<const packLayer>(kPictureLayers)}) {
    const byteBuffer packed = writePackedFile(data, layers, packTail::mayPad);
    const unpackResult unpacked = unpackFile(packed, 0);
    check(unpacked.ok(), "a file written by the packer does not unpack");
    check(unpacked.layers == layers.size(), "the packer wrote another layer count");
    check(unpacked.unpackedLength >= data.size() &&
              std::equal(data.begin(), data.end(), unpacked.bytes.begin()),
          "a packed file does not unpack to its data");
    check(std::all_of(unpacked.bytes.begin() + static_cast<std::ptrdiff_t>(data.size()),
                      unpacked.bytes.end(), [](uint8_t b) { return b == 0; }),
          "the packer's padding is not zeros");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> input(data, size);
  for (uint32_t extraRoom : kExtraRooms) checkUnpack(input, extraRoom);
  // The block alone, as each layer reads it.
  const unpackResult block = unpackBlock(input, 0);
  check(block.ok() || block.bytes.empty(), "a refused block still returned bytes");
  if (input.size() <= kLongestRoundTrip) checkRoundTrip(input);
  return 0;
}
