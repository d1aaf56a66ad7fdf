/*
 * Runs an engine without a window and puts its player, level and rooms in the state a tool wants
 * to look at. The constructor makes the player, and enterLevel has to come before realRooms, which
 * asks the current level. composeRoom draws through the engine's HUD and the player's health.
 */
#include "toolkit/headlessGame.h"

#include "graphics/graphicSurface.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {

headlessGame::headlessGame(const dataFolders& data, headlessScope scope) {
  engineSettings settings;
  settings.dataDirectory = data.directory.string();
  for (const auto& mod : data.mods) settings.modDirectories.push_back(mod.string());
  settings.headless = true;
  engine_ = std::make_unique<Sablewind::engine>(1, settings);
  // What engine::build does before the level, which each caller chooses.
  if (scope == headlessScope::everyPicture) {
    engine_->firstIntro = std::make_unique<introTessary>(engine_.get());
    engine_->secondIntro = std::make_unique<intro>(engine_.get());
  }
  engine_->player = std::make_unique<actorPlayer>(engine_.get());
  if (scope == headlessScope::everyPicture) engine_->player->preload();
}

level& headlessGame::enterLevel(int32_t number) {
  // The old level is destroyed before the new one is built, so a reference from an earlier call
  // ends here.
  engine_->level.reset();
  engine_->level = std::make_unique<Sablewind::level>(engine_.get(), number);
  return *engine_->level;
}

std::vector<uint16_t> headlessGame::realRooms(uint16_t limit) const {
  std::vector<uint16_t> numbers;
  // Stops at the first gap: with rooms 1, 2 and 4 real, the result is 1 and 2.
  for (uint16_t number = 1; number <= limit && engine_->level->isRealRoom(number); ++number)
    numbers.push_back(number);
  return numbers;
}

void headlessGame::composeRoom(room& shown) {
  Sablewind::hud& panel = *engine_->hud;
  // The bar moves one piece per step and stops at the player's health.
  const int16_t health = engine_->player->health;
  while (panel.playerBarLevel != health) panel.stepPlayerBar(health);
  panel.resetEnemyBar();
  panel.drawOverFill();
  shown.tick();
}

}  // namespace Sablewind
