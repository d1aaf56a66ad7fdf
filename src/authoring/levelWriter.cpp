/*
 * Writes the fixed-size records of single levels into a game image and packs the title pictures
 * into a file of their own. Both record writers find their slot through levelIndex, which throws
 * on a bad level number before the image is touched. The pictures file does not use the image
 * builder; it is joined from padded parts and packed in one go.
 */
#include "authoring/levelWriter.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "authoring/packer.h"
#include "data/gameImage.h"

namespace Sablewind {

namespace {

std::size_t levelIndex(int32_t levelNumber) {
  if (levelNumber < 1 || levelNumber > 6)
    throw std::invalid_argument("level number outside 1 to 6");
  return static_cast<std::size_t>(levelNumber - 1);
}

void appendPadded(std::vector<uint8_t>& file, std::span<const uint8_t> part, std::size_t length) {
  const std::size_t kept = std::min(part.size(), length);
  file.insert(file.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(kept));
  // The size already includes the kept bytes, so this ends the part exactly length bytes after its
  // start.
  file.resize(file.size() + length - kept, 0);
}

}  // namespace

void writeLevelRecord(gameImageBuilder& image, int32_t levelNumber, const levelRecord& record) {
  std::vector<uint8_t> bytes;
  appendU16(bytes, record.picturesFile);
  // The order of this list is the byte layout of the record: 2 bytes and five times 4 make 22.
  for (uint32_t address : {record.pictureSizesAddress, record.itemsAddress, record.roomDataAddress,
                           record.overlaysEndAddress, record.paletteAddress}) {
    appendU32(bytes, address);
  }
  image.place(gameImage::kLevelRecords + levelIndex(levelNumber) * levelRecord::kSize, bytes);
}

void writePlayerStart(gameImageBuilder& image, int32_t levelNumber, const playerStart& start) {
  const std::array<uint8_t, gameImage::kPlayerStartSize> bytes{
      start.x, static_cast<uint8_t>(start.y + 1), 0, 0, static_cast<uint8_t>(start.group + 1)};
  image.place(gameImage::kPlayerStarts + levelIndex(levelNumber) * gameImage::kPlayerStartSize,
              bytes);
}

std::vector<uint8_t> writeTitlePicturesFile(std::span<const uint8_t> titlePlanes,
                                            const std::vector<std::vector<uint8_t>>& stripPlanes) {
  std::vector<uint8_t> unpacked;
  appendPadded(unpacked, titlePlanes, kTitlePictureBytes);
  // Fixed lengths keep each strip at a computable offset even if an earlier one is short: level 3
  // starts at 10680 + 2 * 4680 = 20040.
  for (const auto& strip : stripPlanes) appendPadded(unpacked, strip, kLevelStripBytes);
  const std::array layers{packLayer::lz};
  return writePackedFile(unpacked, layers, packTail::mayPad);
}

}  // namespace Sablewind
