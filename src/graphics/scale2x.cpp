// Scale2x over Highway's vectors, compiled for every instruction set of the processor family
// like the pixel kernels: one template for 1-, 2- and 4-byte pixels, whole vectors of columns
// and single-lane vectors for the edge columns and the columns left over.

#include "graphics/scale2x.h"

#include <array>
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

// The two output pixels of each column of one output row, from near, the vertical neighbour on
// its side: an output pixel takes near where its mask lane is set (nearLeft, nearRight).
template <class D, class V, class M>
HWY_INLINE void storeCorners(D d, hn::TFromD<D>* out, V near, V middle, M nearLeft, M nearRight) {
  hn::StoreInterleaved2(hn::IfThenElse(nearLeft, near, middle),
                        hn::IfThenElse(nearRight, near, middle), d, out);
}

// Whether every lane, or none, of a mask is set. The emulated target tests a mask lane by lane;
// a full vector's mask there is read as two 64-bit words instead.
template <class D>
constexpr bool readsMaskWords() {
  return HWY_TARGET == HWY_EMU128 && sizeof(hn::TFromD<D>) * hn::MaxLanes(D()) == 16;
}

template <class D, class M>
HWY_INLINE std::array<uint64_t, 2> maskWords(D d, M mask) {
  const auto bits = hn::BitCast(hn::Repartition<uint64_t, D>(), hn::VecFromMask(d, mask));
  return {hn::GetLane(bits), hn::ExtractLane(bits, 1)};
}

template <class D, class M>
HWY_INLINE bool allSet(D d, M mask) {
  if constexpr (readsMaskWords<D>()) {
    const auto words = maskWords(d, mask);
    return (words[0] & words[1]) == ~uint64_t{0};
  }
  return hn::AllTrue(d, mask);
}

template <class D, class M>
HWY_INLINE bool noneSet(D d, M mask) {
  if constexpr (readsMaskWords<D>()) {
    const auto words = maskWords(d, mask);
    return (words[0] | words[1]) == 0;
  }
  return hn::AllFalse(d, mask);
}

// With B above, H below, D left and F right: no edges meet where B == H or D == F, and most
// vectors (flat areas) have no such edge; their blocks are the pixel itself, tested first.
// Where edges meet, a corner takes its vertical neighbour where its side neighbour equals it.
// Under that equality the edge test reads in the four side-to-vertical equalities alone (with
// D == B, B != H is D != H and D != F is B != F), so with across = (B == F or D == H) and
// along = (D == B or H == F) the corners are: upper left D == B and not across, upper right
// B == F and not along, lower left D == H and not along, lower right H == F and not across.
// Some corner of a column changes exactly where one of across and along holds and the other
// does not, one test for the other common case (straight edges) that keeps the blocks plain.
template <class D, typename pixel, bool hasLower, class V>
HWY_INLINE void scaleBoth(D d, const rowPair<pixel, hasLower>& rows, std::size_t x, V left,
                          V middle, V right) {
  const V up = hn::LoadU(d, rows.above + x);
  const V down = hn::LoadU(d, rows.below + x);
  const auto noEdges = hn::Or(hn::Eq(up, down), hn::Eq(left, right));
  if (HWY_UNLIKELY(!allSet(d, noEdges))) {
    const auto upLeft = hn::Eq(left, up);
    const auto upRight = hn::Eq(right, up);
    const auto downLeft = hn::Eq(left, down);
    const auto downRight = hn::Eq(right, down);
    const auto across = hn::Or(upRight, downLeft);
    const auto along = hn::Or(upLeft, downRight);
    if (HWY_UNLIKELY(!noneSet(d, hn::Xor(across, along)))) {
      storeCorners(d, rows.upper + 2 * x, up, middle, hn::AndNot(across, upLeft),
                   hn::AndNot(along, upRight));
      if constexpr (hasLower)
        storeCorners(d, rows.lower + 2 * x, down, middle, hn::AndNot(along, downLeft),
                     hn::AndNot(across, downRight));
      return;
    }
  }
  hn::StoreInterleaved2(middle, middle, d, rows.upper + 2 * x);
  if constexpr (hasLower) hn::StoreInterleaved2(middle, middle, d, rows.lower + 2 * x);
}

// The columns from x on that d holds; every one of them has both side neighbours.
template <class D, typename pixel, bool hasLower>
HWY_INLINE void scaleInner(D d, const rowPair<pixel, hasLower>& rows, std::size_t x) {
  scaleBoth(d, rows, x, hn::LoadU(d, rows.centre + x - 1), hn::LoadU(d, rows.centre + x),
            hn::LoadU(d, rows.centre + x + 1));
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
template <typename pixel, bool hasLower>
HWY_INLINE void scaleRows(const rowPair<pixel, hasLower>& rows, std::size_t width) {
  if (width == 0) return;
  scaleEdge(rows, 0, width);
  if (width == 1) return;
  const hn::ScalableTag<pixel> d;
  const std::size_t lanes = hn::Lanes(d);
  if (width - 2 >= lanes) {
    const std::size_t last = width - 1 - lanes;
    scaleInner(d, rows, 1);
    std::size_t x = 1 + lanes;
    x -= columnsPastAlignment(d, rows.upper, x);
    for (; x < last; x += lanes) scaleInner(d, rows, x);
    scaleInner(d, rows, last);
  } else {
    for (std::size_t x = 1; x + 1 < width; ++x) scaleInner(hn::CappedTag<pixel, 1>(), rows, x);
  }
  scaleEdge(rows, width - 1, width);
}

template <typename pixel>
void scaleRowOf(pixel* out, const pixel* near, const pixel* centre, const pixel* far,
                std::size_t width) {
  scaleRows(rowPair<pixel, false>{out, nullptr, near, centre, far}, width);
}

template <typename pixel>
void scaleRowPairOf(pixel* upperOut, pixel* lowerOut, const pixel* above, const pixel* centre,
                    const pixel* below, std::size_t width) {
  scaleRows(rowPair<pixel, true>{upperOut, lowerOut, above, centre, below}, width);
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
  switch (bytesPerPixel) {
    case 1:
      dispatchRowPair<uint8_t>(upperOut, lowerOut, above, centre, below, width);
      break;
    case 2:
      dispatchRowPair<uint16_t>(upperOut, lowerOut, above, centre, below, width);
      break;
    case 4:
      dispatchRowPair<uint32_t>(upperOut, lowerOut, above, centre, below, width);
      break;
    default:
      break;
  }
}

// Rows above the first and below the last are the edge row itself.
void scale2xPicture(void* destination, std::size_t destinationPitch, const void* source,
                    std::size_t sourcePitch, unsigned bytesPerPixel, unsigned width,
                    unsigned height) {
  auto* out = static_cast<uint8_t*>(destination);
  const auto* in = static_cast<const uint8_t*>(source);
  for (unsigned y = 0; y < height; ++y) {
    const uint8_t* centre = in + y * sourcePitch;
    const uint8_t* above = y > 0 ? centre - sourcePitch : centre;
    const uint8_t* below = y + 1 < height ? centre + sourcePitch : centre;
    uint8_t* upperOut = out + std::size_t{2} * y * destinationPitch;
    scale2xRowPair(upperOut, upperOut + destinationPitch, above, centre, below, bytesPerPixel,
                   width);
  }
}

}  // namespace Sablewind

#endif  // HWY_ONCE
