// The panel's tick copies only the part of each bar layer that pieces were drawn into; the
// frames it gives must be those of copying both whole layers, whatever the bars did. The game
// step's drawing of the fill and the tick in one must give the frames of the two.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "graphics/blit.h"
#include "graphics/surfaceTesting.h"
#include "screens/hud.h"
#include "screens/screenDataSet.h"

namespace Sablewind {
namespace {

// What the tick draws when it copies the panel and both whole layers.
std::vector<uint32_t> wholeLayersFrame(const Sablewind::hud& status,
                                       const std::vector<uint32_t>& before) {
  auto screen = testing::surfaceWithPixels(640, 400, before);
  blit(&status, 0, 0, *screen, kFillColour, kFillColour);
  blit(status.playerLayer.get(), 0, 0, *screen, kFillColour, kFillColour);
  blit(status.enemyLayer.get(), 0, 0, *screen, kFillColour, kFillColour);
  return testing::pixelsOf(*screen);
}

TEST(hudDrawnArea, EveryFrameEqualsTheCopyOfBothWholeLayers) {
  testing::screenDataSet data;
  auto machine = data.startEngine();
  Sablewind::hud& status = *machine->hud;
  struct step {
    const char* name;
    std::function<void()> act;
  };
  auto repeat = [](int times, std::function<void()> act) {
    return [=] {
      for (int i = 0; i < times; ++i) act();
    };
  };
  const step steps[] = {
      {"nothing drawn", [] {}},
      {"player bar grown to the last piece (past the bottom edge)",
       repeat(34, [&] { status.stepPlayerBar(33); })},
      {"player bar shrunk to 20", repeat(13, [&] { status.stepPlayerBar(20); })},
      {"three enemy pieces", repeat(3, [&] { status.stepEnemyBar(3); })},
      {"enemy bar emptied", [&] { status.resetEnemyBar(); }},
      {"one enemy piece again", [&] { status.stepEnemyBar(1); }},
      {"both bars emptied", [&] { status.resetBarLayers(); }},
      {"two player pieces", repeat(2, [&] { status.stepPlayerBar(33); })},
  };
  std::mt19937 random(9);
  for (const auto& [name, act] : steps) {
    act();
    // A back buffer on which no pixel of a layer could go unnoticed.
    std::vector<uint32_t> before(640 * 400);
    for (auto& pixel : before) pixel = static_cast<uint32_t>(random());
    std::copy(before.begin(), before.end(), machine->screen->pixels().begin());
    status.tick();
    ASSERT_EQ(testing::pixelsOf(*machine->screen), wholeLayersFrame(status, before)) << name;
  }
}

// The game step draws the fill and the HUD's tick as one: its frame must be theirs, whatever
// the back buffer held and whatever the panel holds, key pixels included.
TEST(hudDrawnArea, DrawingOverTheFillEqualsTheFillFollowedByTheTick) {
  testing::screenDataSet data;
  auto machine = data.startEngine();
  Sablewind::hud& status = *machine->hud;
  for (int call = 0; call < 20; ++call) status.stepPlayerBar(33);
  status.stepEnemyBar(2);
  status.stepEnemyBar(2);
  std::mt19937 random(12);
  const std::pair<const char*, std::function<void()>> panels[] = {
      {"the panel as loaded", [] {}},
      {"with key pixels",
       [&] {
         for (uint32_t& pixel : status.pixels())
           if (random() % 5 == 0) pixel = kFillColour;
       }},
      {"blank", [&] { status.fill(kFillColour); }},
  };
  for (const auto& [name, change] : panels) {
    change();
    std::vector<uint32_t> before(640 * 400);
    for (auto& pixel : before) pixel = static_cast<uint32_t>(random());
    std::copy(before.begin(), before.end(), machine->screen->pixels().begin());
    machine->screen->fill(kFillColour);
    status.tick();
    const auto expected = testing::pixelsOf(*machine->screen);

    std::copy(before.begin(), before.end(), machine->screen->pixels().begin());
    status.drawOverFill();
    ASSERT_EQ(testing::pixelsOf(*machine->screen), expected) << name;
  }
}

}  // namespace
}  // namespace Sablewind
