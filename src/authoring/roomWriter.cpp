/*
 * Serialises the rooms of a level: pictures, overlays with their palette, items and enemy
 * placements. Some functions return file contents, while others append a table to the game image.
 * Addresses that belong in the level record are handed back to the caller, but the enemy placement
 * table has its address and stride written into the image here.
 */
#include "authoring/roomWriter.h"

#include <array>
#include <stdexcept>

#include "authoring/packer.h"
#include "data/gameImage.h"

namespace Sablewind {

namespace {

constexpr std::size_t kPictureUnit = 512;
constexpr std::size_t kPictureSizesSkip = 8;
constexpr uint16_t kItemListEnd = 0xFFFF;
constexpr std::size_t kPaletteWordsBytes = 32;

// Padding is allowed, so the unpacked result can be longer than data by some zero bytes;
// everything before them keeps its position.
std::vector<uint8_t> packOnce(std::span<const uint8_t> data) {
  const std::array layers{packLayer::lz};
  return writePackedFile(data, layers, packTail::mayPad);
}

}  // namespace

roomPicturesFile writeRoomPicturesFile(const std::vector<std::vector<uint8_t>>& packedPictures) {
  roomPicturesFile file;
  for (const auto& picture : packedPictures) {
    // Rounds up: 512 bytes make one unit, 513 make two, and an empty picture takes none but still
    // gets a size entry.
    const std::size_t units = (picture.size() + kPictureUnit - 1) / kPictureUnit;
    if (units > 0xFFFF) throw std::invalid_argument("room picture too large for its size entry");
    file.bytes.insert(file.bytes.end(), picture.begin(), picture.end());
    // The picture is already counted in bytes.size(), so 513 bytes gain 1024 - 513 = 511 zeros and
    // the next picture starts on a unit boundary.
    file.bytes.resize(file.bytes.size() + units * kPictureUnit - picture.size(), 0);
    file.sizes.push_back(static_cast<uint16_t>(units));
  }
  return file;
}

std::vector<uint8_t> writeRoomPicture(std::span<const uint8_t> planes) {
  return packOnce(planes);
}

uint32_t writePictureSizes(gameImageBuilder& image, std::span<const uint16_t> sizes) {
  std::vector<uint8_t> bytes(kPictureSizesSkip, 0);
  for (uint16_t size : sizes) appendU16(bytes, size);
  return image.append(bytes);
}

std::vector<uint8_t> writeOverlayRecord(const overlayRecord& record) {
  std::vector<uint8_t> bytes;
  // The order of this list is the stored order, a 10-byte header. The data follows as given, so
  // its length must match rows and columns for the next record to be found.
  for (uint16_t field : {record.room, record.xInUnits, record.y, record.rows, record.columns}) {
    appendU16(bytes, field);
  }
  bytes.insert(bytes.end(), record.data.begin(), record.data.end());
  return bytes;
}

roomDataFile writeRoomDataFile(const std::vector<overlayRecord>& overlays,
                               std::span<const uint8_t> paletteWords, uint32_t roomDataAddress) {
  if (paletteWords.size() != kPaletteWordsBytes) {
    throw std::invalid_argument("the rooms' palette is 16 words");
  }
  roomDataFile file;
  for (const auto& overlay : overlays) {
    const auto bytes = writeOverlayRecord(overlay);
    file.unpacked.insert(file.unpacked.end(), bytes.begin(), bytes.end());
  }
  // Taken before the palette is added, since it starts right where the overlays end. One overlay
  // with 48 data bytes puts both addresses at roomDataAddress + 58.
  file.overlaysEndAddress = roomDataAddress + static_cast<uint32_t>(file.unpacked.size());
  file.paletteAddress = file.overlaysEndAddress;
  file.unpacked.insert(file.unpacked.end(), paletteWords.begin(), paletteWords.end());
  file.packed = packOnce(file.unpacked);
  return file;
}

uint32_t writeItemList(gameImageBuilder& image, const std::vector<itemRecord>& items) {
  std::vector<uint8_t> bytes;
  for (const auto& item : items) {
    appendU16(bytes, item.room);
    for (uint8_t field : {item.tag, item.x, item.y, item.widthInUnits, item.columns, item.rows}) {
      appendU8(bytes, field);
    }
    bytes.insert(bytes.end(), item.data.begin(), item.data.end());
  }
  // The mark stands where another record's room would, so no item may use room 0xFFFF. An empty
  // list is the mark alone.
  appendU16(bytes, kItemListEnd);
  return image.append(bytes);
}

void writeEnemyPlacements(gameImageBuilder& image, uint16_t picturesFile,
                          const std::vector<enemyPlacement>& rooms, uint16_t stride) {
  const std::size_t arrayLength = stride == 0 ? rooms.size() : stride;
  if (arrayLength < rooms.size()) throw std::invalid_argument("stride shorter than the rooms");
  if (arrayLength > 0xFFFF) throw std::invalid_argument("stride above 16 bits");
  // Places beyond the given rooms stay zero, their present flag included.
  std::vector<uint8_t> table(4 * arrayLength, 0);
  for (std::size_t room = 0; room < rooms.size(); ++room) {
    table[room] = rooms[room].present;
    table[room + arrayLength] = rooms[room].x;
    table[room + 2 * arrayLength] = rooms[room].y;
    table[room + 3 * arrayLength] = rooms[room].tag;
  }
  const uint32_t address = image.append(table);
  image.placeU32(gameImage::kEnemyPlacementAddresses + 2 * std::size_t{picturesFile}, address);
  // Stores the resolved length, so a stride argument of 0 is recorded as the number of rooms.
  image.placeU16(gameImage::kEnemyPlacementStrides + picturesFile,
                 static_cast<uint16_t>(arrayLength));
}

}  // namespace Sablewind
