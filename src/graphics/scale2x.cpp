// Scale2x over Highway's vectors, compiled for every instruction set of the processor family
// like the pixel kernels: one template for 1-, 2- and 4-byte pixels, whole vectors of columns
// and single-lane vectors for the edge columns and the columns left over.

#include "graphics/scale2x.h"

#include <cstdint>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "graphics/scale2x.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Sablewind {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// One source row and the output rows it makes: upper takes its corners from above, lower (where
// there is one, hasLower) from below.
template <typename pixel, bool hasLower>
struct rowPair {
  pixel* upper;
  pixel* lower;
  const pixel* above;
  const pixel* centre;
  const pixel* below;
};

// Whether d is the emulated target's full 128-bit vector. That target tests a mask lane by lane
// and stores two vectors interleaved lane by lane; such a vector is tested as two 64-bit words
// instead, and its lanes are interleaved in two vectors stored whole.
template <class D>
constexpr bool isFullEmulatedVector() {
  return HWY_TARGET == HWY_EMU128 && sizeof(hn::TFromD<D>) * hn::MaxLanes(D()) == 16;
}

// The lanes of a and b in turn (a0 b0 a1 b1 ...) from out on.
template <class D, class V>
HWY_INLINE void storeInTurn(D d, V a, V b, hn::TFromD<D>* out) {
  if constexpr (isFullEmulatedVector<D>()) {
    hn::StoreU(hn::InterleaveLower(d, a, b), d, out);
    hn::StoreU(hn::InterleaveUpper(d, a, b), d, out + hn::Lanes(d));
  } else {
    hn::StoreInterleaved2(a, b, d, out);
  }
}

// The lanes of v each twice (v0 v0 v1 v1 ...) from out on. Highway doubles them with unpacks,
// which on the SSE targets (no three-operand forms) each need a copy of v first; a shuffle of
// v's own 32-bit lanes writes its result elsewhere, one instruction for each half.
template <class D, class V>
HWY_INLINE void storeDoubled(D d, V v, hn::TFromD<D>* out) {
#if HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
  if constexpr (sizeof(hn::TFromD<D>) == 4 && hn::MaxLanes(D()) == 4) {
    hn::StoreU(V{_mm_shuffle_epi32(v.raw, 0x50)}, d, out);
    hn::StoreU(V{_mm_shuffle_epi32(v.raw, 0xFA)}, d, out + 4);
    return;
  }
#endif
  storeInTurn(d, v, v, out);
}

// Whether d's corners are chosen as bits: middle with the bits in which near differs flipped
// where a corner takes near. Where masks are vectors and a selection is several instructions
// (the emulated target; the SSE targets, whose two-operand forms add copies), that is two
// instructions a corner once the flips of the row are known.
template <class D>
constexpr bool selectsAsBits() {
  return sizeof(hn::TFromD<D>) * hn::MaxLanes(D()) == 16 &&
         (HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3);
}

// The two output pixels of each column of one output row, from near, the vertical neighbour on
// its side: an output pixel takes near where changed and its side's equality (nearLeft,
// nearRight) are set.
template <class D, class V, class M>
HWY_INLINE void storeCorners(D d, hn::TFromD<D>* out, V near, V middle, M changed, M nearLeft,
                             M nearRight) {
  if constexpr (selectsAsBits<D>()) {
    const V flips = hn::And(hn::Xor(near, middle), hn::VecFromMask(d, changed));
    storeInTurn(d, hn::Xor(middle, hn::And(flips, hn::VecFromMask(d, nearLeft))),
                hn::Xor(middle, hn::And(flips, hn::VecFromMask(d, nearRight))), out);
  } else {
    storeInTurn(d, hn::IfThenElse(hn::And(changed, nearLeft), near, middle),
                hn::IfThenElse(hn::And(changed, nearRight), near, middle), out);
  }
}

