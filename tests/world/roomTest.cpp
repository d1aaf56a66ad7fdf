/*
 * Checks how a room is put together from the room pictures, the room data and the image's tables,
 * and how a tick draws it. Tests alter the worldFixture's records, or overwrite bytes of its image
 * between layOut and start, then compare the room's parts, its pixels and the captured warnings.
 * Room 1 is built while the level starts, other rooms when they are first asked for. A capture for
 * room 1 therefore opens before build, and one for a later room can open after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/bitplaneWriter.h"
#include "data/gameImage.h"
#include "engine/input.h"
#include "screens/hud.h"
#include "world/room.h"
#include "world/worldFixture.h"
#include "world/worldTestSupport.h"

namespace Sablewind {
namespace {

using testing::rawColour;
using testing::roomPaletteWord;
using testing::rowIs;
using testing::sharedPaletteWord;
using testing::warningLines;
using testing::worldFixture;

// Column-strip data of a solid sprite: columns strips of rows groups.
std::vector<uint8_t> solidSprite(unsigned columns, unsigned rows, uint8_t colour) {
  // A strip is 16 pixels wide, so with 4 planes each strip row takes 8 bytes: one strip of 2 rows
  // is 32 indices and 16 bytes.
  return writeColumnStripBitplanes(std::vector<uint8_t>(std::size_t{columns} * 16 * rows, colour),
                                   columns * 16, rows, 4);
}

// An overlay of one strip, 2 rows high, with its top at row 10. xInUnits counts steps of 16
// pixels, so 3 puts it at x 48.
overlayRecord overlayFor(uint16_t roomNumber, uint16_t xInUnits, uint8_t colour) {
  return {roomNumber, xInUnits, 10, 2, 1, solidSprite(1, 2, colour)};
}

// Fetches a room by its number without pressing fire, building it if the level does not hold it
// yet. The level has to return a room, since the result is dereferenced at once.
room& roomNumber(worldFixture& world, uint16_t number) {
  return *world.level().getOrCreateRoom(number);
}

bool allPixels(const graphicSurface& surface, uint32_t colour) {
  const auto pixels = surface.pixels();
  return std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == colour; });
}

// Rooms 1 and 2 are padded to different sizes (bytes behind a packed file's block are
// ignored), so each later room's picture lies behind the sum of the sizes before it.
TEST(roomBackground, eachRoomFindsItsPictureAfterTheSizesOfTheRoomsBefore) {
  worldFixture world;
  world.roomPictures[0].resize(world.roomPictures[0].size() + 600, 0);
  world.roomPictures[1].resize(world.roomPictures[1].size() + 1700, 0);
  world.build();
  const auto& sizes = world.picturesFileMade.sizes;
  // With equal sizes, adding the wrong one of the two would still find the third picture.
  ASSERT_NE(sizes[0], sizes[1]);
  // Sizes count units of 512 bytes, so the third picture starts 512 times the sum of the first two
  // into the file.
  const std::size_t thirdAt = 512 * (std::size_t{sizes[0]} + sizes[1]);
  // A packed picture has the letter L as its second byte, which shows that the offset hits the
  // start of one.
  ASSERT_EQ(world.level().roomPictures.at(thirdAt + 1), 'L');
  for (uint16_t number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    const room& shown = roomNumber(world, number);
    // Twice the 240 x 144 pixels of the picture data.
    EXPECT_EQ(shown.sdlSurface->w, 480);
    EXPECT_EQ(shown.sdlSurface->h, 288);
    EXPECT_TRUE(allPixels(shown, rawColour(roomPaletteWord(static_cast<uint8_t>(number)))));
  }
}

TEST(roomBackground, aPictureThatIsNotPackedIsDrawnEmptyWithOneWarning) {
  worldFixture world;
  world.roomPictures[1][2] = 'X';  // "LXB"
  world.build();
  ::testing::internal::CaptureStderr();
  // Room 2 is first built here, so its warning falls inside the capture.
  const room& broken = roomNumber(world, 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_NE(err.find("room 2"), std::string::npos) << err;
  EXPECT_TRUE(allPixels(broken, kFillColour));
  EXPECT_FALSE(world.level().isRealRoom(2));
  // The damaged picture rules out just its own room; room 3 is still found behind it.
  EXPECT_TRUE(world.level().isRealRoom(3));
}

// Records use up the allowance whichever room they belong to: 99 for room 2 and one for room 1
// make 100. If it were counted per room, room 1 would get a second overlay at x 96.
TEST(roomOverlays, recordsOfEveryRoomCountAgainstTheAllowanceOf100) {
  worldFixture world;
  world.overlays.clear();
  for (int record = 0; record < 99; ++record) world.overlays.push_back(overlayFor(2, 1, 4));
  world.overlays.push_back(overlayFor(1, 3, 5));  // the 100th record: read
  world.overlays.push_back(overlayFor(1, 6, 6));  // the 101st: not read
  world.build();
  const room& first = roomNumber(world, 1);
  ASSERT_EQ(first.overlays.size(), 1u);
  EXPECT_EQ(first.overlays[0]->x, 48);
  EXPECT_EQ(roomNumber(world, 2).overlays.size(), 99u);
}

TEST(roomOverlays, anOverlayIsPlacedInUnitsOf16AndUsesTheRoomsPalette) {
  worldFixture world;
  world.overlays = {{1, 3, 20, 3, 2, solidSprite(2, 3, 5)}};
  // The item, the enemy and the player are kept away from the sampled pixels, which then show just
  // overlay or background.
  world.items.clear();
  world.playerAt = {200, 100, 0};
  world.enemies[0].present = 0;
  world.build();
  world.level().titleTicks = 0;
  world.tickLevel();
  const virtualScreen& screen = *world.engine->screen;
  // x is 3 * 16 = 48 and the width 2 * 16 = 32, while y 20 and the 3 rows are plain pixels; the
  // screen doubles them all. The samples lie on both sides of the left, right and bottom edges.
  const uint32_t overlay = rawColour(roomPaletteWord(5));
  const uint32_t background = rawColour(roomPaletteWord(1));
  // Magnified: columns 96 to 159, rows 40 to 45.
  EXPECT_EQ(screen.pixelAt(95, 40), background);
  EXPECT_EQ(screen.pixelAt(96, 40), overlay);
  EXPECT_EQ(screen.pixelAt(159, 45), overlay);
  EXPECT_EQ(screen.pixelAt(160, 45), background);
  EXPECT_EQ(screen.pixelAt(96, 46), background);
}

// A record that cannot be drawn is left out. The walk goes on by the record's length: past the
// end of the records for the one whose data runs past the file.
TEST(roomOverlays, anOverlayThatCannotBeDrawnIsLeftOut) {
  // One record to place between two good ones, the warning that goes with it and the number of
  // overlays left in the room.
  struct unusable {
    overlayRecord record;
    const char* warning;  // empty: left out silently
    std::size_t overlaysBuilt;
  };
  // The record under test stands at 26, behind one with 10 bytes of fields and 16 of data. The
  // first case claims 100 rows of 10 strips, 8000 bytes it does not have, so the walk leaves the
  // file and the third record is lost. The second case brings its 16384 bytes and the third needs
  // none, so the record after them is still found.
  for (const auto& [record, warning, overlaysBuilt] :
       {unusable{
            {1, 0, 0, 100, 10, {}}, "the overlay record at 26: its data runs past the file", 1},
        unusable{{1, 0, 0, 1, 2048, std::vector<uint8_t>(2048 * 8, 0)},
                 "the overlay record at 26 is too large to draw",
                 2},
        unusable{{1, 0, 0, 0, 5, {}}, "", 2}}) {
    SCOPED_TRACE(warning);
    worldFixture world;
    world.overlays = {overlayFor(1, 3, 5), record, overlayFor(1, 4, 5)};
    ::testing::internal::CaptureStderr();
    world.build();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(err), std::string(warning).empty() ? 0 : 1) << err;
    // An empty text is found in any output, so for the silent case it is the count above that
    // decides.
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    const room& first = *world.level().currentRoom;
    ASSERT_EQ(first.overlays.size(), overlaysBuilt);
    EXPECT_EQ(first.overlays.front()->x, 48);
    EXPECT_EQ(first.overlays.back()->x, overlaysBuilt == 1 ? 48 : 64);
  }
}

TEST(roomItem, anItemWithoutWidthOrRowsIsLeftOutSilently) {
  // The first record has a width of 0 and the second has 0 rows.
  for (const itemRecord& item : {itemRecord{1, 1, 10, 10, 0, 1, 3, solidSprite(1, 3, 2)},
                                 itemRecord{1, 1, 10, 10, 2, 1, 0, {}}}) {
    worldFixture world;
    world.items = {item};
    ::testing::internal::CaptureStderr();
    world.build();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(world.level().currentRoom->item, nullptr);
  }
}

// Room 2 has two records and gets the one that comes first in the list. Room 1's record before it
// is passed over, and room 3, which has none, gets no item.
TEST(roomItem, theFirstRecordOfTheRoomBuildsTheItem) {
  worldFixture world;
  world.items = {{1, 1, 10, 10, 2, 1, 3, solidSprite(1, 3, 2)},
                 {2, 4, 60, 70, 2, 1, 5, solidSprite(1, 5, 3)},
                 {2, 5, 80, 90, 4, 2, 6, solidSprite(2, 6, 4)}};
  world.build();
  const room& second = roomNumber(world, 2);
  ASSERT_NE(second.item, nullptr);
  EXPECT_EQ(second.item->tag, 4);
  EXPECT_EQ(second.item->x, 60);
  EXPECT_EQ(second.item->y, 70);
  // One strip of 5 rows, 16 x 5 pixels, magnified by two.
  EXPECT_EQ(second.item->sdlSurface->w, 32);
  EXPECT_EQ(second.item->sdlSurface->h, 10);
  // Items take the shared palette.
  EXPECT_TRUE(allPixels(*second.item, rawColour(sharedPaletteWord(3))));
  EXPECT_EQ(roomNumber(world, 3).item, nullptr);
}

TEST(roomItem, anItemWhoseDataRunsPastTheImageIsLeftOutWithOneWarning) {
  worldFixture world;
  // 255 strips of 255 rows claim 520200 bytes, while the record brings none.
  world.items = {{1, 1, 10, 10, 2, 255, 255, {}}};
  ::testing::internal::CaptureStderr();
  world.build();
  // Room 1 was already built by the line above. Asking for it again inside the same capture shows
  // that the warning is not repeated.
  const room& rebuilt = roomNumber(world, 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_EQ(rebuilt.item, nullptr);
}

// In the fixture's placements rooms 1 and 3 have the flag set and rooms 2 and 4 do not.
TEST(roomEnemy, aRoomHasAnEnemyWhenItsPresentFlagIsSet) {
  worldFixture world;
  world.build();
  const room& first = roomNumber(world, 1);
  ASSERT_NE(first.enemy, nullptr);
  EXPECT_EQ(first.enemy->x, 100);
  EXPECT_EQ(first.enemy->y, 50);
  EXPECT_EQ(first.enemy->tag, 7);
  EXPECT_EQ(first.enemy->health, 53);
  EXPECT_EQ(roomNumber(world, 2).enemy, nullptr);
  ASSERT_NE(roomNumber(world, 3).enemy, nullptr);
  EXPECT_EQ(roomNumber(world, 3).enemy->tag, 8);
}

TEST(roomEnemy, theTableIsReadWithItsStride) {
  worldFixture world;
  world.layOut();
  // Room 2 of a table with stride 10 at the end of the image.
  std::vector<uint8_t> table(40, 0);
  // The table is four runs of 10 bytes, for the present flag, x, y and tag, and a room uses the
  // byte at its number less one in each run: 1, 11, 21 and 31 for room 2. Byte 0, the flag of room
  // 1, stays 0, so that room has no enemy.
  table[1] = 1;
  table[11] = 33;
  table[21] = 44;
  table[31] = 55;
  const uint32_t address = world.image.append(table);
  // For pictures file 40 the address stands at byte 80 of its table and the stride at byte 40 of
  // the other. Both have to be replaced before start packs the image.
  world.image.placeU32(gameImage::kEnemyPlacementAddresses + 2 * world.picturesFile, address);
  world.image.placeU16(gameImage::kEnemyPlacementStrides + world.picturesFile, 10);
  world.start();
  EXPECT_EQ(world.level().currentRoom->enemy, nullptr);
  const room& second = roomNumber(world, 2);
  ASSERT_NE(second.enemy, nullptr);
  EXPECT_EQ(second.enemy->x, 33);
  EXPECT_EQ(second.enemy->y, 44);
  EXPECT_EQ(second.enemy->tag, 55);
}

// The left edges are at 48, 64, 80 and 96, doubled on the screen to 96, 128, 160 and 192. Each of
// these samples also lies inside the picture drawn just before, so its colour tells which of the
// two was drawn later.
TEST(roomTick, laterPicturesCoverEarlierOnesAndThePlayerBarSteps) {
  worldFixture world;
  // Overlay, item, player and enemy, each 32 pixels wide, 16 pixels apart on rows 20 to 63.
  world.overlays = {{1, 3, 20, 44, 2, solidSprite(2, 44, 5)}};
  world.items = {{1, 0, 64, 20, 4, 2, 44, solidSprite(2, 44, 6)}};
  world.playerAt = {80, 20, 0};
  world.enemies[0] = {1, 96, 20, 0};
  world.build();
  world.level().titleTicks = 0;
  world.tickLevel();
  const virtualScreen& screen = *world.engine->screen;
  const graphicSurface& playerFrame = *world.player().currentFrame();
  const graphicSurface& enemyFrame = *world.level().currentRoom->enemy->currentFrame();
  EXPECT_EQ(screen.pixelAt(95, 40), rawColour(roomPaletteWord(1)));
  EXPECT_EQ(screen.pixelAt(96, 40), rawColour(roomPaletteWord(5)));
  EXPECT_EQ(screen.pixelAt(128, 40), rawColour(sharedPaletteWord(6)));
  EXPECT_EQ(screen.pixelAt(160, 40), playerFrame.pixelAt(0, 0));
  EXPECT_EQ(screen.pixelAt(192, 40), enemyFrame.pixelAt(0, 0));
  // The enemy's last pixel: 192 + 63 across and 40 + 87 down.
  EXPECT_EQ(screen.pixelAt(255, 127), enemyFrame.pixelAt(63, 87));
  // The first tick leaves the player's bar at 0 and the next two raise it to 2.
  EXPECT_EQ(world.engine->hud->playerBarLevel, 0);
  world.tickLevel();
  world.tickLevel();
  EXPECT_EQ(world.engine->hud->playerBarLevel, 2);
  EXPECT_EQ(world.engine->hud->enemyBarLevel, 0);
}

// A table address past the image: that part stays empty, with one warning, and the rest of the
// room is built.
TEST(roomTables, aTablePastTheImageLeavesItsPartEmptyWithOneWarning) {
  struct brokenTable {
    std::string what;
    std::size_t addressAt;
  };
  // Supplies just the default picturesFile for the table offset below and is never built.
  worldFixture probe;
  const std::size_t levelOne = gameImage::kLevelRecords;
  for (const auto& broken :
       {brokenTable{"sizes", levelOne + 2}, brokenTable{"items", levelOne + 6},
        brokenTable{"enemies", gameImage::kEnemyPlacementAddresses + 2 * probe.picturesFile}}) {
    SCOPED_TRACE(broken.what);
    worldFixture world;
    // Gives room 3 an item beside its picture and its enemy, so that the loss of each part can be
    // seen.
    world.items.push_back({3, 2, 10, 10, 2, 1, 3, solidSprite(1, 3, 2)});
    world.layOut();
    world.image.placeU32(broken.addressAt, 0x7FFFFFF0);
    // Room 1 is built in here from the same broken table, so the capture opens afterwards and
    // counts just what room 3 reports.
    world.start();
    ::testing::internal::CaptureStderr();
    const room& third = roomNumber(world, 3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(err), 1) << err;
    // Each comparison works both ways: a part is missing in its own case and present in the other
    // two. Without the sizes the place of room 3's picture is unknown.
    EXPECT_EQ(allPixels(third, kFillColour), broken.what == "sizes");
    EXPECT_EQ(third.item == nullptr, broken.what == "items");
    EXPECT_EQ(third.enemy == nullptr, broken.what == "enemies");
  }
}

}  // namespace
}  // namespace Sablewind
