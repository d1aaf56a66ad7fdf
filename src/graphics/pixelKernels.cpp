#include "graphics/pixelKernels.h"

#include <algorithm>

#include "graphics/fastKernels.h"

namespace Sablewind {

namespace {

constexpr unsigned kMaxPlanes = 4;
constexpr unsigned kGroupPixels = 16;
constexpr unsigned kByteBits = 8;

bool avx2InUse() { return activeKernelForm() == kernelForm::avx2; }

// Eight pixels' bits of one plane byte, one pixel a byte: bit 7 of the plane byte (the
// leftmost pixel) becomes the lowest byte, bit 0 the highest, each 0 or 1.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned value = 0; value < 256; ++value)
    for (unsigned pixel = 0; pixel < kByteBits; ++pixel)
      table[value] |= uint64_t{(value >> (kByteBits - 1 - pixel)) & 1} << (kByteBits * pixel);
  return table;
}();

// Eight colour indices (0 to 15, one a byte), where the zero ones become zeroColour: adding
// 0x7F to a byte of at most 15 sets its top bit exactly when it is not zero, and carries
// into no other byte.
uint64_t replaceZeros(uint64_t indices, uint8_t zeroColour) {
  constexpr uint64_t kLowBits = 0x0101010101010101;
  const uint64_t nonZero = (indices + 0x7F * kLowBits) & 0x80 * kLowBits;
  const uint64_t zero = ((nonZero ^ 0x80 * kLowBits) >> 7);
  return indices | zero * zeroColour;
}

void storeIndices(uint64_t indices, uint8_t* out) {
  for (unsigned pixel = 0; pixel < kByteBits; ++pixel)
    out[pixel] = static_cast<uint8_t>(indices >> (kByteBits * pixel));
}

// A channel that went below zero borrowed from the channel above and shows 8 or more in its
// four bits; counting it up to 16 gives the borrow back and leaves the channel at 0.
constexpr uint32_t returnBorrow(uint32_t word, unsigned channelShift) {
  const uint32_t channelMask = 0xFu << channelShift;
  const uint32_t borrowBit = 0x8u << channelShift;
  return (word & borrowBit) != 0 ? (word | channelMask) + (1u << channelShift) : word;
}

uint32_t keyedCopy(uint32_t source, uint32_t destination, uint32_t firstKey, uint32_t secondKey) {
  return source != firstKey && source != secondKey ? source : destination;
}

}  // namespace

// Each plane byte spreads to eight pixels at once, shifted to its plane's weight.
void decodeGroup(std::span<const uint8_t> group, unsigned planeCount, uint8_t zeroColour,
                 std::span<uint8_t, 16> out) {
  const std::size_t planes = std::min<std::size_t>({planeCount, kMaxPlanes, group.size() / 2});
  uint64_t left = 0;
  uint64_t right = 0;
  for (std::size_t plane = 0; plane < planes; ++plane) {
    left |= kSpreadBits[group[2 * plane]] << plane;
    right |= kSpreadBits[group[2 * plane + 1]] << plane;
  }
  storeIndices(replaceZeros(left, zeroColour), out.data());
  storeIndices(replaceZeros(right, zeroColour), out.data() + kGroupPixels / 2);
}

void mapIndices(std::span<uint32_t> destination, std::span<const uint8_t> indices,
                const std::array<uint32_t, 16>& colours) {
  const std::size_t count = std::min(destination.size(), indices.size());
  std::size_t i = 0;
  if (avx2InUse()) i = avx2::mapIndices(destination.data(), indices.data(), count, colours.data());
  for (; i < count; ++i) destination[i] = colours[indices[i] & 0xF];
}

void blitRow(std::span<uint32_t> destination, std::span<const uint32_t> source, uint32_t firstKey,
             uint32_t secondKey) {
  const std::size_t count = std::min(destination.size(), source.size());
  std::size_t i = 0;
  if (avx2InUse()) i = avx2::blitRow(destination.data(), source.data(), count, firstKey, secondKey);
  for (; i < count; ++i) destination[i] = keyedCopy(source[i], destination[i], firstKey, secondKey);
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
  std::size_t i = 0;
  if (avx2InUse() && isChannelwiseFadeLevel(fadeLevel))
    i = avx2::fadeRun(pixels.data(), pixels.size(), fadeLevel);
  for (; i < pixels.size(); ++i) pixels[i] = fadePixel(pixels[i], fadeLevel);
}

void blitAndFadeRow(std::span<uint32_t> destination, std::span<const uint32_t> source,
                    uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel) {
  const std::size_t count = std::min(destination.size(), source.size());
  std::size_t i = 0;
  if (avx2InUse() && isChannelwiseFadeLevel(fadeLevel))
    i = avx2::blitAndFadeRow(destination.data(), source.data(), count, firstKey, secondKey,
                             fadeLevel);
  for (; i < count; ++i)
    destination[i] =
        fadePixel(keyedCopy(source[i], destination[i], firstKey, secondKey), fadeLevel);
}

}  // namespace Sablewind