// Whether no lane of a mask is set. The emulated target reads the mask of a full vector as
// two 64-bit words.
template <class D, class M>
HWY_INLINE bool noneSet(D d, M mask) {
  if constexpr (isFullEmulatedVector<D>()) {
    const auto words = hn::BitCast(hn::Repartition<uint64_t, D>(), hn::VecFromMask(d, mask));
    return (hn::GetLane(words) | hn::ExtractLane(words, 1)) == 0;
  } else {
    return hn::AllFalse(d, mask);
  }
}

// Whether a and b hold the same pixels: no bit in which they differ. WebAssembly's test of
// every lane is several instructions where the engines run it, its test of any bit one.
template <class D, class V>
HWY_INLINE bool sameVectors(D d, V a, V b) {
#if HWY_TARGET == HWY_WASM
  if constexpr (sizeof(hn::TFromD<D>) * hn::MaxLanes(D()) == 16)
    return !wasm_v128_any_true(wasm_v128_xor(a.raw, b.raw));
#endif
  return hn::AllTrue(d, hn::Eq(a, b));
}

// The 64-bit word from byte offset on.
template <typename pixel>
HWY_INLINE uint64_t wordAt(const pixel* from, std::size_t offset) {
  uint64_t word;
  hwy::CopyBytes<8>(reinterpret_cast<const uint8_t*>(from) + offset, &word);
  return word;
}

// Whether the 16 bytes from a and from b are the same, read as two 64-bit words each straight
// from the row and compared a pair at a time: where the first pair differs, that decides on
// its own.
template <typename pixel>
HWY_INLINE bool sameWords(const pixel* a, const pixel* b) {
  return wordAt(a, 0) == wordAt(b, 0) && wordAt(a, 8) == wordAt(b, 8);
}

// With B above, H below, D left and F right: no edges meet where B == H or D == F. Most
// vectors lie inside a horizontal run (D == F in every lane); their blocks are the pixel itself,
// the one cheap test first. (Testing B == H there as well saves little: where a vector leaves a
// run, edges mostly do meet, and the full test below catches the rest.) Where edges meet, a
// corner takes its vertical neighbour where its side neighbour equals it. Take across = (B == F
// or D == H) and along = (D == B or H == F). Where B == H or D == F the two name the same
// equalities and agree; where they differ, B != H and D != F follow. And where edges meet and
// D == B, along holds and across does not (B == F would be D == F, D == H would be B == H), and
// so for the other corners. A corner thus takes its neighbour exactly where across and along
// differ and its own equality holds: one mask for all four, and one test for the other common
// case (straight edges) that keeps the blocks plain. Whether corners were stored is returned.
template <class D, typename pixel, bool hasLower, class V>
HWY_INLINE bool storeMeetingEdges(D d, pixel* upper, pixel* lower, std::size_t x, V up, V down,
                                  V left, V middle, V right) {
  const auto upLeft = hn::Eq(left, up);
  const auto upRight = hn::Eq(right, up);
  const auto downLeft = hn::Eq(left, down);
  const auto downRight = hn::Eq(right, down);
  const auto changed = hn::Xor(hn::Or(upRight, downLeft), hn::Or(upLeft, downRight));
  if (HWY_LIKELY(noneSet(d, changed))) return false;
  storeCorners(d, upper + 2 * x, up, middle, changed, upLeft, upRight);
  if constexpr (hasLower)
    storeCorners(d, lower + 2 * x, down, middle, changed, downLeft, downRight);
  return true;
}

template <class D, typename pixel, bool hasLower, class V>
HWY_INLINE void storeBlocks(D d, const rowPair<pixel, hasLower>& rows, std::size_t x, V middle) {
  storeDoubled(d, middle, rows.upper + 2 * x);
  if constexpr (hasLower) storeDoubled(d, middle, rows.lower + 2 * x);
}

template <class D, typename pixel, bool hasLower, class V>
HWY_INLINE void scaleColumns(D d, const rowPair<pixel, hasLower>& rows, std::size_t x, V up, V down,
                             V left, V middle, V right) {
  if (HWY_UNLIKELY(!sameVectors(d, left, right)) &&
      storeMeetingEdges<D, pixel, hasLower>(d, rows.upper, rows.lower, x, up, down, left, middle,
                                            right))
    return;
  storeBlocks(d, rows, x, middle);
}

