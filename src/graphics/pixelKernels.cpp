// The pixel kernels, written once over Highway's vectors. Highway compiles the part between
// HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE once for every instruction set of the target
// processor family (re-including this file through foreach_target.h) and picks the best one
// the processor runs at the first call. Each kernel does its pixels in whole vectors and the
// few left over in vectors of one lane, so every pixel goes through the same vector code.

#include "graphics/pixelKernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "graphics/pixelKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Sablewind {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using pixelTag = hn::ScalableTag<uint32_t>;
using onePixelTag = hn::CappedTag<uint32_t, 1>;

// Calls body(d, i) for the whole vectors of count pixels from pixel 0 on, four at a time while
// there are four, then body(one, i) for each pixel left over, with d and one the descriptors of
// a full and a one-lane vector.
template <class Body>
HWY_INLINE void overPixels(std::size_t count, const Body& body) {
  const pixelTag d;
  const std::size_t lanes = hn::Lanes(d);
  const std::size_t groupsEnd = count - count % (4 * lanes);
  std::size_t i = 0;
  for (; i < groupsEnd; i += 4 * lanes) {
    body(d, i);
    body(d, i + lanes);
    body(d, i + 2 * lanes);
    body(d, i + 3 * lanes);
  }
  for (; i + lanes <= count; i += lanes) body(d, i);
  for (; i < count; ++i) body(onePixelTag(), i);
}

// The source pixels where they are no key, the destination pixels elsewhere.
template <class D, class V>
HWY_INLINE V keyedCopy(D d, V source, V destination, uint32_t firstKey, uint32_t secondKey) {
  const auto keyed =
      hn::Or(hn::Eq(source, hn::Set(d, firstKey)), hn::Eq(source, hn::Set(d, secondKey)));
  return hn::IfThenElse(keyed, destination, source);
}

// The fade, as the palette word it works on. With B', G' and R' the bytes of the halved pixel,
// B' + 16 G' + 256 R' holds the palette word 16 R' + G' + B' / 16 in its bits 4-15.
template <class D, class V>
HWY_INLINE V paletteSum(D d, V pixels) {
  const V halved = hn::ShiftRight<1>(pixels);
  return hn::Add(hn::Add(hn::And(halved, hn::Set(d, 0xFFu)),
                         hn::And(hn::ShiftRight<4>(halved), hn::Set(d, 0xFF0u))),
                 hn::And(hn::ShiftRight<8>(halved), hn::Set(d, 0xFF00u)));
}

// A pixel on the palette grid: each channel a 3-bit value x 32 in the top bits of its byte.
constexpr uint32_t kGridBits = 0x00E0E0E0;

// The pixel whose channels are those of its palette word (bits 4-6, 8-10 and 12-14 of the sum),
// each in the top three bits of its byte. A pixel on the grid is its own grid pixel.
template <class D, class V>
HWY_INLINE V gridPixel(D d, V pixels) {
  const V sum = paletteSum(d, pixels);
  return hn::Or3(hn::And(hn::ShiftLeft<1>(sum), hn::Set(d, 0xE0u)),
                 hn::And(hn::ShiftLeft<5>(sum), hn::Set(d, 0xE000u)),
                 hn::And(hn::ShiftLeft<9>(sum), hn::Set(d, 0xE00000u)));
}

template <class D, class V>
HWY_INLINE bool onGrid(D d, V pixels) {
  return hn::AllTrue(d, hn::Eq(hn::And(pixels, hn::Set(d, ~kGridBits)), hn::Zero(d)));
}

// The fade at a level whose three steps are at most 8: no channel borrows from the next, so
// each is lowered by its own step and held at 0, a saturating subtraction of the step x 32
// from the channel's byte of the grid pixel. steps holds those bytes (blue, green, red, 0).
template <class D, class V>
HWY_INLINE V lowerGridPixels(D d, V grid, uint32_t steps) {
#if HWY_TARGET == HWY_EMU128
  // The emulated target's saturating byte subtraction is a loop of single bytes that the
  // compiler leaves as it is; the larger of the two less the step is the same and vectorises.
  const hn::Repartition<uint8_t, D> bytes;
  const auto step = hn::BitCast(bytes, hn::Set(d, steps));
  return hn::BitCast(d, hn::Sub(hn::Max(hn::BitCast(bytes, grid), step), step));
#else
  const hn::Repartition<uint8_t, D> bytes;
  return hn::BitCast(
      d, hn::SaturatedSub(hn::BitCast(bytes, grid), hn::BitCast(bytes, hn::Set(d, steps))));
#endif
}

