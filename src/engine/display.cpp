#include "engine/display.h"

#include <cstdlib>

#include "graphics/graphicSurface.h"

namespace Sablewind {

namespace {
void shutDownSdlAtExit() {
  static bool registered = false;
  if (!registered) std::atexit(SDL_Quit);
  registered = true;
}
}  // namespace

display::display(const displaySettings& settings) {
  if (settings.headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw displayError(std::string("cannot start the video system (") + SDL_GetError() +
                       "); run with --headless where there is no display");
  shutDownSdlAtExit();
  surface = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_ANYFORMAT);
  if (surface == nullptr)
    throw displayError(std::string("cannot open a 640 x 400 window (") + SDL_GetError() +
                       "); run with --headless where there is no display");
  ok = true;
}

void display::present(graphicSurface& backBuffer) {
  if (!ok || surface == nullptr) return;
  SDL_UpperBlit(backBuffer.sdlSurface.get(), nullptr, surface, nullptr);
  SDL_UpdateRect(surface, 0, 0, 0, 0);
}

}  // namespace Sablewind
