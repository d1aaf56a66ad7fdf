// The engine's construction, its teardown and its game step need the full types of the parts it
// owns (panel, intros, player, level). Those parts reach the engine through engine/engine.h, so
// the code that puts them together lives here, above every subsystem.
#include <string>

#include "data/gameData.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "graphics/graphicSurface.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "world/actor.h"
#include "world/level.h"

namespace Sablewind {

engine::engine(int32_t number, const engineSettings& settings)
    : engineObject(nullptr),
      levelNumber(clampLevel(number)),
      screenshotDirectory_(settings.screenshotDirectory),
      skipLogos_(settings.skipLogos) {
  store = std::make_unique<gameData>(settings.dataDirectory, settings.modDirectories);
  dataStore = store.get();
  screen = std::make_unique<virtualScreen>();
  display = std::make_unique<Sablewind::display>(displaySettings{
      settings.headless, settings.scale, settings.fullscreen,
      "Sablewind - level " + std::to_string(levelNumber) + " - fire: " + settings.fireKeyName,
      settings.aspect});
  hud = std::make_unique<Sablewind::hud>(this);
  input = std::make_unique<Sablewind::input>(settings.fireKey);
  ignoreUnreadEvents();
  input->onPress = [this](const SDL_keysym& key) { onKeyPressed(key); };
  input->onRelease = [this](const SDL_keysym& key) { return onKeyReleased(key); };
}

engine::~engine() = default;

void engine::build() {
  // Without intros the frame loop steps the game from the first pass: the level's title.
  if (!skipLogos_) {
    firstIntro = std::make_unique<introTessary>(this);
    secondIntro = std::make_unique<intro>(this);
  }
  player = std::make_unique<actorPlayer>(this);
  player->preload();
  level = std::make_unique<Sablewind::level>(this, levelNumber);
}

// The back buffer filled with 255 and the HUD's tick over it (drawn as one), the level's tick
// and the engine's own. What the level draws over whole first is left out of the HUD's part.
void engine::gameStep() {
  hud->drawOverFill(level->drawnWholeNext());
  level->tick();
  tick();
}

}  // namespace Sablewind