// Most pixels are on the grid already, and a vector of them skips the conversion.
template <class D, class V>
HWY_INLINE V fadeChannelwise(D d, V pixels, uint32_t steps) {
  return lowerGridPixels(d, onGrid(d, pixels) ? pixels : gridPixel(d, pixels), steps);
}

// The channelwise fade of count drawn pixels stored unfaded at pixels, out of the loop of the
// pixels on the grid so that the loop keeps its vectors in registers.
HWY_NOINLINE void fadeStoredChannelwise(uint32_t* pixels, std::size_t count, uint32_t steps) {
  const pixelTag d;
  for (std::size_t i = 0; i < count; i += hn::Lanes(d))
    hn::StoreU(fadeChannelwise(d, hn::LoadU(d, pixels + i), steps), d, pixels + i);
}

// After the level is taken off, a channel that dropped under zero shows its nibble's bit 3 set
// and has taken one from the channel above; counting the nibble up to its wrap gives that one
// back and leaves the channel at 0.
template <int shift, class D, class V>
HWY_INLINE V returnBorrow(D d, V word) {
  const auto borrowed = hn::Ne(hn::And(word, hn::Set(d, 8u << shift)), hn::Zero(d));
  const V repaid = hn::Add(hn::Or(word, hn::Set(d, 0xFu << shift)), hn::Set(d, 1u << shift));
  return hn::IfThenElse(borrowed, repaid, word);
}

// The fade at any level: the palette word lowered by the level, every borrow returned, and its
// three channels mapped back to 3-bit values x 32.
template <class D, class V>
HWY_INLINE V fadeLiteral(D d, V pixels, uint16_t fadeLevel) {
  V word = hn::And(hn::ShiftRight<4>(paletteSum(d, pixels)), hn::Set(d, 0x777u));
  word = hn::Sub(word, hn::Set(d, uint32_t{fadeLevel}));
  word = returnBorrow<8>(d, returnBorrow<4>(d, returnBorrow<0>(d, word)));
  return hn::Or3(hn::ShiftLeft<13>(hn::And(word, hn::Set(d, 0x700u))),
                 hn::ShiftLeft<9>(hn::And(word, hn::Set(d, 0x70u))),
                 hn::ShiftLeft<5>(hn::And(word, hn::Set(d, 0x7u))));
}

// The bytes a channelwise level takes from the blue, green and red bytes of a grid pixel.
constexpr uint32_t channelSteps(uint16_t channelwiseLevel) {
  uint32_t steps = 0;
  for (unsigned channel = 0; channel < 3; ++channel) {
    const uint32_t lowered = ((channelwiseLevel >> (4 * channel)) & 0xFu) * 32u;
    steps |= (lowered > 255 ? 255 : lowered) << (8 * channel);
  }
  return steps;
}

// When each of the level's three steps is at most 8, lowering the palette word comes to
// lowering each channel by its own step and holding it at 0 (all the levels the logos use).
constexpr bool isChannelwiseFadeLevel(uint16_t level) {
  return (level & 0xF) <= 8 && ((level >> 4) & 0xF) <= 8 && ((level >> 8) & 0xF) <= 8;
}

template <class V>
HWY_INLINE V orOf(V only) {
  return only;
}

template <class V, class... Rest>
HWY_INLINE V orOf(V first, Rest... rest) {
  return hn::Or(first, orOf(rest...));
}

// Vectors of drawn pixels faded at a channelwise level and stored one after the other from
// out on. One test of the grid serves them all; the vectors are kept as separate values rather
// than in an array, since some vector types have no size.
template <class D, class... V>
HWY_INLINE void fadeGroup(D d, uint32_t* out, uint32_t steps, V... drawn) {
  std::size_t at = 0;
  if (onGrid(d, orOf(drawn...))) {
    ((hn::StoreU(lowerGridPixels(d, drawn, steps), d, out + at), at += hn::Lanes(d)), ...);
    return;
  }
  ((hn::StoreU(drawn, d, out + at), at += hn::Lanes(d)), ...);
  fadeStoredChannelwise(out, at, steps);
}

