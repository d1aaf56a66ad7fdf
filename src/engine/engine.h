#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engineObject.h"
#include "engine/windowLayout.h"

namespace Sablewind {

class actorPlayer;
class display;
class gameData;
class hud;
class input;
class level;
class virtualScreen;

// The keys beside the key table: to the level they are unmapped keys (0) like any other.
constexpr SDLKey kScreenshotKey = SDLK_F12;  // released: a screenshot of the back buffer
constexpr SDLKey kQuitKey = SDLK_ESCAPE;     // released: ends the run as closing the window does
// Enter pressed with Alt held toggles fullscreen.

struct engineSettings {
  std::string dataDirectory = "data";
  bool headless = false;
  int scale = 1;  // 0: the largest that fits the desktop
  bool fullscreen = false;
  bool skipLogos = false;  // no logo sequences: the game phase comes first
  aspectMode aspect = aspectMode::square;
  SDLKey fireKey = SDLK_RCTRL;
  std::string fireKeyName = "right Ctrl";  // shown in the window's title
  std::filesystem::path screenshotDirectory = ".";
  std::vector<std::string> modDirectories{};  // laid over the data directory, the last on top
};

// The owner of every long-lived object of a run (store, back buffer, window, panel, input,
// player, level). Keeps the base tick (count the game passes, sleep 10 ms). The parts reach
// the engine through this header, which names their types only; the engine is put together
// (constructed, built, torn down, and its game step) in app/engineAssembly.cpp, above them.
class engine : public engineObject {
 public:
  // Reads the game data first, then makes the back buffer, opens the window and builds the
  // panel and the input.
  // Throws dataError when the game image cannot be read.
  engine(int32_t levelNumber, const engineSettings& settings = {});
  ~engine() override;

  // Builds the intros (unless the logos are skipped), the player and the level (the steps
  // before the first frame).
  void build();
  // The frame loop pass by pass: each call of the returned function runs one pass and gives
  // true, or gives false once the window was closed or passLimit passes have run.
  // beforePass(n) runs before the input step of pass n (the first is 1).
  std::function<bool()> passByPass(std::optional<uint32_t> passLimit = std::nullopt,
                                   std::function<void(uint32_t)> beforePass = {});
  // The same, all passes at once. Returns the passes run.
  uint32_t run(std::optional<uint32_t> passLimit = std::nullopt,
               const std::function<void(uint32_t)>& beforePass = {});
  // The game phase's step: fill the back buffer, tick the HUD, the level and the engine.
  void gameStep();
  // Keeps the back buffer as sablewind-YYYYMMDD-HHMMSS.png: natively in the screenshot
  // folder, in the browser as a download. Returns where it went.
  std::string saveScreenshot() const;

  // A level number from 1 to 6 is kept; every other number becomes 1.
  static int32_t clampLevel(int32_t levelNumber);

  std::unique_ptr<gameData> store;
  std::unique_ptr<Sablewind::hud> hud;
  std::unique_ptr<Sablewind::input> input;
  std::unique_ptr<Sablewind::level> level;
  int32_t levelNumber;
  std::unique_ptr<actorPlayer> player;
  bool quit = false;
  std::unique_ptr<virtualScreen> screen;
  std::unique_ptr<Sablewind::display> display;
  std::unique_ptr<engineObject> firstIntro;
  std::unique_ptr<engineObject> secondIntro;

 private:
  // Alt+Enter toggles fullscreen as soon as Enter goes down, whichever key is let go first.
  void onKeyPressed(const SDL_keysym& key);
  // F12 takes a screenshot; Esc ends the run (false).
  bool onKeyReleased(const SDL_keysym& key);
  bool outOfSight() const;
  std::filesystem::path screenshotDirectory_;
  bool skipLogos_;
};

}  // namespace Sablewind
