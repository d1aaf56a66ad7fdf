#include "engine/engine.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "data/interruption.h"
#include "data/printableText.h"
#include "engine/display.h"
#include "engine/frameLoop.h"
#include "engine/input.h"
#include "engine/pacing.h"
#include "engine/pictureOutput.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

int32_t engine::clampLevel(int32_t number) {
  return number >= 1 && number <= 6 ? number : 1;
}

void engine::onKeyPressed(const SDL_keysym& key) {
  // Either Alt key counts, since KMOD_ALT holds the bits of both.
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (enter && (key.mod & KMOD_ALT)) display->toggleFullscreen();
}

bool engine::onKeyReleased(const SDL_keysym& key) {
  if (key.sym == kQuitKey) return false;
  if (key.sym != kScreenshotKey) return true;
  try {
    std::fprintf(informationStream(), "sablewind: screenshot: %s\n",
                 printableText(saveScreenshot()).c_str());
  } catch (const commandInterrupted&) {
    throw;  // a stop signal: the run ends, with no word about the screenshot it did not take
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sablewind: warning: no screenshot: %s\n",
                 printableText(error.what()).c_str());
  }
  return true;
}

std::string engine::saveScreenshot() const {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  // The qualified name picks the free function of pictureOutput.h; unqualified, the lookup would
  // stop at this member.
  return Sablewind::saveScreenshot(*screen, screenshotDirectory_,
                                   std::string("sablewind-") + stamp);
}

std::function<bool()> engine::passByPass(std::optional<uint32_t> passLimit,
                                         std::function<void(uint32_t)> beforePass) {
  // Shared because std::function needs a copyable target: copies of the returned function step the
  // same loop and share its pass count. The loop refers to the engine's members, so the engine
  // must outlive the function.
  auto loop = std::make_shared<frameLoop>(frameLoop::parts{
      *input, firstIntro, secondIntro, [this] { display->present(*screen); },
      [this] { gameStep(); }, [this] { awaitPassStart([this] { return outOfSight(); }); }});
  return [this, loop, plan = frameLoop::schedule{passLimit, std::move(beforePass)}] {
    const bool ran = loop->step(plan);
    quit = loop->quit;
    return ran;
  };
}

// Out of sight, the run waits (under the clock's pacing) until the window is shown again or a
// close request waits in the queue, which the next pass then takes.
bool engine::outOfSight() const {
  return display->hidden() && !closeRequested();
}

uint32_t engine::run(std::optional<uint32_t> passLimit,
                     const std::function<void(uint32_t)>& beforePass) {
  auto nextPass = passByPass(passLimit, beforePass);
  uint32_t passes = 0;
  while (nextPass()) ++passes;
  return passes;
}

}  // namespace Sablewind