template <class D, typename pixel, bool hasLower, class V>
HWY_INLINE void scaleBoth(D d, const rowPair<pixel, hasLower>& rows, std::size_t x, V left,
                          V middle, V right) {
  scaleColumns(d, rows, x, hn::LoadU(d, rows.above + x), hn::LoadU(d, rows.below + x), left, middle,
               right);
}

// A vector that fails the run test (see scaleEmulated and rowRun). The emulated target tests
// the vertical neighbours first; on the SSE targets that test costs more than it saves.
template <class D, typename pixel, bool hasLower>
HWY_INLINE void scaleOffRun(D d, const rowPair<pixel, hasLower>& rows, std::size_t x) {
  const pixel* centre = rows.centre + x;
  if ((!isFullEmulatedVector<D>() || !sameWords(rows.above + x, rows.below + x)) &&
      storeMeetingEdges<D, pixel, hasLower>(
          d, rows.upper, rows.lower, x, hn::LoadU(d, rows.above + x), hn::LoadU(d, rows.below + x),
          hn::LoadU(d, centre - 1), hn::LoadU(d, centre), hn::LoadU(d, centre + 1)))
    return;
  storeBlocks(d, rows, x, hn::LoadU(d, centre));
}

// The emulated target's vectors are arrays, loaded and stored through the few memory ports of
// the processor's scalar code, which bound its vectors inside runs. Its run test reads the
// side neighbours as words straight from the row (the compiler would move vectors to general
// registers half by half), which also decides sooner, and the other pixels are loaded only
// where the test fails (scaleOffRun). There the vertical neighbours are tested the same way
// first: where B == H in every lane (mostly an upright edge), no edges meet either.
template <class D, typename pixel, bool hasLower>
HWY_INLINE void scaleEmulated(D d, const rowPair<pixel, hasLower>& rows, std::size_t x) {
  const pixel* centre = rows.centre + x;
  if (HWY_UNLIKELY(!sameWords(centre - 1, centre + 1)))
    scaleOffRun(d, rows, x);
  else
    storeBlocks(d, rows, x, hn::LoadU(d, centre));
}

// Whether a walk along a row of d's vectors knows the run it is in (see rowRun): vectors of
// four 4-byte pixels on the emulated target and the SSE targets, where a vector inside a run
// then costs two word loads and its stores. (NEON and WebAssembly, which have no timing here
// against a doubling of their own, keep the vector test.)
template <class D>
constexpr bool followsRuns() {
  return sizeof(hn::TFromD<D>) == 4 && hn::MaxLanes(D()) == 4 &&
         (HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3);
}

// Where a vector at x lies inside a run (D == F in every lane), pixel x + i - 1 equals pixel
// x + i + 1 for every lane i: from x - 1 to x + 4 the row alternates between P (pixel x - 1)
// and Q (pixel x). The vector's pixels are Q P Q P, and its four output vectors, two on each
// output row, are all Q Q P P. The next vector starts on the same pair. So a walk along the
// row keeps the word of pixels P Q (pair) and that output (blocks); a vector's run test reads
// the words at x + 1 and x + 3, and where both equal the pair, the blocks are stored as they
// are. Where the test fails, the word at x + 3 is the next vector's pair. The blocks are a
// compiler vector, which the compiler keeps in a register along the walk; the emulated
// target's own vector is an array, which it keeps in memory, one load more a vector.
using pixelVector = uint32_t __attribute__((vector_size(16)));

struct rowRun {
  uint64_t pair;
  pixelVector blocks;
};

// The run of pair, from its pixels each twice (P P Q Q).
template <class D>
HWY_INLINE rowRun runOf(D d, uint64_t pair, hn::Vec<D> pairTwice) {
  const auto blocks = hn::Reverse(d, pairTwice);
  rowRun run{pair, {}};
  hwy::CopyBytes<16>(&blocks, &run.blocks);
  return run;
}

