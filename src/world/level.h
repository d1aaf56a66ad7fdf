#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/gameData.h"
#include "engine/engineObject.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

class room;

// The level's record of its room files and tables (22 bytes in the game image).
struct levelRecord {
  uint16_t picturesFile = 0;  // numbered file N; N + 1 is the room data file
  uint32_t pictureSizesAddress = 0;
  uint32_t itemsAddress = 0;
  uint32_t roomDataAddress = 0;
  uint32_t overlaysEndAddress = 0;
  uint32_t paletteAddress = 0;
  std::optional<byteBuffer> roomData;  // file N + 1 unpacked (+1000 bytes), or none
};

// One level: its title picture for 256 ticks (or until fire), then its rooms, one at a time;
// each fire key steps to the room with the next number.
class level : public engineObject {
 public:
  static constexpr uint32_t kTitleFile = 23;
  level(Sablewind::engine* owner, int32_t levelNumber);
  ~level() override;

  bool tick() override;
  room* findRoom(uint16_t number) const;
  room* getOrCreateRoom(uint16_t number);

  std::unique_ptr<graphicImage> titlePicture;
  std::unique_ptr<graphicImage> levelStrip;
  int32_t titleTicks = 256;
  byteBuffer roomPictures;  // file N as read
  int32_t levelNumber;
  levelRecord record;
  int32_t currentRoomNumber = 1;
  room* currentRoom = nullptr;
  std::vector<std::unique_ptr<room>> rooms;
};

}  // namespace Sablewind
