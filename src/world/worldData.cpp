/*
 * Hands out bounded views into the data store's game image.
 */
#include "world/worldData.h"

#include "data/gameData.h"
#include "data/gameImage.h"

namespace Sablewind {

byteReader worldImage() {
  return dataStore->imageReader();
}

std::span<const uint8_t> sharedPaletteWords() {
  return worldImage().availableAt(gameImage::kSharedPalette, gameImage::kPaletteSize);
}

std::span<const uint8_t> imageFromAddress(uint32_t address) {
  auto offset = gameImage::offsetOfAddress(address);
  if (!offset) return {};
  auto image = worldImage();
  // Asking for the whole size from an inner offset relies on availableAt cutting the length at the
  // end.
  return image.availableAt(*offset, image.size());
}

}  // namespace Sablewind