// Faded pixels from the pixels drawn(d, i) gives, stored back at i. At a channelwise level
// eight vectors share one test of the grid.
template <class Drawn>
HWY_INLINE void fadeDrawn(uint32_t* pixels, std::size_t count, uint16_t fadeLevel,
                          const Drawn& drawn) {
  if (!isChannelwiseFadeLevel(fadeLevel)) {
    overPixels(count, [=](auto d, std::size_t i) HWY_ATTR {
      hn::StoreU(fadeLiteral(d, drawn(d, i), fadeLevel), d, pixels + i);
    });
    return;
  }
  const uint32_t steps = channelSteps(fadeLevel);
  const pixelTag d;
  const std::size_t lanes = hn::Lanes(d);
  const std::size_t groupsEnd = count - count % (8 * lanes);
  std::size_t i = 0;
  for (; i < groupsEnd; i += 8 * lanes) {
    auto at = [=](std::size_t vector) { return i + vector * lanes; };
    fadeGroup(d, pixels + i, steps, drawn(d, at(0)), drawn(d, at(1)), drawn(d, at(2)),
              drawn(d, at(3)), drawn(d, at(4)), drawn(d, at(5)), drawn(d, at(6)), drawn(d, at(7)));
  }
  overPixels(count - i, [=](auto part, std::size_t at) HWY_ATTR {
    hn::StoreU(fadeChannelwise(part, drawn(part, i + at), steps), part, pixels + i + at);
  });
}

// One group of sixteen pixels a vector of sixteen bytes, one pixel a byte: each plane's two
// bytes spread over the pixels (the high byte over the first eight), each pixel keeps the bit
// of its own place in them, and the planes' bits weigh 1, 2, 4 and 8.
template <unsigned planeCount>
HWY_INLINE void decodeGroupsOf(const uint8_t* planes, std::size_t planeBytes, std::size_t groups,
                               uint8_t zeroColour, uint8_t* out) {
  const hn::FixedTag<uint8_t, 16> d;
  alignas(16) static constexpr uint8_t kPixelBits[16] = {0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1,
                                                         0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1};
  alignas(16) static constexpr uint8_t kPlaneBytes[4][16] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
      {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3},
      {4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5},
      {6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7}};
  const auto pixelBits = hn::Load(d, kPixelBits);
  for (std::size_t group = 0; group < groups; ++group) {
    // The group's plane words; near the end of the planes they are copied first, so that the
    // load stays inside them.
    const std::size_t first = group * 2 * planeCount;
    alignas(16) uint8_t words[16] = {};
    if (planeBytes - first < sizeof words) std::memcpy(words, planes + first, 2 * planeCount);
    const auto loaded =
        planeBytes - first < sizeof words ? hn::Load(d, words) : hn::LoadU(d, planes + first);
    auto indices = hn::Zero(d);
    for (unsigned plane = 0; plane < planeCount; ++plane) {
      const auto spread = hn::TableLookupBytes(loaded, hn::Load(d, kPlaneBytes[plane]));
      const auto set = hn::Ne(hn::And(spread, pixelBits), hn::Zero(d));
      indices = hn::Or(indices, hn::IfThenElseZero(set, hn::Set(d, uint8_t(1u << plane))));
    }
    indices = hn::IfThenElse(hn::Eq(indices, hn::Zero(d)), hn::Set(d, zeroColour), indices);
    hn::StoreU(indices, d, out + group * hn::Lanes(d));
  }
}

// planeCount is 1 to 4.
HWY_FLATTEN void decodePlaneGroups(const uint8_t* planes, std::size_t planeBytes,
                                   unsigned planeCount, std::size_t groups, uint8_t zeroColour,
                                   uint8_t* out) {
  switch (planeCount) {
    case 1:
      return decodeGroupsOf<1>(planes, planeBytes, groups, zeroColour, out);
    case 2:
      return decodeGroupsOf<2>(planes, planeBytes, groups, zeroColour, out);
    case 3:
      return decodeGroupsOf<3>(planes, planeBytes, groups, zeroColour, out);
    default:
      return decodeGroupsOf<4>(planes, planeBytes, groups, zeroColour, out);
  }
}

