// The game step leaves out of the fill and the panel the rows that the level's first picture
// (the title or the room's background) draws over whole. Its frames must be those of drawing in
// painter's order, the fill, the panel and its bars, then the level, whatever the back buffer
// held before: a pixel left out that the level does not draw over shows what was there.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "graphics/blit.h"
#include "graphics/kernelTargets.h"
#include "graphics/surfaceTesting.h"
#include "screens/hud.h"
#include "world/level.h"
#include "world/room.h"
#include "world/worldFixture.h"

namespace Sablewind {
namespace {

using testing::worldFixture;

struct gameStepCase {
  const char* name;
  std::function<void(worldFixture&)> layOut;  // before the engine is built
  std::function<void(engine&)> prepare;       // on the engine built
  std::vector<int32_t> keys;                  // the key released before each pass
  bool leavesOut;                             // whether some pass leaves a part out
};

void noLayOut(worldFixture&) {}

void endTitle(engine& game) {
  game.level->titleTicks = 0;
}

const std::vector<int32_t> kQuietPasses(5, 0);

// Keys on the last pass of the title, then fire each time the room has been shown three times.
std::vector<int32_t> throughEveryRoom() {
  std::vector<int32_t> keys(3, 0);
  for (int room = 1; room <= 4; ++room) keys.insert(keys.end(), {0, 0, 0, kKeyFire});
  keys.insert(keys.end(), {kKeyFire, 0, 0, 0});
  return keys;
}

const gameStepCase kCases[] = {
    {"the title of level 1, empty above and below its rows", noLayOut, [](engine&) {}, kQuietPasses,
     true},
    {"fire ends the title and then steps through every room, past the last; room 2 is shorter",
     [](worldFixture& world) {
       world.roomPictures[1] = writeRoomPicture(testing::solidPlanes(240, 100, 2));
     },
     [](engine& game) { game.level->titleTicks = 3; }, throughEveryRoom(), true},
    {"a room with key pixels in three rows", noLayOut,
     [](engine& game) {
       endTitle(game);
       room& shown = *game.level->currentRoom;
       shown.pixelRow(0)[5] = kFillColour;
       shown.pixelRow(150)[479] = kFillColour;
       shown.pixelRow(160)[0] = kFillColour;
     },
     kQuietPasses, true},
    {"a room whose picture ends after 100 of its rows",
     [](worldFixture& world) {
       world.roomPictures[0] = writeRoomPicture(testing::solidPlanes(240, 100, 1));
     },
     endTitle, kQuietPasses, true},
    {"a room drawn empty", noLayOut,
     [](engine& game) {
       endTitle(game);
       game.level->currentRoom->fill(kFillColour);
     },
     kQuietPasses, false},
    {"a panel with key pixels under the room and beside it", noLayOut,
     [](engine& game) {
       endTitle(game);
       const auto panel = game.hud->pixels();
       for (std::size_t at = 0; at < panel.size(); at += 7) panel[at] = kFillColour;
     },
     kQuietPasses, true},
    {"a panel drawn empty, all fill around the room", noLayOut,
     [](engine& game) {
       endTitle(game);
       game.hud->fill(kFillColour);
     },
     kQuietPasses, true},
};

class gameStep : public ::testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override { useKernelTarget(GetParam()); }
  void TearDown() override { useKernelTarget(0); }
};

TEST_P(gameStep, DrawsThePaintersOrderWhateverTheBackBufferHeld) {
  for (const gameStepCase& c : kCases) {
    worldFixture stepped;
    worldFixture painted;
    for (worldFixture* world : {&stepped, &painted}) {
      c.layOut(*world);
      world->build();
      c.prepare(*world->engine);
    }
    std::mt19937 random(5);
    bool leftOut = false;
    for (std::size_t pass = 0; pass < c.keys.size(); ++pass) {
      stepped.engine->input->key = painted.engine->input->key = c.keys[pass];
      leftOut = leftOut || !stepped.level().drawnWholeNext().empty();
      for (uint32_t& pixel : stepped.engine->screen->pixels()) pixel = random();
      stepped.engine->gameStep();

      painted.engine->screen->fill(kFillColour);
      painted.engine->hud->tick();
      painted.level().tick();
      ASSERT_EQ(testing::pixelsOf(*stepped.engine->screen),
                testing::pixelsOf(*painted.engine->screen))
          << c.name << ", pass " << pass + 1;
    }
    EXPECT_EQ(leftOut, c.leavesOut) << c.name;
    EXPECT_EQ(stepped.level().currentRoomNumber, painted.level().currentRoomNumber) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(runnable, gameStep, ::testing::ValuesIn(runnableKernelTargets()),
                         [](const auto& info) { return kernelTargetName(info.param); });

}  // namespace
}  // namespace Sablewind
