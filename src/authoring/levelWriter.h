#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "authoring/gameImageBuilder.h"
#include "world/levelRecord.h"

namespace Sablewind {

// The 22-byte record of level levelNumber (1 to 6) at its fixed offset: picturesFile, then the
// five addresses (roomData is not part of it).
void writeLevelRecord(gameImageBuilder& image, int32_t levelNumber, const levelRecord& record);

// Where the player starts in a level: x, y and the animation group, stored as x, y + 1, two
// unused bytes and group + 1.
struct playerStart {
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t group = 0;
};
void writePlayerStart(gameImageBuilder& image, int32_t levelNumber, const playerStart& start);

// Numbered file 23, packed: the 4-plane row-major data of the 240 x 89 title picture (10680
// bytes) followed by the 240 x 39 strips of the levels (4680 bytes each, level 1 first). Each
// part is cut or padded with zeros to its length.
constexpr std::size_t kTitlePictureBytes = 10680;
constexpr std::size_t kLevelStripBytes = 4680;
std::vector<uint8_t> writeTitlePicturesFile(std::span<const uint8_t> titlePlanes,
                                            const std::vector<std::vector<uint8_t>>& stripPlanes);

}  // namespace Sablewind