HWY_FLATTEN void fillPixels(uint32_t* pixels, std::size_t count, uint32_t value) {
  overPixels(count,
             [=](auto d, std::size_t i) HWY_ATTR { hn::StoreU(hn::Set(d, value), d, pixels + i); });
}

// Sixteen indices to sixteen colours: each byte of the colours (as they lie in memory) is a table
// of sixteen bytes, looked up by the indices' low four bits, and the four looked-up bytes of
// each pixel are stored one after the other.
template <class D, class V>
HWY_INLINE void mapSixteen(D d, const uint8_t* indices, uint8_t* out, V byte0, V byte1, V byte2,
                           V byte3) {
  const V lookup = hn::And(hn::LoadU(d, indices), hn::Set(d, uint8_t{0xF}));
  hn::StoreInterleaved4(hn::TableLookupBytes(byte0, lookup), hn::TableLookupBytes(byte1, lookup),
                        hn::TableLookupBytes(byte2, lookup), hn::TableLookupBytes(byte3, lookup), d,
                        out);
}

// The last indices of a run go through copies, so that loads and stores stay inside the run.
HWY_FLATTEN void mapPixels(uint32_t* destination, const uint8_t* indices, std::size_t count,
                           const uint32_t* colours) {
  const hn::FixedTag<uint8_t, 16> d;
  constexpr std::size_t kPixels = 16;
  auto byte0 = hn::Zero(d), byte1 = hn::Zero(d), byte2 = hn::Zero(d), byte3 = hn::Zero(d);
  hn::LoadInterleaved4(d, reinterpret_cast<const uint8_t*>(colours), byte0, byte1, byte2, byte3);
  auto* out = reinterpret_cast<uint8_t*>(destination);
  std::size_t i = 0;
  for (; i + kPixels <= count; i += kPixels)
    mapSixteen(d, indices + i, out + 4 * i, byte0, byte1, byte2, byte3);
  if (i == count) return;
  alignas(16) uint8_t lastIndices[kPixels] = {};
  alignas(16) uint8_t lastPixels[4 * kPixels];
  std::memcpy(lastIndices, indices + i, count - i);
  mapSixteen(d, lastIndices, lastPixels, byte0, byte1, byte2, byte3);
  std::memcpy(out + 4 * i, lastPixels, 4 * (count - i));
}

HWY_INLINE void blitPixels(uint32_t* destination, const uint32_t* source, std::size_t count,
                           uint32_t firstKey, uint32_t secondKey) {
  // The pictures the frame is made of leave out one key, 255, which one comparison finds.
  if (firstKey == secondKey) {
    overPixels(count, [=](auto d, std::size_t i) HWY_ATTR {
      const auto from = hn::LoadU(d, source + i);
      const auto keyed = hn::Eq(from, hn::Set(d, firstKey));
      hn::StoreU(hn::IfThenElse(keyed, hn::LoadU(d, destination + i), from), d, destination + i);
    });
    return;
  }
  overPixels(count, [=](auto d, std::size_t i) HWY_ATTR {
    const auto drawn =
        keyedCopy(d, hn::LoadU(d, source + i), hn::LoadU(d, destination + i), firstKey, secondKey);
    hn::StoreU(drawn, d, destination + i);
  });
}

// The blit of source onto pixels all of fillValue, without reading them: a keyed source pixel
// gives fillValue. Where both keys are fillValue that is the source itself.
HWY_INLINE void blitOntoFillPixels(uint32_t* destination, const uint32_t* source, std::size_t count,
                                   uint32_t fillValue, uint32_t firstKey, uint32_t secondKey) {
  if (firstKey == fillValue && secondKey == fillValue) {
    overPixels(count, [=](auto d, std::size_t i)
                          HWY_ATTR { hn::StoreU(hn::LoadU(d, source + i), d, destination + i); });
    return;
  }
  overPixels(count, [=](auto d, std::size_t i) HWY_ATTR {
    const auto drawn =
        keyedCopy(d, hn::LoadU(d, source + i), hn::Set(d, fillValue), firstKey, secondKey);
    hn::StoreU(drawn, d, destination + i);
  });
}

