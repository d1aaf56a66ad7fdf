#pragma once

#include <array>
#include <cstdint>

#include "authoring/paletteWriter.h"

namespace Sablewind::demo {

using demoPalette = std::array<paletteColour, 16>;

// The game image's shared palette: the glyphs (entries 0 to 7), the title pictures, the items,
// both actors' frames and the health-bar pieces. Entry 13 is the sprites' zero colour and is
// palette word 0x777, whose light grey the sprite blits leave out: sprite pixels with no plane
// bits set are transparent.
namespace shared {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kNight = 1;  // outlines, the darkest sky
constexpr uint8_t kSkin = 2;
constexpr uint8_t kBrown = 3;
constexpr uint8_t kBlue = 4;
constexpr uint8_t kDeepBlue = 5;
constexpr uint8_t kGold = 6;
constexpr uint8_t kCream = 7;
constexpr uint8_t kDarkRed = 8;
constexpr uint8_t kRed = 9;
constexpr uint8_t kDarkGreen = 10;
constexpr uint8_t kGreen = 11;
constexpr uint8_t kViolet = 12;
constexpr uint8_t kSpriteKey = 13;
constexpr uint8_t kSky = 14;
constexpr uint8_t kStone = 15;
}  // namespace shared
const demoPalette& sharedPalette();

// A level's room palette gives every entry a role, so one set of room painters serves all six
// themes. Entry 13 is 0x777 again: the overlays' transparent colour.
namespace role {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kSkyTop = 1;
constexpr uint8_t kSkyMiddle = 2;
constexpr uint8_t kSkyLow = 3;
constexpr uint8_t kWallDark = 4;
constexpr uint8_t kWall = 5;
constexpr uint8_t kWallLight = 6;
constexpr uint8_t kFloorDark = 7;
constexpr uint8_t kFloor = 8;
constexpr uint8_t kFloorLight = 9;
constexpr uint8_t kWoodDark = 10;
constexpr uint8_t kWood = 11;
constexpr uint8_t kGlow = 12;
constexpr uint8_t kSpriteKey = 13;
constexpr uint8_t kFlame = 14;
constexpr uint8_t kBright = 15;
}  // namespace role
// Level 1 to 6.
const demoPalette& levelPalette(int levelNumber);

// The status panel's own palette.
namespace panel {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kStoneDeep = 1;
constexpr uint8_t kStoneDark = 2;
constexpr uint8_t kStone = 3;
constexpr uint8_t kStoneLight = 4;
constexpr uint8_t kStoneBright = 5;
constexpr uint8_t kBronzeDark = 6;
constexpr uint8_t kBronze = 7;
constexpr uint8_t kGoldLight = 8;
constexpr uint8_t kCream = 9;
constexpr uint8_t kSlot = 10;
constexpr uint8_t kRed = 11;
constexpr uint8_t kGreen = 12;
constexpr uint8_t kBlue = 13;
constexpr uint8_t kViolet = 14;
constexpr uint8_t kHighlight = 15;
}  // namespace panel
const demoPalette& panelPalette();

// The two logo pictures: index 0 is black, which the logo blits leave out.
const demoPalette& emblemLogoPalette();
const demoPalette& sunriseLogoPalette();

}  // namespace Sablewind::demo
