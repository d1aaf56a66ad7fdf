// Scale2x over Highway's vectors, compiled for every instruction set of the processor family
// like the pixel kernels: one template for 1-, 2- and 4-byte pixels, whole vectors of columns
// and single-lane vectors for the edge columns and the columns left over.

#include "graphics/scale2x.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "graphics/scale2x.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Sablewind {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// One source row and the output rows it makes: upper takes its corners from above, lower (where
// there is one) from below.
template <typename pixel>
struct rowPair {
  pixel* upper;
  pixel* lower;
  const pixel* above;
  const pixel* centre;
  const pixel* below;
};

// The two output pixels of each column of one output row. Where the vertical or the horizontal
// neighbours are equal no edges meet; elsewhere an output pixel takes the vertical neighbour on
// its side where its horizontal neighbour on its side equals it.
template <class D, class V>
HWY_INLINE void scaleColumns(D d, hn::TFromD<D>* out, V near, V far, V left, V middle, V right) {
  const auto noEdges = hn::Or(hn::Eq(near, far), hn::Eq(left, right));
  const V even = hn::IfThenElse(hn::AndNot(noEdges, hn::Eq(left, near)), near, middle);
  const V odd = hn::IfThenElse(hn::AndNot(noEdges, hn::Eq(right, near)), near, middle);
  hn::StoreInterleaved2(even, odd, d, out);
}

template <class D, typename pixel, class V>
HWY_INLINE void scaleBoth(D d, const rowPair<pixel>& rows, std::size_t x, V left, V middle,
                          V right) {
  const V up = hn::LoadU(d, rows.above + x);
  const V down = hn::LoadU(d, rows.below + x);
  scaleColumns(d, rows.upper + 2 * x, up, down, left, middle, right);
  if (rows.lower != nullptr) scaleColumns(d, rows.lower + 2 * x, down, up, left, middle, right);
}

// The columns from x on that d holds; every one of them has both side neighbours.
template <class D, typename pixel>
HWY_INLINE void scaleInner(D d, const rowPair<pixel>& rows, std::size_t x) {
  scaleBoth(d, rows, x, hn::LoadU(d, rows.centre + x - 1), hn::LoadU(d, rows.centre + x),
            hn::LoadU(d, rows.centre + x + 1));
}

// Column x alone, whose missing side neighbours (left of the first column, right of the last)
// are the pixel itself.
template <typename pixel>
HWY_INLINE void scaleEdge(const rowPair<pixel>& rows, std::size_t x, std::size_t width) {
  const hn::CappedTag<pixel, 1> one;
  const auto middle = hn::LoadU(one, rows.centre + x);
  const auto left = x > 0 ? hn::LoadU(one, rows.centre + x - 1) : middle;
  const auto right = x + 1 < width ? hn::LoadU(one, rows.centre + x + 1) : middle;
  scaleBoth(one, rows, x, left, middle, right);
}

// The first column, the inner columns in whole vectors and then one by one, and the last column.
template <typename pixel>
HWY_INLINE void scaleRows(const rowPair<pixel>& rows, std::size_t width) {
  if (width == 0) return;
  scaleEdge(rows, 0, width);
  if (width == 1) return;
  const hn::ScalableTag<pixel> d;
  const std::size_t lanes = hn::Lanes(d);
  std::size_t x = 1;
  for (; x + lanes < width; x += lanes) scaleInner(d, rows, x);
  for (; x + 1 < width; ++x) scaleInner(hn::CappedTag<pixel, 1>(), rows, x);
  scaleEdge(rows, width - 1, width);
}

template <typename pixel>
void scaleRowOf(pixel* out, const pixel* near, const pixel* centre, const pixel* far,
                std::size_t width) {
  scaleRows(rowPair<pixel>{out, nullptr, near, centre, far}, width);
}

template <typename pixel>
void scaleRowPairOf(pixel* upperOut, pixel* lowerOut, const pixel* above, const pixel* centre,
                    const pixel* below, std::size_t width) {
  scaleRows(rowPair<pixel>{upperOut, lowerOut, above, centre, below}, width);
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
