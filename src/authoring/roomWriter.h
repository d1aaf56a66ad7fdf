#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "authoring/gameImageBuilder.h"

namespace Sablewind {

// The room pictures file (numbered file N): each room's packed background picture padded with
// zeros to whole 512-byte units, room 1 first, and the size of each in those units.
struct roomPicturesFile {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> sizes;
};
roomPicturesFile writeRoomPicturesFile(const std::vector<std::vector<uint8_t>>& packedPictures);

// A 240 x 144 background (4-plane row-major data) as a packed file of one LZ layer.
std::vector<uint8_t> writeRoomPicture(std::span<const uint8_t> planes);

// The sizes table appended to the image; returns the pictureSizesAddress of the level record,
// which names the place 8 bytes before the table.
uint32_t writePictureSizes(gameImageBuilder& image, std::span<const uint16_t> sizes);

// One overlay record of the room data file. The data is columns strips of rows groups of
// 4-plane column-strip data (rows x columns x 8 bytes).
struct overlayRecord {
  uint16_t room = 0;
  uint16_t xInUnits = 0;  // units of 16 pixels
  uint16_t y = 0;
  uint16_t rows = 0;
  uint16_t columns = 0;  // units of 16 pixels
  std::vector<uint8_t> data;
};
std::vector<uint8_t> writeOverlayRecord(const overlayRecord& record);

// The room data file (numbered file N + 1) placed by the game at roomDataAddress: the overlay
// records from position 0, then the rooms' 16 palette words. packed is the file as stored (one
// LZ layer); the two addresses belong in the level record.
struct roomDataFile {
  std::vector<uint8_t> unpacked;
  std::vector<uint8_t> packed;
  uint32_t overlaysEndAddress = 0;
  uint32_t paletteAddress = 0;
};
roomDataFile writeRoomDataFile(const std::vector<overlayRecord>& overlays,
                               std::span<const uint8_t> paletteWords, uint32_t roomDataAddress);

// One item record: an 8-byte header and columns x rows x 8 bytes of 4-plane column-strip data.
struct itemRecord {
  uint16_t room = 0;
  uint8_t tag = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t widthInUnits = 0;  // units of 8 pixels
  uint8_t columns = 0;       // units of 16 pixels
  uint8_t rows = 0;
  std::vector<uint8_t> data;
};
// The records followed by the end mark 0xFFFF, appended to the image; returns the itemsAddress.
uint32_t writeItemList(gameImageBuilder& image, const std::vector<itemRecord>& items);

// A room's entry in the enemy placement table of its level.
struct enemyPlacement {
  uint8_t present = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t tag = 0;
};
// The table of the level whose pictures file is picturesFile: four byte arrays of stride bytes
// (present flags, x, y, tags; room r at index r - 1) appended to the image, its address at
// offset 38792 + 2 x picturesFile and the stride at 39328 + picturesFile. stride 0 means as
// many as there are rooms. The address and stride fields of neighbouring pictures files overlap,
// so one image holds the table of one such file at a time.
void writeEnemyPlacements(gameImageBuilder& image, uint16_t picturesFile,
                          const std::vector<enemyPlacement>& rooms, uint16_t stride = 0);

}  // namespace Sablewind