HWY_INLINE void erasePixels(uint32_t* destination, const uint32_t* source, std::size_t count) {
  overPixels(count, [=](auto d, std::size_t i) HWY_ATTR {
    const auto from = hn::LoadU(d, source + i);
    const auto to = hn::LoadU(d, destination + i);
    const auto erased = hn::AndNot(hn::Eq(from, hn::Set(d, 255u)), hn::Eq(from, to));
    hn::StoreU(hn::IfThenZeroElse(erased, to), d, destination + i);
  });
}

HWY_FLATTEN void fadePixels(uint32_t* pixels, std::size_t count, uint16_t fadeLevel) {
  fadeDrawn(pixels, count, fadeLevel,
            [=](auto d, std::size_t i) HWY_ATTR { return hn::LoadU(d, pixels + i); });
}

HWY_INLINE void blitAndFadePixels(uint32_t* destination, const uint32_t* source, std::size_t count,
                                  uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel) {
  fadeDrawn(destination, count, fadeLevel, [=](auto d, std::size_t i) HWY_ATTR {
    return keyedCopy(d, hn::LoadU(d, source + i), hn::LoadU(d, destination + i), firstKey,
                     secondKey);
  });
}

// The blocks' rows one after the other; the callers have cut both blocks to the same size.
HWY_FLATTEN void blitBlockPixels(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from,
                                 uint32_t firstKey, uint32_t secondKey) {
  for (std::size_t y = 0; y < to.rows; ++y)
    blitPixels(to.first + y * to.stride, from.first + y * from.stride, to.columns, firstKey,
               secondKey);
}

HWY_FLATTEN void eraseBlockPixels(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from) {
  for (std::size_t y = 0; y < to.rows; ++y)
    erasePixels(to.first + y * to.stride, from.first + y * from.stride, to.columns);
}

// Each row of to: where from has that row, corner(row, its source row, from.columns) for the
// columns from covers; then rest(the row's first pixel past them, how many are left).
// from is no larger than to in either direction.
template <class Corner, class Rest>
HWY_INLINE void overRowsFromCorner(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from,
                                   const Corner& corner, const Rest& rest) {
  for (std::size_t y = 0; y < to.rows; ++y) {
    uint32_t* row = to.first + y * to.stride;
    const std::size_t drawn = y < from.rows ? from.columns : 0;
    if (drawn > 0) corner(row, from.first + y * from.stride, drawn);
    rest(row + drawn, to.columns - drawn);
  }
}

HWY_FLATTEN void fillAndBlitBlockPixels(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from,
                                        uint32_t fillValue, uint32_t firstKey, uint32_t secondKey) {
  overRowsFromCorner(
      to, from,
      [=](uint32_t* row, const uint32_t* source, std::size_t count)
          HWY_ATTR { blitOntoFillPixels(row, source, count, fillValue, firstKey, secondKey); },
      [=](uint32_t* row, std::size_t count) HWY_ATTR { fillPixels(row, count, fillValue); });
}

HWY_FLATTEN void blitAndFadeBlockPixels(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from,
                                        uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel) {
  overRowsFromCorner(
      to, from,
      [=](uint32_t* row, const uint32_t* source, std::size_t count)
          HWY_ATTR { blitAndFadePixels(row, source, count, firstKey, secondKey, fadeLevel); },
      [=](uint32_t* row, std::size_t count) HWY_ATTR { fadePixels(row, count, fadeLevel); });
}

