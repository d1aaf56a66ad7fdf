#include "graphics/scale2x.h"

#include <type_traits>

#include "graphics/fastKernels.h"

namespace Sablewind {

namespace {

// Written without branches (& rather than &&), so that the compiler can vectorise the rows.
template <typename pixel>
inline void scalePixel(pixel* out, pixel near, pixel far, pixel left, pixel centre, pixel right) {
  const bool edgesMeet = (near != far) & (left != right);
  out[0] = (edgesMeet & (left == near)) ? near : centre;
  out[1] = (edgesMeet & (right == near)) ? near : centre;
}

// One output row of the source row centre as three stretches, so that the inner loop needs
// no edge tests: the first column, the inner columns from innerFrom on (those before it are
// done already) and the last column. In a one-column row the pixel is its own left and right.
template <typename pixel>
void scaleRow(pixel* out, const pixel* near, const pixel* centre, const pixel* far, unsigned width,
              unsigned innerFrom = 1) {
  if (width == 0) return;
  if (width == 1) {
    scalePixel(out, near[0], far[0], centre[0], centre[0], centre[0]);
    return;
  }
  scalePixel(out, near[0], far[0], centre[0], centre[0], centre[1]);
  for (unsigned x = innerFrom; x + 1 < width; ++x)
    scalePixel(out + 2 * x, near[x], far[x], centre[x - 1], centre[x], centre[x + 1]);
  const unsigned last = width - 1;
  scalePixel(out + 2 * last, near[last], far[last], centre[last - 1], centre[last], centre[last]);
}

// How many inner columns (from column 1 on) the AVX2 form has done for both rows.
template <typename pixel>
unsigned fastInnerColumns(pixel* upper, pixel* lower, const pixel* up, const pixel* middle,
                          const pixel* down, unsigned width) {
  if constexpr (std::is_same_v<pixel, uint32_t>) {
    if (width > 2 && activeKernelForm() == kernelForm::avx2)
      return static_cast<unsigned>(
          avx2::scale2xRowPair32Inner(upper, lower, up, middle, down, 1, width - 2));
  }
  return 0;
}

template <typename pixel>
void scaleRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                  const void* below, unsigned width) {
  auto* upper = static_cast<pixel*>(upperOut);
  auto* lower = static_cast<pixel*>(lowerOut);
  const auto* up = static_cast<const pixel*>(above);
  const auto* middle = static_cast<const pixel*>(centre);
  const auto* down = static_cast<const pixel*>(below);
  const unsigned innerFrom = 1 + fastInnerColumns(upper, lower, up, middle, down, width);
  scaleRow(upper, up, middle, down, width, innerFrom);
  scaleRow(lower, down, middle, up, width, innerFrom);
}

}  // namespace

void scale2xRow8(uint8_t* out, const uint8_t* near, const uint8_t* centre, const uint8_t* far,
                 unsigned width) {
  scaleRow(out, near, centre, far, width);
}

void scale2xRow16(uint16_t* out, const uint16_t* near, const uint16_t* centre, const uint16_t* far,
                  unsigned width) {
  scaleRow(out, near, centre, far, width);
}

void scale2xRow32(uint32_t* out, const uint32_t* near, const uint32_t* centre, const uint32_t* far,
                  unsigned width) {
  scaleRow(out, near, centre, far, width);
}

void scale2xRowPair(void* upperOut, void* lowerOut, const void* above, const void* centre,
                    const void* below, unsigned bytesPerPixel, unsigned width) {
  switch (bytesPerPixel) {
    case 1:
      scaleRowPair<uint8_t>(upperOut, lowerOut, above, centre, below, width);
      break;
    case 2:
      scaleRowPair<uint16_t>(upperOut, lowerOut, above, centre, below, width);
      break;
    case 4:
      scaleRowPair<uint32_t>(upperOut, lowerOut, above, centre, below, width);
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
