#include "engine/display.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphics/graphicSurface.h"

namespace Sablewind {

namespace {

void shutDownSdlAtExit() {
  static bool registered = false;
  if (!registered) std::atexit(SDL_Quit);
  registered = true;
}

int desktopScale() {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr || info->current_w <= 0 || info->current_h <= 0) return 1;
  return display::fittingScale(info->current_w, info->current_h);
}

// The SDL 1.2 library here scales the window itself when asked before the mode is set.
void requestWindowScale(int factor) {
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(factor).c_str(), 1);
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
}

}  // namespace

int display::fittingScale(int desktopWidth, int desktopHeight) {
  int factor = std::min(desktopWidth / kWidth, desktopHeight / kHeight);
  return std::clamp(factor, 1, kLargestScale);
}

display::display(const displaySettings& settings) {
  if (settings.headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Game controllers appear as SDL 1.2 joysticks.
  setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw displayError(std::string("cannot start the video system (") + SDL_GetError() +
                       "); run with --headless where there is no display");
  shutDownSdlAtExit();
  scale = settings.scale == 0 ? desktopScale() : settings.scale;
  requestWindowScale(scale);
  SDL_WM_SetCaption(settings.title.c_str(), settings.title.c_str());
  Uint32 flags = SDL_ANYFORMAT | (settings.fullscreen ? SDL_FULLSCREEN : 0);
  surface = SDL_SetVideoMode(kWidth, kHeight, 32, flags);
  if (surface == nullptr)
    throw displayError(std::string("cannot open a 640 x 400 window (") + SDL_GetError() +
                       "); run with --headless where there is no display");
  ok = true;
  if (!settings.headless) openGamepad();
}

void display::openGamepad() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) return;
  if (SDL_JoystickOpen(0) != nullptr) SDL_JoystickEventState(SDL_ENABLE);
}

void display::present(graphicSurface& backBuffer) {
  if (!ok || surface == nullptr) return;
  SDL_UpperBlit(backBuffer.sdlSurface.get(), nullptr, surface, nullptr);
  SDL_UpdateRect(surface, 0, 0, 0, 0);
}

void display::toggleFullscreen() {
  if (ok && surface != nullptr) SDL_WM_ToggleFullScreen(surface);
}

}  // namespace Sablewind
