#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace Sablewind {

class graphicSurface;

// The window could not be opened; the message says why and how to run without one.
class displayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct displaySettings {
  bool headless = false;  // SDL's own dummy video driver: no window appears
};

// The window: SDL video initialised for a 640 x 400 mode at 32 bits. The engine only ever
// hands it a finished back buffer to show.
class display {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 400;
  // Throws displayError when SDL cannot start or refuses the video mode.
  explicit display(const displaySettings& settings);
  display(const display&) = delete;
  display& operator=(const display&) = delete;

  // Copies the whole back buffer into the window and updates the whole window.
  void present(graphicSurface& backBuffer);

  bool ok = false;
  SDL_Surface* surface = nullptr;  // owned by SDL
};

}  // namespace Sablewind
