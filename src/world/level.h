#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/gameData.h"
#include "engine/engineObject.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "world/levelRecord.h"

namespace Sablewind {

class room;

// One level: its title picture for 256 ticks (or until fire), then its rooms, one at a time;
// each fire key steps to the room with the next number, as long as that room is real.
class level : public engineObject {
 public:
  static constexpr uint32_t kTitleFile = 23;
  static constexpr int32_t kTitleTicks = 256;
  level(Sablewind::engine* owner, int32_t levelNumber);
  ~level() override;

  bool tick() override;
  // The part of the back buffer that the next tick draws over whole before anything else: the
  // title picture's or the current room's rows without a key pixel; none when the fire key
  // waiting for that tick is to step to the next room first.
  pixelArea drawnWholeNext() const;
  room* findRoom(uint16_t number) const;
  room* getOrCreateRoom(uint16_t number);
  // Makes the room with this number the current one and releases every other room. Rooms are
  // entered only forward and a room left is never shown again, so no frame changes; without
  // this a level whose every number is a real room kept each one built (about 1.4 MB each).
  room& enterRoom(uint16_t number);
  // A room is real when its background picture starts inside the pictures file and is a packed
  // file. The level's rooms end before the first number that is not real: a fire key there is
  // taken and the current room stays.
  bool isRealRoom(uint16_t number) const;

  std::unique_ptr<graphicImage> titlePicture;
  std::unique_ptr<graphicImage> levelStrip;
  int32_t titleTicks = kTitleTicks;
  byteBuffer roomPictures;  // file N as read: each room's background is a packed file in it
  int32_t levelNumber;
  levelRecord record;
  int32_t currentRoomNumber = 1;
  room* currentRoom = nullptr;
  std::vector<std::unique_ptr<room>> rooms;  // the current room (and rooms built but not entered)

 private:
  void buildTitlePictures();
  void readRecord();
  void loadRoomFiles();
  void setPlayerStart();
  void stepToNextRoom();
};

}  // namespace Sablewind