template <class D, typename pixel, bool hasLower>
HWY_INLINE void scaleAlongRun(D d, const rowPair<pixel, hasLower>& rows, std::size_t x,
                              rowRun* runs) {
  rowRun& run = *runs;
  const pixel* right = rows.centre + x + 1;
  const uint64_t after = wordAt(right, 8);
  if (HWY_LIKELY(wordAt(right, 0) == run.pair && after == run.pair)) {
    const std::size_t lanes = hn::Lanes(d);
    hwy::CopyBytes<16>(&run.blocks, rows.upper + 2 * x);
    hwy::CopyBytes<16>(&run.blocks, rows.upper + 2 * x + lanes);
    if constexpr (hasLower) {
      hwy::CopyBytes<16>(&run.blocks, rows.lower + 2 * x);
      hwy::CopyBytes<16>(&run.blocks, rows.lower + 2 * x + lanes);
    }
    return;
  }
  const auto rightPixels = hn::LoadU(d, right);
  run = runOf(d, after, hn::InterleaveUpper(d, rightPixels, rightPixels));
  scaleOffRun(d, rows, x);
}

// The columns from x on that d holds; every one of them has both side neighbours.
template <class D, typename pixel, bool hasLower>
HWY_INLINE void scaleInner(D d, const rowPair<pixel, hasLower>& rows, std::size_t x) {
  if constexpr (isFullEmulatedVector<D>()) {
    scaleEmulated(d, rows, x);
  } else {
    scaleBoth(d, rows, x, hn::LoadU(d, rows.centre + x - 1), hn::LoadU(d, rows.centre + x),
              hn::LoadU(d, rows.centre + x + 1));
  }
}

// The runs of a walk along the rows from x on.
template <class D, typename pixel, bool hasLower>
HWY_INLINE void firstRuns(D d, const rowPair<pixel, hasLower>& rows, std::size_t x, rowRun* runs) {
  const auto pixels = hn::LoadU(d, rows.centre + x - 1);
  runs[0] = runOf(d, wordAt(rows.centre + x - 1, 0), hn::InterleaveLower(d, pixels, pixels));
}

// Two neighbouring source rows at once: each is the vertical neighbour of the other, so every
// source row is read once for both (where a walk follows its runs, or on the emulated target,
// the vertical neighbours are read only where the run test fails, and each row goes on its
// own).
template <typename pixel>
struct rowQuad {
  rowPair<pixel, true> first;
  rowPair<pixel, true> second;
};

template <class D, typename pixel>
HWY_INLINE void scaleInner(D d, const rowQuad<pixel>& rows, std::size_t x) {
  if constexpr (isFullEmulatedVector<D>()) {
    scaleInner(d, rows.first, x);
    scaleInner(d, rows.second, x);
    return;
  }
  const auto top = hn::LoadU(d, rows.first.above + x);
  const auto firstMiddle = hn::LoadU(d, rows.first.centre + x);
  const auto secondMiddle = hn::LoadU(d, rows.second.centre + x);
  const auto bottom = hn::LoadU(d, rows.second.below + x);
  scaleColumns(d, rows.first, x, top, secondMiddle, hn::LoadU(d, rows.first.centre + x - 1),
               firstMiddle, hn::LoadU(d, rows.first.centre + x + 1));
  scaleColumns(d, rows.second, x, firstMiddle, bottom, hn::LoadU(d, rows.second.centre + x - 1),
               secondMiddle, hn::LoadU(d, rows.second.centre + x + 1));
}

// Column x alone. At the picture's side edges the neighbour that would lie outside is taken
// to be the pixel itself.
template <typename pixel, bool hasLower>
HWY_INLINE void scaleEdge(const rowPair<pixel, hasLower>& rows, std::size_t x, std::size_t width) {
  const hn::CappedTag<pixel, 1> one;
  const auto middle = hn::LoadU(one, rows.centre + x);
  const auto left = x > 0 ? hn::LoadU(one, rows.centre + x - 1) : middle;
  const auto right = x + 1 < width ? hn::LoadU(one, rows.centre + x + 1) : middle;
  scaleBoth(one, rows, x, left, middle, right);
}

