/*
 * Writes the demo data set to a temporary directory once, then starts headless engines on it and
 * checks what they load, build and draw against the demo tables. The first tests look at the files
 * themselves, their lookup and their unpacked sizes; later ones go through rooms, actors, the
 * player bar and the story page, and the last compares repeated builds byte by byte. The directory
 * is shared by the suite and only read after setup, while each test that needs an engine starts
 * its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "authoring/demo/demoDataSet.h"
#include "authoring/demo/demoLevels.h"
#include "authoring/demo/demoScreens.h"
#include "authoring/demo/demoTexts.h"
#include "data/gameData.h"
#include "data/packedFile.h"
#include "engine/engine.h"
#include "graphics/animationFrame.h"
#include "screens/hud.h"
#include "support/temporaryDirectory.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {
namespace {

using demo::demoFile;
using demo::demoLevels;

// Pixel value taken as not painted: a finished room must contain none, and the player bar's layer
// must show it everywhere outside the bar.
constexpr uint32_t kFill = 255;
constexpr uint32_t kSpriteKey = 0xE0E0E0;

// One data set on disk for the whole suite, written by the same function as the tool uses.
class demoDataSetTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so directory_ is null until then and
  // startEngine must not be called earlier.
  static void SetUpTestSuite() {
    directory_ = std::make_unique<testing::temporaryDirectory>();
    demo::writeDemoDataSet(directory_->path());
  }
  static void TearDownTestSuite() { directory_.reset(); }

  static std::unique_ptr<engine> startEngine(int32_t levelNumber) {
    engineSettings settings;
    settings.dataDirectory = directory_->path().string();
    settings.headless = true;
    return std::make_unique<engine>(levelNumber, settings);
  }

  static std::unique_ptr<testing::temporaryDirectory> directory_;
};

std::unique_ptr<testing::temporaryDirectory> demoDataSetTest::directory_;

bool isNumbered(const demoFile& file) {
  return file.path.find('$') != std::string::npos;
}

// Reads the digits after the '$' as hexadecimal, so "Disk1/$00000017" gives 23. Call it only when
// isNumbered is true: without a '$', npos + 1 wraps to 0 and the path is parsed from its start,
// which would turn "Corvane" into 12.
uint32_t numberOf(const demoFile& file) {
  return static_cast<uint32_t>(std::stoul(file.path.substr(file.path.find('$') + 1), nullptr, 16));
}

// Reverses each row and keeps the row order: with a width of 4, pixel 5 (row 1, column 1) moves to
// 4 + 4 - 1 - 1 = 6. The width must not be 0 and the pixels must form whole rows, or the target
// index can pass the end.
std::vector<uint32_t> mirrorImage(std::span<const uint32_t> pixels, int width) {
  std::vector<uint32_t> mirrored(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto row = i / static_cast<std::size_t>(width),
               column = i % static_cast<std::size_t>(width);
    mirrored[row * static_cast<std::size_t>(width) + static_cast<std::size_t>(width) - 1 - column] =
        pixels[i];
  }
  return mirrored;
}

// Copies into a vector because spans have no == to compare their contents with.
std::vector<uint32_t> pixelsOf(const graphicSurface& surface) {
  return {surface.pixels().begin(), surface.pixels().end()};
}

TEST_F(demoDataSetTest, everyFileIsFoundByTheEnginesLookup) {
  // The loaders below take a number or a name but no folder, so an engine is started on the
  // suite's directory first and kept alive while they run.
  const auto game = startEngine(1);
  const auto files = demo::buildDemoDataSet();
  ASSERT_EQ(files.size(), 17u);  // 3 named files, the panel, the titles, 2 files per level
  for (const demoFile& file : files) {
    SCOPED_TRACE(file.path);
    const auto read =
        isNumbered(file) ? loadNumberedFile(numberOf(file)) : loadNamedFile(file.path);
    ASSERT_TRUE(read.ok()) << read.problem;
    // The loader hands back the file as stored, still packed; unpacking is a separate step.
    EXPECT_EQ(*read.bytes, file.bytes);
  }
  for (uint32_t number : {22u, 23u}) EXPECT_TRUE(loadNumberedFile(number).ok()) << number;
  for (int levelNumber = 1; levelNumber <= demo::kLevels; ++levelNumber) {
    const uint16_t pictures = demo::demoPicturesFile(levelNumber);
    EXPECT_TRUE(loadNumberedFile(pictures).ok()) << levelNumber;
    EXPECT_TRUE(loadNumberedFile(pictures + 1u).ok()) << levelNumber;
  }
}

TEST_F(demoDataSetTest, packedFilesUnpackToWholePictures) {
  struct packedCase {
    std::string path;
    unsigned layers;
    std::size_t unpackedAtLeast;
  };
  const packedCase cases[] = {
      {"Game", 1, 51560},
      {"Tessary", 2, 32128},  // a screen picture: 128-byte header and 32,000
                              // bytes of planes
      {"Corvane", 2, 32128},
      {"$00000016", 1, 32128},
      {"Disk1/$00000017", 1, 10680 + 6 * 4680},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.path);
    const auto bytes = directory_->read(expected.path);
    ASSERT_TRUE(hasPackedSignature(bytes));
    EXPECT_EQ(bytes[0], expected.layers);
    const unpackResult unpacked = unpackFile(bytes, 0);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error;
    // A lower bound, so a file may unpack to more than the pictures need, but not to less.
    EXPECT_GE(unpacked.unpackedLength, expected.unpackedAtLeast);
  }
}

// Every level, through the engine's own level, rooms and actors: the rooms the tables promise
// are all real, each has its background, overlays, item and enemy, and nothing warns.
TEST_F(demoDataSetTest, everyRoomOfEveryLevelBuildsCompleteWithoutWarnings) {
  for (int levelNumber = 1; levelNumber <= demo::kLevels; ++levelNumber) {
    SCOPED_TRACE("level " + std::to_string(levelNumber));
    const demo::demoLevel& expected = demoLevels()[static_cast<std::size_t>(levelNumber - 1)];
    ::testing::internal::CaptureStderr();
    // Started after the capture begins, so that warnings from loading count as well as those from
    // building.
    const auto game = startEngine(levelNumber);
    game->build();
    Sablewind::level& shown = *game->level;
    std::size_t rooms = 0;
    // Room numbers start at 1 and the plan's index at 0, so room 1 is compared with rooms[0]. The
    // first number that is not real ends the loop; the check inside catches too many rooms before
    // the plan is indexed, and the one after the loop catches too few.
    for (uint16_t number = 1; shown.isRealRoom(number); ++number, ++rooms) {
      ASSERT_LT(rooms, expected.rooms.size());
      const demo::demoRoom& plan = expected.rooms[rooms];
      const room& built = *shown.getOrCreateRoom(number);
      EXPECT_EQ(std::count(built.pixels().begin(), built.pixels().end(), kFill), 0) << number;
      EXPECT_EQ(built.overlays.size(), plan.overlays.size()) << number;
      // Has to be an ASSERT: once both sides agree, a planned item proves that the pointer read
      // below is not null. The enemy is handled the same way.
      ASSERT_EQ(built.item != nullptr, plan.item.has_value()) << number;
      if (plan.item) {
        EXPECT_EQ(built.item->x, plan.item->x) << number;
      }
      ASSERT_EQ(built.enemy != nullptr, plan.enemy.has_value()) << number;
      if (plan.enemy) {
        EXPECT_EQ(built.enemy->x, plan.enemy->x) << number;
      }
    }
    EXPECT_EQ(rooms, expected.rooms.size());
    EXPECT_EQ(game->player->x, expected.start.x);
    EXPECT_EQ(game->player->y, expected.start.y);
    EXPECT_EQ(game->player->groupNumber, expected.start.group);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

// Groups 1 and 3 carry the mirror mark: the hero shows the mirror images of groups 0 and 2.
// Its background is the sprites' key colour, so the blits leave it out.
TEST_F(demoDataSetTest, theHeroFacesBothWaysOnATransparentBackground) {
  const auto game = startEngine(1);
  game->build();
  actorPlayer& hero = *game->player;
  auto shownFrame = [&](uint32_t group) -> animationFrame& {
    return *hero.groups.at(group).sets.at(0).frame(6);
  };
  for (const auto& [facing, mirrored] : {std::pair{0u, 1u}, std::pair{2u, 3u}}) {
    SCOPED_TRACE("group " + std::to_string(mirrored));
    const animationFrame& original = shownFrame(facing);
    EXPECT_EQ(pixelsOf(shownFrame(mirrored)), mirrorImage(original.pixels(), original.width));
  }
  EXPECT_NE(pixelsOf(shownFrame(0)), pixelsOf(shownFrame(2)));  // standing and ready differ
  const auto pixels = pixelsOf(shownFrame(0));
  // The two bounds catch opposite mistakes: too few key pixels mean an opaque background, too many
  // mean that hardly any figure was drawn.
  const auto transparent = std::count(pixels.begin(), pixels.end(), kSpriteKey);
  EXPECT_GT(transparent, static_cast<long>(pixels.size() / 3));
  EXPECT_LT(transparent, static_cast<long>(pixels.size() * 4 / 5));
  EXPECT_EQ(pixels.front(), kSpriteKey);
}

// Every frame that a set lists (8 per set, 14 sets, 4 groups) lies inside its frame data,
// the mirrored blocks included, and shows a figure.
TEST_F(demoDataSetTest, everyListedFrameOfBothActorsShowsAFigure) {
  const auto game = startEngine(1);
  game->build();
  ::testing::internal::CaptureStderr();
  // Room 2 is created here, after the capture has begun, so its warnings count too. The pointers
  // are borrowed from the engine and the room, so game must outlive them.
  actor* const actors[] = {game->player.get(), game->level->getOrCreateRoom(2)->enemy.get()};
  for (actor* shown : actors) {
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->groups.size(), 4u);
    for (auto& [groupNumber, group] : shown->groups) {
      ASSERT_EQ(group.sets.size(), 14u);
      for (auto& [setNumber, set] : group.sets)
        for (uint32_t frameNumber = 0; frameNumber < 8; ++frameNumber) {
          const auto pixels = pixelsOf(*set.frame(frameNumber));
          // Leaves out both the background and unpainted pixels, so a frame that was never drawn
          // counts as 0 and fails.
          const auto figure = std::count_if(pixels.begin(), pixels.end(), [](uint32_t pixel) {
            return pixel != kSpriteKey && pixel != kFill;
          });
          EXPECT_GT(figure, 400) << "group " << groupNumber << " set " << setNumber << " frame "
                                 << frameNumber;
        }
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// 34 pieces of two columns each make one unbroken bar in the panel's bottom strip.
TEST_F(demoDataSetTest, thePlayerBarGrowsIntoOneUnbrokenBar) {
  const auto game = startEngine(1);
  for (int piece = 0; piece < demo::kPlayerBarPieces; ++piece) game->hud->stepPlayerBar(33);
  const graphicImage& layer = *game->hud->playerLayer;
  // The layer has two pixels for each panel unit in both directions, hence the factor 2. The bar's
  // 34 x 2 = 68 columns are therefore 136 pixels wide, and right is the first column past it.
  const int left = 2 * demo::kPlayerBarLeft,
            right =
                2 * (demo::kPlayerBarLeft + demo::kPlayerBarPieces * demo::kPlayerBarPieceWidth);
  for (int row = 2 * demo::kPlayerBarTop; row < 2 * (demo::kPlayerBarTop + demo::kPlayerBarRows);
       ++row) {
    const auto line =
        layer.pixels().subspan(static_cast<std::size_t>(row * layer.width), layer.width);
    for (int column = 0; column < layer.width; ++column) {
      const bool inBar = column >= left && column < right;
      // Comparing the two conditions finds a gap inside the bar as well as paint outside it.
      EXPECT_EQ(line[static_cast<std::size_t>(column)] != kFill, inBar)
          << "row " << row << " column " << column;
    }
  }
}

// The story page shows through the panel's black window during the second logo sequence.
TEST_F(demoDataSetTest, theStoryPageLiesInsideThePanelsBlackWindow) {
  const auto game = startEngine(1);
  const graphicTextScreen* story = getTextScreen(6);
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->lines, demo::demoTextScreens()[6]);
  for (const textRecord& line : story->lines) {
    SCOPED_TRACE(line.text);
    // Columns count characters 8 units wide while top is already in units: 25 characters from
    // column 5 end at 8 x 30 = 240, which just fits.
    const int right = 8 * (line.column + static_cast<int>(line.text.size()));
    EXPECT_LE(right, 240);
    EXPECT_LE(line.top + 8, 144);
    // The panel is black under the line's cells (its blit leaves black out).
    for (int x = 8 * line.column; x < right; ++x)
      for (int y = line.top; y < line.top + 8; ++y)
        ASSERT_EQ(game->hud->pixels()[static_cast<std::size_t>(2 * y * game->hud->width + 2 * x)],
                  0u)
            << x << "," << y;
  }
}

TEST_F(demoDataSetTest, everyRunGivesTheSameBytes) {
  // Two builds in one process are compared with each other and with the files written at setup, so
  // output that depends on unseeded random numbers or on leftover state shows up. The sizes must
  // match first, because second is indexed by the length of first.
  const auto first = demo::buildDemoDataSet();
  const auto second = demo::buildDemoDataSet();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].path, second[i].path);
    EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].path;
    EXPECT_EQ(directory_->read(first[i].path), first[i].bytes) << first[i].path;
  }
}

}  // namespace
}  // namespace Sablewind
