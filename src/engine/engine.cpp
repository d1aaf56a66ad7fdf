#include "engine/engine.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/display.h"
#include "engine/frameLoop.h"
#include "engine/input.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"

namespace Sablewind {

int32_t engine::clampLevel(int32_t number) {
  return number >= 1 && number <= 6 ? number : 1;
}

void engine::onKeyPressed(const SDL_keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (enter && (key.mod & KMOD_ALT)) display->toggleFullscreen();
}

bool engine::onKeyReleased(const SDL_keysym& key) {
  if (key.sym == kQuitKey) return false;
  if (key.sym != kScreenshotKey) return true;
  try {
    std::printf("%s\n", saveScreenshot().string().c_str());
    std::fflush(stdout);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sablewind: warning: no screenshot: %s\n", error.what());
  }
  return true;
}

std::filesystem::path engine::saveScreenshot() const {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  auto path = screenshotDirectory_ / (std::string("sablewind-") + stamp + ".png");
  // Two screenshots in the same second get a counter rather than overwrite each other.
  for (int counter = 2; std::filesystem::exists(path); ++counter)
    path = screenshotDirectory_ /
           (std::string("sablewind-") + stamp + "-" + std::to_string(counter) + ".png");
  writePng(path, pictureOfSurface(*screen));
  return path;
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