template <typename pixel>
HWY_INLINE void scaleEdge(const rowQuad<pixel>& rows, std::size_t x, std::size_t width) {
  scaleEdge(rows.first, x, width);
  scaleEdge(rows.second, x, width);
}

template <class D, typename pixel>
HWY_INLINE void firstRuns(D d, const rowQuad<pixel>& rows, std::size_t x, rowRun* runs) {
  firstRuns(d, rows.first, x, runs);
  firstRuns(d, rows.second, x, runs + 1);
}

template <class D, typename pixel>
HWY_INLINE void scaleAlongRun(D d, const rowQuad<pixel>& rows, std::size_t x, rowRun* runs) {
  scaleAlongRun(d, rows.first, x, runs);
  scaleAlongRun(d, rows.second, x, runs + 1);
}

// The vectors from x on before last, knowing their runs. The first runs are read from
// pixels x - 1 to x + 2, which lie within the row where a vector is left to do.
template <class D, class rows>
HWY_INLINE void walkAlongRuns(D d, const rows& walked, std::size_t x, std::size_t last) {
  if (x >= last) return;
  const std::size_t lanes = hn::Lanes(d);
  rowRun runs[2];
  firstRuns(d, walked, x, runs);
  // Two vectors a pass: the loop's own branch is then taken half as often.
  for (; x + lanes < last; x += 2 * lanes) {
    scaleAlongRun(d, walked, x, runs);
    scaleAlongRun(d, walked, x + lanes, runs);
  }
  if (x < last) scaleAlongRun(d, walked, x, runs);
}

template <typename pixel, bool hasLower>
pixel* firstOutput(const rowPair<pixel, hasLower>& rows) {
  return rows.upper;
}
template <typename pixel>
pixel* firstOutput(const rowQuad<pixel>& rows) {
  return rows.first.upper;
}

// How many columns before x the vectors should start so that the output rows' stores fall on
// whole vectors (the rows of a surface start on one).
template <class D, typename pixel>
HWY_INLINE std::size_t columnsPastAlignment(D d, const pixel* out, std::size_t x) {
  const std::size_t vectorBytes = hn::Lanes(d) * sizeof(pixel);
  return reinterpret_cast<std::uintptr_t>(out + 2 * x) % vectorBytes / (2 * sizeof(pixel));
}

// A row is done in three pieces: its leftmost column, everything between, and its rightmost
// column. The middle goes a vector at a time; vectors may overlap, because each output column
// is computed from the source only: one vector starting at column 1, then vectors whose stores
// fall on alignment, then one that ends exactly at the last middle column. A row whose middle is
// narrower than a vector goes column by column.
template <typename pixel, class rows>
HWY_INLINE void scaleRows(const rows& walked, std::size_t width) {
  if (width == 0) return;
  scaleEdge(walked, 0, width);
  if (width == 1) return;
  using D = hn::ScalableTag<pixel>;
  const D d;
  const std::size_t lanes = hn::Lanes(d);
  if (width - 2 >= lanes) {
    const std::size_t last = width - 1 - lanes;
    scaleInner(d, walked, 1);
    std::size_t x = 1 + lanes;
    x -= columnsPastAlignment(d, firstOutput(walked), x);
    if constexpr (followsRuns<D>()) {
      walkAlongRuns(d, walked, x, last);
    } else {
      for (; x < last; x += lanes) scaleInner(d, walked, x);
    }
    scaleInner(d, walked, last);
  } else {
    for (std::size_t x = 1; x + 1 < width; ++x) scaleInner(hn::CappedTag<pixel, 1>(), walked, x);
  }
  scaleEdge(walked, width - 1, width);
}

template <typename pixel>
void scaleRowOf(pixel* out, const pixel* near, const pixel* centre, const pixel* far,
                std::size_t width) {
  scaleRows<pixel>(rowPair<pixel, false>{out, nullptr, near, centre, far}, width);
}

