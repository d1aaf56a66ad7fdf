#include "graphics/pixelKernels.h"

#include <algorithm>

namespace Sablewind {

namespace {

constexpr unsigned kMaxPlanes = 4;
constexpr unsigned kGroupPixels = 16;

// A channel that went below zero borrowed from the channel above and shows 8 or more in its
// four bits; counting it up to 16 gives the borrow back and leaves the channel at 0.
constexpr uint32_t returnBorrow(uint32_t word, unsigned channelShift) {
  const uint32_t channelMask = 0xFu << channelShift;
  const uint32_t borrowBit = 0x8u << channelShift;
  return (word & borrowBit) != 0 ? (word | channelMask) + (1u << channelShift) : word;
}

}  // namespace

void decodeGroup(std::span<const uint8_t> group, unsigned planeCount, uint8_t zeroColour,
                 std::span<uint8_t, 16> out) {
  std::array<uint32_t, kMaxPlanes> words{};
  const std::size_t planes = std::min<std::size_t>({planeCount, kMaxPlanes, group.size() / 2});
  for (std::size_t plane = 0; plane < planes; ++plane)
    words[plane] = static_cast<uint32_t>(group[2 * plane] << 8 | group[2 * plane + 1]);
  for (unsigned pixel = 0; pixel < kGroupPixels; ++pixel) {
    const unsigned bit = kGroupPixels - 1 - pixel;
    const auto index =
        static_cast<uint8_t>(((words[0] >> bit) & 1) | ((words[1] >> bit) & 1) << 1 |
                             ((words[2] >> bit) & 1) << 2 | ((words[3] >> bit) & 1) << 3);
    out[pixel] = index == 0 ? zeroColour : index;
  }
}

void mapIndices(std::span<uint32_t> destination, std::span<const uint8_t> indices,
                const std::array<uint32_t, 16>& colours) {
  const std::size_t count = std::min(destination.size(), indices.size());
  for (std::size_t i = 0; i < count; ++i) destination[i] = colours[indices[i] & 0xF];
}

void blitRow(std::span<uint32_t> destination, std::span<const uint32_t> source, uint32_t firstKey,
             uint32_t secondKey) {
  const std::size_t count = std::min(destination.size(), source.size());
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t value = source[i];
    destination[i] = value != firstKey && value != secondKey ? value : destination[i];
  }
}

void eraseRow(std::span<uint32_t> destination, std::span<const uint32_t> source) {
  const std::size_t count = std::min(destination.size(), source.size());
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t value = source[i];
    destination[i] = value == destination[i] && value != 255 ? 0 : destination[i];
  }
}

uint32_t fadePixel(uint32_t pixel, uint16_t fadeLevel) {
  const uint32_t halved = pixel >> 1;
  const uint32_t red = (halved >> 16) & 0xFF;
  const uint32_t green = (halved >> 8) & 0xFF;
  const uint32_t blue = halved & 0xFF;
  uint32_t word = (16 * red + green + (blue >> 4)) & 0x777;
  word = (word - fadeLevel) & 0xFFFF;
  word = returnBorrow(word, 0);
  word = returnBorrow(word, 4);
  word = returnBorrow(word, 8);
  word &= 0x777;
  return ((word >> 8) & 7) << 21 | ((word >> 4) & 7) << 13 | (word & 7) << 5;
}

void fadeRun(std::span<uint32_t> pixels, uint16_t fadeLevel) {
  for (uint32_t& pixel : pixels) pixel = fadePixel(pixel, fadeLevel);
}

}  // namespace Sablewind