// A run of pixels copied in whole vectors, the last of which may overlap the one before: it
// stores the same source pixels again. Runs shorter than a vector go in vectors of one lane.
HWY_INLINE void copyPixels(uint32_t* to, const uint32_t* from, std::size_t count) {
  const pixelTag d;
  const std::size_t lanes = hn::Lanes(d);
  if (count < lanes) {
    const onePixelTag one;
    for (std::size_t i = 0; i < count; ++i) hn::StoreU(hn::LoadU(one, from + i), one, to + i);
    return;
  }
  std::size_t i = 0;
  for (; i + 4 * lanes <= count; i += 4 * lanes) {
    const auto first = hn::LoadU(d, from + i), second = hn::LoadU(d, from + i + lanes),
               third = hn::LoadU(d, from + i + 2 * lanes),
               fourth = hn::LoadU(d, from + i + 3 * lanes);
    hn::StoreU(first, d, to + i);
    hn::StoreU(second, d, to + i + lanes);
    hn::StoreU(third, d, to + i + 2 * lanes);
    hn::StoreU(fourth, d, to + i + 3 * lanes);
  }
  for (; i + lanes < count; i += lanes) hn::StoreU(hn::LoadU(d, from + i), d, to + i);
  if (i < count) hn::StoreU(hn::LoadU(d, from + count - lanes), d, to + count - lanes);
}

// The runs of a listed source row that lie in the columns from left to left + columns, copied
// from source into row, whose first pixels are those of column left.
HWY_INLINE void copyRunsOfRow(uint32_t* row, const uint32_t* source, runTable runs, rowRuns listed,
                              std::size_t left, std::size_t columns) {
  const std::size_t right = left + columns;
  for (const pixelRun& run : runs.runs.subspan(listed.first, listed.count)) {
    const std::size_t first = std::max<std::size_t>(run.first, left);
    const std::size_t end = std::min<std::size_t>(std::size_t{run.first} + run.count, right);
    if (first < end) copyPixels(row + first - left, source + first - left, end - first);
  }
}

HWY_FLATTEN void blitRunsBlockPixels(pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from,
                                     runTable runs, std::size_t top, std::size_t left,
                                     uint32_t firstKey, uint32_t secondKey) {
  // Where a vector holds sixteen pixels (AVX-512), comparing a row keeps pace with the memory
  // and is no slower than copying its runs (measured on the frame's blits): every row is
  // compared there.
  const bool compareEveryRow = hn::Lanes(pixelTag()) >= 16;
  for (std::size_t y = 0; y < to.rows; ++y) {
    uint32_t* row = to.first + y * to.stride;
    const uint32_t* source = from.first + y * from.stride;
    const rowRuns listed = runs.rows[top + y];
    if (compareEveryRow || listed.count == kMixedRow)
      blitPixels(row, source, to.columns, firstKey, secondKey);
    else
      copyRunsOfRow(row, source, runs, listed, left, to.columns);
  }
}

// A listed row has its runs copied and then the whole row faded in place, in whole vectors
// while it is still in the cache; a mixed row is drawn and faded in one as blitAndFadeBlock
// does it.
HWY_FLATTEN void blitAndFadeRunsBlockPixels(pixelBlock<uint32_t> to,
                                            pixelBlock<const uint32_t> from, runTable runs,
                                            uint32_t firstKey, uint32_t secondKey,
                                            uint16_t fadeLevel) {
  for (std::size_t y = 0; y < to.rows; ++y) {
    uint32_t* row = to.first + y * to.stride;
    const uint32_t* source = from.first + y * from.stride;
    const std::size_t drawn = y < from.rows ? from.columns : 0;
    const rowRuns listed = drawn > 0 ? runs.rows[y] : rowRuns{};
    if (listed.count == kMixedRow) {
      blitAndFadePixels(row, source, drawn, firstKey, secondKey, fadeLevel);
      fadePixels(row + drawn, to.columns - drawn, fadeLevel);
    } else {
      copyRunsOfRow(row, source, runs, listed, 0, drawn);
      fadePixels(row, to.columns, fadeLevel);
    }
  }
}