template <typename pixel>
void scaleRowPairOf(pixel* upperOut, pixel* lowerOut, const pixel* above, const pixel* centre,
                    const pixel* below, std::size_t width) {
  scaleRows<pixel>(rowPair<pixel, true>{upperOut, lowerOut, above, centre, below}, width);
}

// The four output rows of two neighbouring source rows, first and second (the one below it).
template <typename pixel>
void scaleTwoRowsOf(pixel* const* out, const pixel* above, const pixel* first, const pixel* second,
                    const pixel* below, std::size_t width) {
  scaleRows<pixel>(rowQuad<pixel>{{out[0], out[1], above, first, second},
                                  {out[2], out[3], first, second, below}},
                   width);
}

void scaleRow8(uint8_t* out, const uint8_t* near, const uint8_t* centre, const uint8_t* far,
               std::size_t width) {
  scaleRowOf(out, near, centre, far, width);
}
void scaleRow16(uint16_t* out, const uint16_t* near, const uint16_t* centre, const uint16_t* far,
                std::size_t width) {
  scaleRowOf(out, near, centre, far, width);
}
void scaleRow32(uint32_t* out, const uint32_t* near, const uint32_t* centre, const uint32_t* far,
                std::size_t width) {
  scaleRowOf(out, near, centre, far, width);
}
void scaleRowPair8(uint8_t* upperOut, uint8_t* lowerOut, const uint8_t* above,
                   const uint8_t* centre, const uint8_t* below, std::size_t width) {
  scaleRowPairOf(upperOut, lowerOut, above, centre, below, width);
}
void scaleRowPair16(uint16_t* upperOut, uint16_t* lowerOut, const uint16_t* above,
                    const uint16_t* centre, const uint16_t* below, std::size_t width) {
  scaleRowPairOf(upperOut, lowerOut, above, centre, below, width);
}
void scaleRowPair32(uint32_t* upperOut, uint32_t* lowerOut, const uint32_t* above,
                    const uint32_t* centre, const uint32_t* below, std::size_t width) {
  scaleRowPairOf(upperOut, lowerOut, above, centre, below, width);
}
void scaleTwoRows8(uint8_t* const* out, const uint8_t* above, const uint8_t* first,
                   const uint8_t* second, const uint8_t* below, std::size_t width) {
  scaleTwoRowsOf(out, above, first, second, below, width);
}
void scaleTwoRows16(uint16_t* const* out, const uint16_t* above, const uint16_t* first,
                    const uint16_t* second, const uint16_t* below, std::size_t width) {
  scaleTwoRowsOf(out, above, first, second, below, width);
}
void scaleTwoRows32(uint32_t* const* out, const uint32_t* above, const uint32_t* first,
                    const uint32_t* second, const uint32_t* below, std::size_t width) {
  scaleTwoRowsOf(out, above, first, second, below, width);
}

}  // namespace HWY_NAMESPACE
}  // namespace Sablewind
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace Sablewind {

HWY_EXPORT(scaleRow8);
HWY_EXPORT(scaleRow16);
HWY_EXPORT(scaleRow32);
HWY_EXPORT(scaleRowPair8);
HWY_EXPORT(scaleRowPair16);
HWY_EXPORT(scaleRowPair32);
HWY_EXPORT(scaleTwoRows8);
HWY_EXPORT(scaleTwoRows16);
HWY_EXPORT(scaleTwoRows32);

namespace {

template <typename pixel>
void dispatchRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                     const void* below, unsigned width) {
  auto* upper = static_cast<pixel*>(upperOut);
  auto* lower = static_cast<pixel*>(lowerOut);
  const auto* up = static_cast<const pixel*>(above);
  const auto* middle = static_cast<const pixel*>(centre);
  const auto* down = static_cast<const pixel*>(below);
  if constexpr (sizeof(pixel) == 1) {
    HWY_DYNAMIC_DISPATCH(scaleRowPair8)(upper, lower, up, middle, down, width);
  } else if constexpr (sizeof(pixel) == 2) {
    HWY_DYNAMIC_DISPATCH(scaleRowPair16)(upper, lower, up, middle, down, width);
  } else {
    HWY_DYNAMIC_DISPATCH(scaleRowPair32)(upper, lower, up, middle, down, width);
  }
}

template <typename pixel>
void dispatchTwoRows(pixel* const* out, const pixel* above, const pixel* first, const pixel* second,
                     const pixel* below, unsigned width) {
  if constexpr (sizeof(pixel) == 1) {
    HWY_DYNAMIC_DISPATCH(scaleTwoRows8)(out, above, first, second, below, width);
  } else if constexpr (sizeof(pixel) == 2) {
    HWY_DYNAMIC_DISPATCH(scaleTwoRows16)(out, above, first, second, below, width);
  } else {
    HWY_DYNAMIC_DISPATCH(scaleTwoRows32)(out, above, first, second, below, width);
  }
}

// Calls work with a value of the pixel type of bytesPerPixel (1, 2 or 4); with any other
// width it does nothing.
template <class pixelWork>
void forPixelWidth(unsigned bytesPerPixel, pixelWork work) {
  switch (bytesPerPixel) {
    case 1:
      work(uint8_t{});
      break;
    case 2:
      work(uint16_t{});
      break;
    case 4:
      work(uint32_t{});
      break;
    default:
      break;
  }
}

// Two source rows at a time (one alone at the end of an odd height); rows above the first
// and below the last are the edge row itself.
template <typename pixel>
void scalePictureOf(uint8_t* out, std::size_t outPitch, const uint8_t* in, std::size_t inPitch,
                    unsigned width, unsigned height) {
  auto source = [&](unsigned y) { return reinterpret_cast<const pixel*>(in + y * inPitch); };
  auto output = [&](unsigned y) { return reinterpret_cast<pixel*>(out + y * outPitch); };
  unsigned y = 0;
  for (; y + 1 < height; y += 2) {
    pixel* const rows[] = {output(2 * y), output(2 * y + 1), output(2 * y + 2), output(2 * y + 3)};
    dispatchTwoRows<pixel>(rows, source(y > 0 ? y - 1 : 0), source(y), source(y + 1),
                           source(y + 2 < height ? y + 2 : y + 1), width);
  }
  if (y < height)
    dispatchRowPair<pixel>(output(2 * y), output(2 * y + 1), source(y > 0 ? y - 1 : 0), source(y),
                           source(y), width);
}

}  // namespace

