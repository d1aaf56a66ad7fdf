/*
 * Checks a level from its title picture to its last room: the title's rows and countdown, stepping
 * with the fire key, missing or short data files, and the player's start. Tests build a
 * worldFixture, or an engine by hand for the short image, advance it with ticks and compare
 * pixels, the level's fields or captured stderr. A capture has to begin before the step that reads
 * the data. Setting titleTicks to 0 skips the title, so that the next tick shows the current room.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "authoring/packer.h"
#include "data/gameImage.h"
#include "engine/input.h"
#include "screens/hud.h"
#include "support/temporaryDirectory.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"
#include "world/worldFixture.h"
#include "world/worldTestSupport.h"

namespace Sablewind {
namespace {

using testing::rawColour;
using testing::rowIs;
using testing::sharedPaletteWord;
using testing::worldFixture;

// The colour of one row of the fixture's title data, whose rows cycle through palette entries 1 to
// 15: row 14 has entry 15 and row 15 has entry 1 again.
uint32_t titleRowColour(int dataRow) {
  return rawColour(sharedPaletteWord(static_cast<uint8_t>(1 + dataRow % 15)));
}

// Every row of the magnified title picture: the title data from its first row, the level's
// strip on rows 96 to 134 for levels 2 to 6, and 255 everywhere else.
TEST(levelTitle, titleRowsAndStripOfEachLevel) {
  for (int32_t levelNumber = 1; levelNumber <= 6; ++levelNumber) {
    SCOPED_TRACE(levelNumber);
    worldFixture world;
    world.levelNumber = levelNumber;
    world.build();
    const graphicImage& title = *world.level().titlePicture;
    ASSERT_EQ(title.sdlSurface->h, 272);
    // Level 1's 89 title rows stand at 17 to 105, those of the other levels at 0 to 88.
    const int firstTitleRow = levelNumber == 1 ? 17 : 0;
    for (int row = 0; row < 136; ++row) {
      uint32_t expected = kFillColour;
      if (row >= firstTitleRow && row < firstTitleRow + 89)
        expected = titleRowColour(row - firstTitleRow);
      // Level 2 gives entry 10 and level 6 entry 14. Rows 89 to 95 and row 135 keep the fill
      // colour.
      if (levelNumber > 1 && row >= 96 && row <= 134) {
        expected = rawColour(sharedPaletteWord(static_cast<uint8_t>(8 + levelNumber)));
      }
      // The surface is the picture magnified by two, 272 rows for 136, so each picture row has to
      // appear on two rows.
      ASSERT_TRUE(rowIs(title, 2 * row, expected) && rowIs(title, 2 * row + 1, expected))
          << "row " << row;
    }
  }
}

TEST(levelTitle, missingTitleFileLeavesTheTitleEmptyWithOneWarning) {
  worldFixture world;
  // Without titleFile, start skips that one file and still writes the rest, so the single warning
  // belongs to the title.
  world.titleFile.reset();
  ::testing::internal::CaptureStderr();
  world.build();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::warningLines(err), 1) << err;
  // Hexadecimal 17 is 23, the number of the title file.
  EXPECT_NE(err.find("$00000017"), std::string::npos) << err;
  const auto pixels = world.level().titlePicture->pixels();
  EXPECT_TRUE(
      std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kFillColour; }));
}

// A built level 1 at the start of its title, with checks that tell from one or two screen pixels
// whether the last tick drew the title or a room.
class levelTicks : public ::testing::Test {
 protected:
  void SetUp() override { world.build(); }
  // Level 1's title leaves its top rows empty; room 1 is all colour 1 of the rooms' palette.
  bool showsTitle() const {
    // Row 34 is the magnified row 17, the first with title data. Both pixels are needed, since a
    // screen on which nothing was drawn would pass the first check alone.
    return engine().screen->pixelAt(0, 0) == kFillColour &&
           engine().screen->pixelAt(0, 2 * 17) == titleRowColour(0);
  }
  bool showsRoom(uint8_t colour) const {
    return engine().screen->pixelAt(0, 0) == rawColour(testing::roomPaletteWord(colour));
  }
  const Sablewind::engine& engine() const { return *world.engine; }
  worldFixture world;
};

// The count starts at 256 and falls by one a tick. The 256th tick brings it to 0 yet still draws
// the title; the room appears on tick 257.
TEST_F(levelTicks, theTitleLastsExactly256Ticks) {
  for (int tick = 1; tick <= 256; ++tick) {
    world.tickLevel();
    ASSERT_TRUE(showsTitle()) << "tick " << tick;
  }
  EXPECT_EQ(world.level().titleTicks, 0);
  world.tickLevel();
  EXPECT_TRUE(showsRoom(1));
}

// Fire clears the count and is used up in the same tick, which still draws the title. The next
// tick runs without a key and shows room 1, so one press cannot both end the title and leave the
// first room.
TEST_F(levelTicks, fireOnTheFirstTitleTickEndsTheTitleButDoesNotStepRooms) {
  world.tickLevel(kKeyFire);
  EXPECT_TRUE(showsTitle());
  EXPECT_EQ(world.level().titleTicks, 0);
  EXPECT_EQ(world.engine->input->key, 0);
  world.tickLevel();
  EXPECT_TRUE(showsRoom(1));
  EXPECT_EQ(world.level().currentRoomNumber, 1);
  EXPECT_EQ(world.level().rooms.size(), 1u);
}

TEST_F(levelTicks, otherKeysAreTakenAndDoNothing) {
  world.tickLevel(kKeyRight);
  // One ordinary countdown step from 256: the key was cleared but did not shorten the title.
  EXPECT_EQ(world.level().titleTicks, 255);
  EXPECT_EQ(world.engine->input->key, 0);
  world.level().titleTicks = 0;
  // Fire together with up is in the list because a key value with another bit beside fire does not
  // count as fire.
  for (int32_t key : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyFire | kKeyUp}) {
    world.tickLevel(key);
    EXPECT_EQ(world.engine->input->key, 0);
    EXPECT_EQ(world.level().currentRoomNumber, 1);
  }
}

// Each room left is released: it can never be shown again, since rooms are entered forward.
TEST_F(levelTicks, eachFireStepsToTheNextRoomEmptiesTheEnemyBarAndReleasesTheRoomLeft) {
  world.level().titleTicks = 0;
  for (uint8_t next = 2; next <= 4; ++next) {
    // A level other than 0 before each press, so that the 0 below must come from the step.
    world.engine->hud->enemyBarLevel = 5;
    world.tickLevel(kKeyFire);
    EXPECT_TRUE(showsRoom(next));
    EXPECT_EQ(world.engine->hud->enemyBarLevel, 0);
    ASSERT_EQ(world.level().rooms.size(), 1u);
    EXPECT_EQ(world.level().findRoom(next - 1), nullptr);
  }
  EXPECT_EQ(world.level().currentRoomNumber, 4);
  EXPECT_EQ(world.level().findRoom(4), world.level().currentRoom);
  EXPECT_EQ(world.level().currentRoom->number, 4);
}

// Three presses lead from room 1 to room 4, the last with a picture. The fourth is used up without
// a warning and neither builds a room 5 nor releases room 4.
TEST_F(levelTicks, fireAfterTheLastRealRoomIsTakenAndTheRoomStays) {
  world.level().titleTicks = 0;
  for (int press = 0; press < 3; ++press) world.tickLevel(kKeyFire);
  ASSERT_EQ(world.level().currentRoomNumber, 4);
  ::testing::internal::CaptureStderr();
  world.tickLevel(kKeyFire);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(world.engine->input->key, 0);
  EXPECT_EQ(world.level().currentRoomNumber, 4);
  EXPECT_EQ(world.level().rooms.size(), 1u);
  EXPECT_EQ(world.level().findRoom(5), nullptr);
  EXPECT_TRUE(showsRoom(4));
}

// Files $28 and $29 are 40 and 41, the fixture's room pictures and its room data. Without them
// room 1 is still built, but fire finds no room 2 to step to.
TEST(levelFiles, missingRoomFilesLeaveTheRoomsEmptyWithOneWarningEach) {
  worldFixture world;
  world.writeRoomFiles = false;
  ::testing::internal::CaptureStderr();
  world.build();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::warningLines(err), 2) << err;
  EXPECT_NE(err.find("$00000028: missing"), std::string::npos) << err;
  EXPECT_NE(err.find("$00000029: missing"), std::string::npos) << err;
  const room& first = *world.level().currentRoom;
  EXPECT_TRUE(first.overlays.empty());
  const auto pixels = first.pixels();
  EXPECT_TRUE(
      std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kFillColour; }));
  world.level().titleTicks = 0;
  world.tickLevel(kKeyFire);
  EXPECT_EQ(world.level().currentRoomNumber, 1);
}

// An image that ends (extra room included) between the animation descriptors and the level's
// records: each record that is missing or unusable is one warning, and the level still runs.
TEST(levelFiles, anImageShorterThanItsRecordsGivesOneWarningPerRecord) {
  testing::temporaryDirectory directory;
  const packLayer lz[] = {packLayer::lz};
  // Only 1000 bytes once unpacked, so the records looked up at fixed offsets lie beyond the end.
  directory.write("data/Game",
                  writePackedFile(std::vector<uint8_t>(1000, 0), lz, packTail::mayPad));
  Sablewind::engine engine(1, engineSettings{(directory.path() / "data").string(), true});
  ::testing::internal::CaptureStderr();
  engine.player = std::make_unique<actorPlayer>(&engine);
  engine.player->preload();
  engine.level = std::make_unique<level>(&engine, 1);
  engine.level->titleTicks = 0;
  for (int press = 0; press < 3; ++press) {
    engine.input->key = kKeyFire;
    engine.level->tick();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The title file, the level record and the player start give one warning each and the four
  // player groups one each, seven in all. The list below names just groups 0 and 3 of the four.
  EXPECT_EQ(testing::warningLines(err), 7) << err;
  for (const char* expected :
       {"$00000017: missing", "Game: the record of level 1 lies past the image",
        "Game: player group 0: its frame data lies outside the image; its set table does not fit",
        "Game: player group 3: its frame data lies outside the image; its set table does not fit",
        "Game: the player start of level 1 lies past the image"}) {
    EXPECT_NE(err.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(engine.level->rooms.size(), 1u);
  const auto frame = engine.player->currentFrame()->pixels();
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return p == kFillColour; }));
}

TEST(levelStart, thePlayerStartsWhereTheRecordSays) {
  worldFixture world;
  world.levelNumber = 3;
  // layOut comes first because it writes the regular start record that is replaced next. Records
  // are 5 bytes long, so level 3's begins at byte 10. start then packs the image, after which a
  // change would come too late.
  world.layOut();
  // x, y + 1, two bytes not read, group + 1; a stored y of 0 gives 0xFFFF.
  world.image.place(gameImage::kPlayerStarts + 2 * 5, std::array<uint8_t, 5>{77, 0, 9, 9, 3});
  world.start();
  EXPECT_EQ(world.player().x, 77);
  EXPECT_EQ(world.player().y, 0xFFFF);
  EXPECT_EQ(world.player().groupNumber, 2);
}

}  // namespace
}  // namespace Sablewind
