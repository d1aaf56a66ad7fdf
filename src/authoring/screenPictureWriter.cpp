/*
 * Assembles an unpacked screen picture by converting pixels and palette separately and copying
 * both to fixed offsets in a zeroed buffer, so the gaps need no writing.
 */
#include "authoring/screenPictureWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "authoring/bitplaneWriter.h"
#include "screens/screenPicture.h"

namespace Sablewind {

std::vector<uint8_t> writeScreenPicture(std::span<const paletteColour> palette,
                                        std::span<const uint8_t> indices) {
  constexpr std::size_t kPixels = std::size_t{kScreenPictureWidth} * kScreenPictureHeight;
  if (indices.size() != kPixels)
    throw std::invalid_argument("screen picture: " + std::to_string(indices.size()) +
                                " indices instead of " + std::to_string(kPixels));
  const auto planes = writeRowMajorBitplanes(indices, 4);
  const auto words = writePalette(palette);
  // 64,000 pixels of 4 bits make 32,000 bytes of planes, which start after the first 128 bytes.
  std::vector<uint8_t> out(kScreenPicturePlanes + planes.size(), 0);
  std::copy(words.begin(), words.end(), out.begin() + kScreenPicturePalette);
  std::copy(planes.begin(), planes.end(), out.begin() + kScreenPicturePlanes);
  return out;
}

}  // namespace Sablewind