void scale2xRow8(uint8_t* out, const uint8_t* near, const uint8_t* centre, const uint8_t* far,
                 unsigned width) {
  HWY_DYNAMIC_DISPATCH(scaleRow8)(out, near, centre, far, width);
}

void scale2xRow16(uint16_t* out, const uint16_t* near, const uint16_t* centre, const uint16_t* far,
                  unsigned width) {
  HWY_DYNAMIC_DISPATCH(scaleRow16)(out, near, centre, far, width);
}

void scale2xRow32(uint32_t* out, const uint32_t* near, const uint32_t* centre, const uint32_t* far,
                  unsigned width) {
  HWY_DYNAMIC_DISPATCH(scaleRow32)(out, near, centre, far, width);
}

void scale2xRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                    const void* below, unsigned bytesPerPixel, unsigned width) {
  forPixelWidth(bytesPerPixel, [&](auto pixel) {
    dispatchRowPair<decltype(pixel)>(upperOut, lowerOut, above, centre, below, width);
  });
}

void scale2xPicture(void* destination, std::size_t destinationPitch, const void* source,
                    std::size_t sourcePitch, unsigned bytesPerPixel, unsigned width,
                    unsigned height) {
  forPixelWidth(bytesPerPixel, [&](auto pixel) {
    scalePictureOf<decltype(pixel)>(static_cast<uint8_t*>(destination), destinationPitch,
                                    static_cast<const uint8_t*>(source), sourcePitch, width,
                                    height);
  });
}

}  // namespace Sablewind

#endif  // HWY_ONCE
