#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/compatLayer.h"
#include "engine/pictureStretch.h"
#include "engine/windowLayout.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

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
  aspectMode aspect = aspectMode::square;
};

// The window: SDL video initialised for a mode at 32 bits that shows the 640 x 400 back buffer
// magnified by a whole factor, every pixel a sharp square, or in the proportions of a 4:3
// screen (640 x 480 times the factor). A square window is a 640 x 400 mode that SDL
// magnifies; SDL's magnification cannot stretch rows, so a 4:3 window is a mode of the shown
// size into which the engine stretches the picture. In fullscreen SDL magnifies the same
// small mode by the largest whole factor the desktop takes and centres it on black (where it
// cannot, the mode is the desktop's size and the engine magnifies the picture into it).
// Everything drawn stays 640 x 400. In the browser the window is the page's canvas of
// 640 x 400, which the page scales and makes fullscreen.
class display {
 public:
  static constexpr int kWidth = kPictureWidth;
  static constexpr int kHeight = kPictureHeight;
  static constexpr int kLargestScale = 8;
  // Throws displayError when SDL cannot start, when there is no real display to show a
  // window on (unless headless) or when SDL refuses the video mode.
  explicit display(const displaySettings& settings);
  display(const display&) = delete;
  display& operator=(const display&) = delete;

  // Copies the whole back buffer into the window (SDL's blit, so pixels of the back buffer's
  // colour key leave what the window showed there) and updates the whole window; when that
  // would change nothing the window is left as it is, unless it must be drawn again (the
  // first frame, a new mode, an expose, a resize, a restore).
  void present(graphicSurface& backBuffer);
  // How many presents drew into the window.
  std::size_t presentedFrames() const { return presentedFrames_; }
  // Between a window and fullscreen; what the window showed stays shown.
  void toggleFullscreen();
  // The picture as the window shows it, at the size it is shown (without the black border
  // around it in fullscreen).
  std::unique_ptr<graphicImage> shownPicture() const;
  // True while the window is out of sight (minimised or unmapped); never when headless.
  bool hidden() const;
  bool fullscreen() const { return fullscreen_; }
  const windowLayout& layout() const { return layout_; }
  // The bytes of the window's surface and of the picture it shows.
  std::size_t surfaceBytes() const;

  // The largest whole factor by which 640 x 400 fits a desktop of that size (1 to 8).
  static int fittingScale(int desktopWidth, int desktopHeight);

  bool ok = false;
  SDL_Surface* surface = nullptr;  // owned by SDL
  int scale = 1;                   // the window's factor when not in fullscreen

 private:
  void openWindow();
  // The video mode's size in the window or fullscreen, when SDL magnifies fullscreen by whole
  // factors and when it cannot.
  screenArea modeSize(bool sdlMagnifies) const;
  void setMode(screenArea asked);
  void keepShownPicture();
  // The first gamepad, if one is plugged in, reports through SDL's joystick events.
  void openGamepad();

  // The size a user sees the picture at: in a square window SDL magnifies it further.
  windowLayout seenLayout() const;

  bool fullscreen_ = false;
  bool headless_ = false;
  aspectMode aspect_ = aspectMode::square;
  screenArea desktop_;
  windowLayout layout_;
  pictureStretch stretch_;
  // What the window shows, 640 x 400 in the window's pixel format: the back buffer is blitted
  // into it and it is magnified into the window.
  surfacePointer shown_;
  // Where SDL shows the mode's picture, when it keeps to whole factors.
  std::optional<shownRectangle> seen_;
  bool watching_ = false;  // the window's events are watched
  bool redrawDue_ = true;  // the next present draws whatever the frame
  std::size_t presentedFrames_ = 0;
  std::optional<windowPlace> windowedPlace_;  // where the window was before fullscreen
};

}  // namespace Sablewind
