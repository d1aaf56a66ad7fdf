#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/gameData.h"

namespace Sablewind {

// Where a level's room files and tables are: 22 bytes of the game image (picturesFile, then
// five 32-bit addresses). The level keeps it; each of its rooms reads it.
struct levelRecord {
  static constexpr std::size_t kSize = 22;
  static constexpr uint32_t kUnpackRoom = 1000;  // extra room when a room file is unpacked

  uint16_t picturesFile = 0;  // numbered file N: the packed room backgrounds; N + 1 the room data
  uint32_t pictureSizesAddress = 0;  // the room picture sizes start 8 bytes after this place
  uint32_t itemsAddress = 0;
  uint32_t roomDataAddress = 0;  // where the game places the room data file: address A of the
                                 // file stands at position A - roomDataAddress
  uint32_t overlaysEndAddress = 0;
  uint32_t paletteAddress = 0;
  std::optional<byteBuffer> roomData;  // file N + 1 unpacked (with the extra room), or none
  bool loaded = false;                 // false when the record lies past the image

  std::string picturesFileName() const { return numberedFileName(picturesFile); }
  std::string roomDataFileName() const { return numberedFileName(picturesFile + 1u); }
};

}  // namespace Sablewind
