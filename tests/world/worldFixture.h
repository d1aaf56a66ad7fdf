#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "authoring/animationWriter.h"
#include "authoring/gameImageBuilder.h"
#include "authoring/levelWriter.h"
#include "authoring/roomWriter.h"
#include "engine/engine.h"
#include "support/temporaryDirectory.h"
#include "world/actor.h"
#include "world/level.h"

namespace Sablewind::testing {

// The raw pixel (0x00RRGGBB) that a palette word gives.
uint32_t rawColour(uint16_t paletteWord);

// The shared palette of the fixtures: entry i is red i mod 8, green i div 8, blue 0. Every
// entry differs and none is a key colour; entry 0 is black.
uint16_t sharedPaletteWord(uint8_t index);
// The rooms' palette: entry i is blue i mod 8, green i div 8 + 2, red 0.
uint16_t roomPaletteWord(uint8_t index);
std::array<uint8_t, 32> paletteBytes(uint16_t (*word)(uint8_t));

// 4-plane row-major data of a width x height picture in one colour.
std::vector<uint8_t> solidPlanes(unsigned width, unsigned height, uint8_t colour);
// A frame of 32 x 44 colour indices that differs from its own mirror image and from the other
// patterns: index 1 + (x + 3y + pattern) mod (colours - 1).
std::vector<uint8_t> framePattern(unsigned pattern, unsigned colours);
// frameCount frames of framePattern(first + k) as frame data of planeCount planes.
std::vector<uint8_t> frameData(unsigned first, unsigned frameCount, unsigned planeCount);

// A small valid level in a data directory and an engine on it: four rooms of one colour each
// (room r in colour r), an overlay and an item in room 1, enemies in rooms 1 and 3, the
// player's and the enemy's animations (groups 1 and 3 of the player and group 1 of the enemy
// mirrored), a title pictures file whose title rows each have one colour (row r: 1 + r mod 15)
// and whose strip of level L is all colour 8 + L. Tests change what they exercise, then build.
class worldFixture {
 public:
  worldFixture();

  // layOut, then start.
  Sablewind::engine& build();
  // Writes every record and table into image and makes the room files; tests may then
  // overwrite records in image.
  void layOut();
  // Writes the data directory (Game, the panel, the title pictures and the room files) and
  // builds a headless engine on it with the player (preloaded) and the level.
  Sablewind::engine& start();
  // Stores key as the released key and ticks the level once on a back buffer filled with 255.
  void tickLevel(int32_t key = 0);
  Sablewind::level& level() const;
  actorPlayer& player() const;

  int32_t levelNumber = 1;
  uint16_t picturesFile = 40;
  uint32_t roomDataAddress = 0x200000;
  std::vector<std::vector<uint8_t>> roomPictures;  // packed pictures, room 1 first
  std::vector<overlayRecord> overlays;
  std::vector<itemRecord> items;
  std::vector<enemyPlacement> enemies;
  playerStart playerAt{50, 60, 0};
  std::vector<animationGroupData> playerGroups;
  std::vector<animationGroupData> enemyGroups;
  std::optional<std::vector<uint8_t>> titleFile;  // numbered file 23; none: not written
  bool writeRoomFiles = true;
  gameImageBuilder image;             // tests may place more records before start
  roomPicturesFile picturesFileMade;  // by layOut
  roomDataFile roomDataMade;          // by layOut

  temporaryDirectory directory;
  std::unique_ptr<Sablewind::engine> engine;
};

}  // namespace Sablewind::testing
