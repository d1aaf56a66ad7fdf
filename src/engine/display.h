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
  int scale = 1;          // window size factor; 0 picks the largest whole one that fits
  bool fullscreen = false;
  std::string title = "Sablewind";
};

// The window: SDL video initialised for a 640 x 400 mode at 32 bits. A larger window is SDL's
// own nearest-pixel scaling of that mode; everything drawn stays 640 x 400.
class display {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 400;
  static constexpr int kLargestScale = 8;
  // Throws displayError when SDL cannot start or refuses the video mode.
  explicit display(const displaySettings& settings);
  display(const display&) = delete;
  display& operator=(const display&) = delete;

  // Copies the whole back buffer into the window and updates the whole window.
  void present(graphicSurface& backBuffer);
  void toggleFullscreen();

  // The largest whole factor by which 640 x 400 fits a desktop of that size (at least 1).
  static int fittingScale(int desktopWidth, int desktopHeight);

  bool ok = false;
  SDL_Surface* surface = nullptr;  // owned by SDL
  int scale = 1;

 private:
  // The first gamepad, if one is plugged in, reports through SDL's joystick events.
  void openGamepad();
};

}  // namespace Sablewind