// A PNG row's bytes of a vector of pixels from pixel first on: a pixel's four bytes as they lie
// in memory go into four vectors, of which the red, green and blue ones are stored interleaved;
// the pixels whose four bytes all equal a key's clear their alpha byte.
template <class D>
HWY_INLINE bool splitColourLanes(D d, const uint8_t* pixelBytes,
                                 const std::array<uint8_t, 4>* keyBytes, std::size_t keyCount,
                                 uint8_t* rgb, uint8_t* alpha, std::size_t first) {
  hn::Vec<D> byte0, byte1, byte2, byte3;
  hn::LoadInterleaved4(d, pixelBytes, byte0, byte1, byte2, byte3);
  // 0x00RRGGBB lies in memory as B, G, R, 0 on a little-endian processor, else as 0, R, G, B.
  constexpr bool kLittle = std::endian::native == std::endian::little;
  hn::StoreInterleaved3(kLittle ? byte2 : byte1, kLittle ? byte1 : byte2, kLittle ? byte0 : byte3,
                        d, rgb);
  if (keyCount == 0) return false;
  auto keyed = hn::FirstN(d, 0);
  for (std::size_t key = 0; key < keyCount; ++key) {
    const uint8_t* bytes = keyBytes[key].data();
    keyed = hn::Or(
        keyed,
        hn::And(hn::And(hn::Eq(byte0, hn::Set(d, bytes[0])), hn::Eq(byte1, hn::Set(d, bytes[1]))),
                hn::And(hn::Eq(byte2, hn::Set(d, bytes[2])), hn::Eq(byte3, hn::Set(d, bytes[3])))));
  }
  if (hn::AllFalse(d, keyed)) return false;
  // Without keys the alpha bytes may be none at all: only here is their place taken.
  uint8_t* alphaBytes = alpha + first;
  hn::StoreU(hn::IfThenZeroElse(keyed, hn::LoadU(d, alphaBytes)), d, alphaBytes);
  return true;
}

HWY_FLATTEN bool splitPixelColours(const uint32_t* pixels, std::size_t count,
                                   const std::array<uint8_t, 4>* keyBytes, std::size_t keyCount,
                                   uint8_t* rgb, uint8_t* alpha) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
  const hn::ScalableTag<uint8_t> d;
  const hn::CappedTag<uint8_t, 1> one;
  const std::size_t lanes = hn::Lanes(d);
  bool anyKey = false;
  std::size_t i = 0;
  for (; i + lanes <= count; i += lanes)
    anyKey |= splitColourLanes(d, bytes + 4 * i, keyBytes, keyCount, rgb + 3 * i, alpha, i);
  for (; i < count; ++i)
    anyKey |= splitColourLanes(one, bytes + 4 * i, keyBytes, keyCount, rgb + 3 * i, alpha, i);
  return anyKey;
}

