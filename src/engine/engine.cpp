#include "engine/engine.h"

#include "data/gameData.h"
#include "engine/display.h"
#include "engine/frameLoop.h"
#include "engine/input.h"
#include "graphics/graphicSurface.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "world/actor.h"
#include "world/level.h"

namespace Sablewind {

int32_t engine::clampLevel(int32_t number) { return number >= 1 && number <= 6 ? number : 1; }

engine::engine(int32_t number, const engineSettings& settings)
    : engineObject(nullptr), levelNumber(clampLevel(number)) {
  store = std::make_unique<gameData>(settings.dataDirectory);
  dataStore = store.get();
  screen = std::make_unique<virtualScreen>();
  display = std::make_unique<Sablewind::display>(displaySettings{settings.headless});
  hud = std::make_unique<Sablewind::hud>(this);
  input = std::make_unique<Sablewind::input>();
}

engine::~engine() = default;

void engine::build() {
  firstIntro = std::make_unique<introTessary>(this);
  secondIntro = std::make_unique<intro>(this);
  player = std::make_unique<actorPlayer>(this);
  player->preload();
  level = std::make_unique<Sablewind::level>(this, levelNumber);
}

void engine::gameStep() {
  screen->fill(kFillColour);
  hud->tick();
  level->tick();
  tick();
}

uint32_t engine::run(std::optional<uint32_t> passLimit,
                     const std::function<void(uint32_t)>& beforePass) {
  frameLoop loop({*input, firstIntro, secondIntro, [this] { display->present(*screen); },
                  [this] { gameStep(); }});
  uint32_t passes = loop.run(passLimit, beforePass);
  quit = loop.quit;
  return passes;
}

}  // namespace Sablewind
