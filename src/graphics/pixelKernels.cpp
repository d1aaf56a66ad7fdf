#include "graphics/pixelKernels.h"

#include <algorithm>

#include "graphics/fastKernels.h"

namespace Sablewind {

namespace {

constexpr unsigned kMaxPlanes = 4;
constexpr unsigned kGroupPixels = 16;
constexpr unsigned kByteBits = 8;

bool avx2InUse() {
  return activeKernelForm() == kernelForm::avx2;
}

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

// Subtracting the level can take a channel under zero; it then takes 1 from its neighbour above
// and reads 8 or more. Adding ones until its four bits wrap to 0 repays the neighbour and
// clamps the channel at 0.
constexpr uint32_t returnBorrow(uint32_t word, unsigned channelShift) {
  const uint32_t channelMask = 0xFu << channelShift;
  const uint32_t borrowBit = 0x8u << channelShift;
  return (word & borrowBit) != 0 ? (word | channelMask) + (1u << channelShift) : word;
}

// Masks rather than branches, so that the compiler vectorises the loops over it.
uint32_t keyedCopy(uint32_t source, uint32_t destination, uint32_t firstKey, uint32_t secondKey) {
  const uint32_t keyed = 0u - static_cast<uint32_t>((source == firstKey) | (source == secondKey));
  return (source & ~keyed) | (destination & keyed);
}

// The fade at a channelwise level: with B', G' and R' the bytes of the halved pixel, the
// packed palette word is bits 4-14 of B' + 16 G' + 256 R', each of its channels lowered by
// its step and held at 0.
struct channelSteps {
  uint32_t blue;
  uint32_t green;
  uint32_t red;
};

uint32_t lowered(uint32_t channel, uint32_t step) {
  return channel > step ? channel - step : 0;
}

uint32_t fadeChannelwise(uint32_t pixel, channelSteps steps) {
  const uint32_t halved = pixel >> 1;
  const uint32_t sum = (halved & 0xFF) + ((halved >> 4) & 0xFF0) + ((halved >> 8) & 0xFF00);
  return lowered((sum >> 12) & 7, steps.red) << 21 | lowered((sum >> 8) & 7, steps.green) << 13 |
         lowered((sum >> 4) & 7, steps.blue) << 5;
}

channelSteps stepsOf(uint16_t channelwiseLevel) {
  return {channelwiseLevel & 0xFu, (channelwiseLevel >> 4) & 0xFu, (channelwiseLevel >> 8) & 0xFu};
}

// The fade of every pixel from first on, in the fastest portable form the level allows.
template <typename pixelAt>
void fadeRest(std::span<uint32_t> pixels, std::size_t first, uint16_t fadeLevel, pixelAt drawn) {
  if (isChannelwiseFadeLevel(fadeLevel)) {
    const channelSteps steps = stepsOf(fadeLevel);
    for (std::size_t i = first; i < pixels.size(); ++i)
      pixels[i] = fadeChannelwise(drawn(i), steps);
  } else {
    for (std::size_t i = first; i < pixels.size(); ++i) pixels[i] = fadePixel(drawn(i), fadeLevel);
  }
}

// Each plane byte spreads to eight pixels at once, shifted to its plane's weight.
template <unsigned planeCount>
void decodeWholeGroups(const uint8_t* planes, std::size_t groups, uint8_t zeroColour,
                       uint8_t* out) {
  for (std::size_t group = 0; group < groups; ++group) {
    uint64_t left = 0;
    uint64_t right = 0;
    for (unsigned plane = 0; plane < planeCount; ++plane) {
      left |= kSpreadBits[planes[2 * plane]] << plane;
      right |= kSpreadBits[planes[2 * plane + 1]] << plane;
    }
    storeIndices(replaceZeros(left, zeroColour), out);
    storeIndices(replaceZeros(right, zeroColour), out + kGroupPixels / 2);
    planes += 2 * planeCount;
    out += kGroupPixels;
  }
}

}  // namespace

void decodeGroups(std::span<const uint8_t> planes, unsigned planeCount, uint8_t zeroColour,
                  std::span<uint8_t> out) {
  if (planeCount < 1 || planeCount > kMaxPlanes) return;
  const std::size_t groups = std::min(planes.size() / (2 * planeCount), out.size() / kGroupPixels);
  switch (planeCount) {
    case 1:
      return decodeWholeGroups<1>(planes.data(), groups, zeroColour, out.data());
    case 2:
      return decodeWholeGroups<2>(planes.data(), groups, zeroColour, out.data());
    case 3:
      return decodeWholeGroups<3>(planes.data(), groups, zeroColour, out.data());
    default:
      return decodeWholeGroups<4>(planes.data(), groups, zeroColour, out.data());
  }
}

void fillRun(std::span<uint32_t> pixels, uint32_t value) {
  std::size_t i = 0;
  if (avx2InUse()) i = avx2::fillRun(pixels.data(), pixels.size(), value);
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(i), pixels.end(), value);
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
  fadeRest(pixels, i, fadeLevel, [&](std::size_t at) { return pixels[at]; });
}

void blitAndFadeRow(std::span<uint32_t> destination, std::span<const uint32_t> source,
                    uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel) {
  const std::span<uint32_t> covered =
      destination.first(std::min(destination.size(), source.size()));
  std::size_t i = 0;
  if (avx2InUse() && isChannelwiseFadeLevel(fadeLevel))
    i = avx2::blitAndFadeRow(covered.data(), source.data(), covered.size(), firstKey, secondKey,
                             fadeLevel);
  fadeRest(covered, i, fadeLevel,
           [&](std::size_t at) { return keyedCopy(source[at], covered[at], firstKey, secondKey); });
}

}  // namespace Sablewind