// The instruction set the dispatch has chosen, as Highway's bit for it.
int64_t chosenTarget() {
  return HWY_TARGET;
}

}  // namespace HWY_NAMESPACE
}  // namespace Sablewind
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace Sablewind {

HWY_EXPORT(decodePlaneGroups);
HWY_EXPORT(fillPixels);
HWY_EXPORT(mapPixels);
HWY_EXPORT(fadePixels);
HWY_EXPORT(blitBlockPixels);
HWY_EXPORT(eraseBlockPixels);
HWY_EXPORT(fillAndBlitBlockPixels);
HWY_EXPORT(blitAndFadeBlockPixels);
HWY_EXPORT(blitRunsBlockPixels);
HWY_EXPORT(blitAndFadeRunsBlockPixels);
HWY_EXPORT(splitPixelColours);
HWY_EXPORT(chosenTarget);

namespace {

constexpr unsigned kMaxPlanes = 4;
constexpr unsigned kGroupPixels = 16;
std::size_t shorter(std::span<uint32_t> destination, std::size_t otherSize) {
  return std::min(destination.size(), otherSize);
}

// Both blocks cut to the rows and columns they both have.
void cutToCommon(pixelBlock<uint32_t>& destination, pixelBlock<const uint32_t>& source) {
  destination.rows = source.rows = std::min(destination.rows, source.rows);
  destination.columns = source.columns = std::min(destination.columns, source.columns);
}

// The source cut to the rows and columns of the destination.
void cutToFit(pixelBlock<const uint32_t>& source, const pixelBlock<uint32_t>& destination) {
  source.rows = std::min(source.rows, destination.rows);
  source.columns = std::min(source.columns, destination.columns);
}

}  // namespace

void decodeGroups(std::span<const uint8_t> planes, unsigned planeCount, uint8_t zeroColour,
                  std::span<uint8_t> out) {
  if (planeCount < 1 || planeCount > kMaxPlanes) return;
  const std::size_t groups = std::min(planes.size() / (2 * planeCount), out.size() / kGroupPixels);
  HWY_DYNAMIC_DISPATCH(decodePlaneGroups)
  (planes.data(), planes.size(), planeCount, groups, zeroColour, out.data());
}

bool splitColours(std::span<const uint32_t> pixels, std::span<const uint32_t> keys,
                  std::span<uint8_t> rgb, std::span<uint8_t> alpha) {
  std::size_t count = std::min(pixels.size(), rgb.size() / 3);
  if (!keys.empty()) count = std::min(count, alpha.size());
  // Each key as its bytes lie in memory, as the kernel compares the pixels' bytes.
  std::vector<std::array<uint8_t, 4>> keyBytes(keys.size());
  for (std::size_t key = 0; key < keys.size(); ++key)
    std::memcpy(keyBytes[key].data(), &keys[key], 4);
  return HWY_DYNAMIC_DISPATCH(splitPixelColours)(pixels.data(), count, keyBytes.data(),
                                                 keyBytes.size(), rgb.data(), alpha.data());
}

void joinColours(std::span<const uint8_t> rgb, std::span<const uint8_t> alpha,
                 std::span<uint8_t> rgba) {
  const std::size_t count = std::min({rgb.size() / 3, alpha.size(), rgba.size() / 4});
  for (std::size_t i = 0; i < count; ++i) {
    rgba[4 * i] = rgb[3 * i];
    rgba[4 * i + 1] = rgb[3 * i + 1];
    rgba[4 * i + 2] = rgb[3 * i + 2];
    rgba[4 * i + 3] = alpha[i];
  }
}

void fillRun(std::span<uint32_t> pixels, uint32_t value) {
  HWY_DYNAMIC_DISPATCH(fillPixels)(pixels.data(), pixels.size(), value);
}

void mapIndices(std::span<uint32_t> destination, std::span<const uint8_t> indices,
                const std::array<uint32_t, 16>& colours) {
  HWY_DYNAMIC_DISPATCH(mapPixels)
  (destination.data(), indices.data(), shorter(destination, indices.size()), colours.data());
}

void fadeRun(std::span<uint32_t> pixels, uint16_t fadeLevel) {
  HWY_DYNAMIC_DISPATCH(fadePixels)(pixels.data(), pixels.size(), fadeLevel);
}

void blitBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
               uint32_t firstKey, uint32_t secondKey) {
  cutToCommon(destination, source);
  HWY_DYNAMIC_DISPATCH(blitBlockPixels)(destination, source, firstKey, secondKey);
}

void eraseBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source) {
  cutToCommon(destination, source);
  HWY_DYNAMIC_DISPATCH(eraseBlockPixels)(destination, source);
}

void fillAndBlitBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                      uint32_t fillValue, uint32_t firstKey, uint32_t secondKey) {
  cutToFit(source, destination);
  HWY_DYNAMIC_DISPATCH(fillAndBlitBlockPixels)(destination, source, fillValue, firstKey, secondKey);
}

void blitAndFadeBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                      uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel) {
  cutToFit(source, destination);
  HWY_DYNAMIC_DISPATCH(blitAndFadeBlockPixels)(destination, source, firstKey, secondKey, fadeLevel);
}

void blitRunsBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                   runTable runs, std::size_t top, std::size_t left, uint32_t firstKey,
                   uint32_t secondKey) {
  cutToCommon(destination, source);
  HWY_DYNAMIC_DISPATCH(blitRunsBlockPixels)
  (destination, source, runs, top, left, firstKey, secondKey);
}

void blitAndFadeRunsBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                          runTable runs, uint32_t firstKey, uint32_t secondKey,
                          uint16_t fadeLevel) {
  cutToFit(source, destination);
  HWY_DYNAMIC_DISPATCH(blitAndFadeRunsBlockPixels)
  (destination, source, runs, firstKey, secondKey, fadeLevel);
}

int64_t kernelTargetInUse() {
  return HWY_DYNAMIC_DISPATCH(chosenTarget)();
}

}  // namespace Sablewind

#endif  // HWY_ONCE
