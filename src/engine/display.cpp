#include "engine/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/compatLayer.h"
#include "engine/frameChange.h"

namespace Sablewind {

namespace {

constexpr const char* kRunHeadless = "run with --headless to run without a window";

void shutDownSdlAtExit() {
  static bool registered = false;
  if (!registered) std::atexit(SDL_Quit);
  registered = true;
}

// The SDL 1.2 layer over SDL 2 magnifies a window's picture by the factor this asks for, and
// sharply only when its scale method is nearest by the time SDL_Init runs. In fullscreen it
// would stretch the picture by a fraction to fill the desktop, its pixels no longer square,
// unless told to keep to whole factors (compatLayer.h).
void askForSharpScaling() {
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
  // Game controllers appear as SDL 1.2 joysticks.
  setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
}

// The window SDL shows and the mode any display last set it to. SDL keeps its window until it
// quits, and setting the same mode again leaves a little of its memory behind each time: a
// display made while SDL still shows the window in the mode it wants takes that window as it is
// (the tools and the tests build engine after engine in one process).
struct windowMode {
  int width = 0;
  int height = 0;
  Uint32 flags = 0;
  int scale = 0;  // SDL's magnification of a window; 0 in fullscreen
  bool operator==(const windowMode&) const = default;
};

struct shownWindow {
  SDL_Surface* surface = nullptr;
  windowMode mode;
};

shownWindow& lastWindow() {
  static shownWindow window;
  return window;
}

SDL_Surface* windowInMode(const windowMode& wanted) {
  const shownWindow& last = lastWindow();
  SDL_Surface* current = SDL_GetVideoSurface();
  return current != nullptr && current == last.surface && last.mode == wanted ? current : nullptr;
}

void askForWindowScale(int factor) {
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(factor).c_str(), 1);
}

// Without a display SDL falls back to a video driver that draws into memory only.
void requireRealDisplay() {
  char name[32] = "";
  SDL_VideoDriverName(name, sizeof name);
  for (const char* invisible : {"dummy", "offscreen", "evdev"})
    if (std::strcmp(name, invisible) == 0)
      throw displayError(std::string("no display to show a window on (SDL chose its '") + name +
                         "' video driver); " + kRunHeadless);
}

screenArea desktopArea() {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr || info->current_w <= 0 || info->current_h <= 0)
    return {kPictureWidth, kPictureHeight};
  return {info->current_w, info->current_h};
}

int windowScale(const displaySettings& settings, screenArea desktop) {
  if (settings.headless) return std::max(settings.scale, 1);  // no desktop to fit
  auto chosen = chooseWindowScale(settings.scale, usableDesktopArea().value_or(desktop),
                                  display::kLargestScale, shownSize(1, settings.aspect));
  if (chosen.warning) std::fprintf(stderr, "sablewind: warning: %s\n", chosen.warning->c_str());
  return chosen.factor;
}

bool sameFormat(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BitsPerPixel == b.BitsPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
         a.Bmask == b.Bmask;
}

}  // namespace

int display::fittingScale(int desktopWidth, int desktopHeight) {
  return std::min(wholeFactorFitting({desktopWidth, desktopHeight}), kLargestScale);
}

display::display(const displaySettings& settings)
    : fullscreen_(settings.fullscreen), headless_(settings.headless), aspect_(settings.aspect) {
  if (settings.headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  askForSharpScaling();
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw displayError(std::string("cannot start the video system (") + SDL_GetError() + "); " +
                       kRunHeadless);
  shutDownSdlAtExit();
  if (!settings.headless) requireRealDisplay();
  desktop_ = desktopArea();  // before the first video mode, SDL reports the desktop's
  scale = windowScale(settings, desktop_);
  SDL_WM_SetCaption(settings.title.c_str(), settings.title.c_str());
  watching_ = watchWindowDisturbances();
  openWindow();
  if (surface == nullptr)
    throw displayError(std::string("cannot open a window (") + SDL_GetError() + "); " +
                       kRunHeadless);
  if (!settings.headless) openGamepad();
}

// A square window is 640 x 400, magnified by SDL; a 4:3 window is of the shown size. In
// fullscreen SDL magnifies the mode to the desktop by a whole factor and centres it on black:
// a square picture is a 640 x 400 mode, a 4:3 one a mode of the size it is shown at, into
// which the engine stretches it. Where SDL cannot be kept to whole factors, a fullscreen mode
// is the desktop's size, into which the engine magnifies or stretches the picture itself.
screenArea display::modeSize(bool sdlMagnifies) const {
  const bool square = aspect_ == aspectMode::square;
  if (!fullscreen_) return shownSize(square ? 1 : scale, aspect_);
  const screenArea least = shownSize(1, aspect_);
  const screenArea desktop = {std::max(desktop_.width, least.width),
                              std::max(desktop_.height, least.height)};
  if (!sdlMagnifies) return desktop;
  return square ? least : pictureLayout(desktop, desktop.width, aspect_).shown;
}

void display::setMode(screenArea asked) {
  const bool square = aspect_ == aspectMode::square;
  // SDL magnifies a square window by the scale; a 4:3 window is a mode of its shown size.
  const int magnification = fullscreen_ ? 0 : (square ? scale : 1);
  const Uint32 flags = SDL_SWSURFACE | SDL_ANYFORMAT | (fullscreen_ ? SDL_FULLSCREEN : 0);
  const windowMode wanted{asked.width, asked.height, flags, magnification};
  surface = windowInMode(wanted);
  if (surface == nullptr) {
    if (!fullscreen_) askForWindowScale(magnification);
    surface = SDL_SetVideoMode(asked.width, asked.height, 32, flags);
    lastWindow() = {surface, wanted};
    if (surface != nullptr && fullscreen_ && !headless_) coverDesktop(desktop_);
  }
  ok = surface != nullptr;
  seen_ = ok ? magnifyByWholeFactors() : std::nullopt;
}

void display::openWindow() {
  setMode(modeSize(true));
  if (ok && fullscreen_ && !seen_) setMode(modeSize(false));
  if (!ok) return;
  // SDL may give another size than asked; the picture goes where it fits.
  const bool square = aspect_ == aspectMode::square;
  const int largest = fullscreen_ ? surface->w : (square ? 1 : scale);
  layout_ = pictureLayout({surface->w, surface->h}, largest, aspect_);
  stretch_ =
      pictureStretch({kPictureWidth, kPictureHeight}, layout_, surface->format->BytesPerPixel);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  keepShownPicture();
  redrawDue_ = true;
}

// The picture the window shows lives on across a change of video mode, converted when the
// new window has another pixel format.
void display::keepShownPicture() {
  if (shown_ && sameFormat(*shown_->format, *surface->format)) return;
  const SDL_PixelFormat& format = *surface->format;
  surfacePointer picture(shown_ ? SDL_ConvertSurface(shown_.get(), surface->format, SDL_SWSURFACE)
                                : SDL_CreateRGBSurface(SDL_SWSURFACE, kPictureWidth, kPictureHeight,
                                                       format.BitsPerPixel, format.Rmask,
                                                       format.Gmask, format.Bmask, format.Amask));
  if (!picture)
    throw displayError(std::string("cannot make the window's picture (") + SDL_GetError() + ")");
  shown_ = std::move(picture);
}

void display::openGamepad() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1) return;
  if (SDL_JoystickOpen(0) != nullptr) SDL_JoystickEventState(SDL_ENABLE);
}

// A frame that would leave the window's picture as it is goes unpresented, unless the window
// must be drawn again: its first frame, a new video mode, or an event of the window that may
// have spoilt what it shows. Without a watch on those events every frame is presented.
void display::present(graphicSurface& backBuffer) {
  if (!ok || surface == nullptr) return;
  const bool disturbed = takeWindowDisturbance() || !watching_;
  const bool redraw = std::exchange(redrawDue_, false) || disturbed;
  if (!redraw && !blitChanges(*backBuffer.sdlSurface, *shown_)) return;
  SDL_UpperBlit(backBuffer.sdlSurface.get(), nullptr, shown_.get(), nullptr);
  // The window's picture holds the frame now; a window that cannot take it tries again.
  redrawDue_ = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0;
  if (redrawDue_) return;
  stretch_.draw(*shown_, *surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateRect(surface, 0, 0, 0, 0);
  ++presentedFrames_;
}

// Without a window manager a fullscreen window is given the desktop's size from its corner
// (setMode); once it is a window again it gets its own size back, where it was before.
void display::toggleFullscreen() {
  if (!fullscreen_) windowedPlace_ = currentWindowPlace();
  fullscreen_ = !fullscreen_;
  openWindow();
  if (!ok) {
    std::fprintf(stderr, "sablewind: warning: cannot switch %s fullscreen: %s\n",
                 fullscreen_ ? "to" : "out of", SDL_GetError());
    fullscreen_ = !fullscreen_;
    openWindow();
    if (!ok) throw displayError(std::string("lost the window (") + SDL_GetError() + ")");
  }
  if (!fullscreen_ && !headless_) restoreWindow(seenLayout().window, windowedPlace_);
}

// What SDL does with the window's picture: in a square window it magnifies the picture by the
// scale; in fullscreen it magnifies the mode by a whole factor to the desktop.
windowLayout display::seenLayout() const {
  if (fullscreen_ && seen_)
    return {desktop_,
            {seen_->size.width * layout_.shown.width / std::max(surface->w, 1),
             seen_->size.height * layout_.shown.height / std::max(surface->h, 1)},
            seen_->x + layout_.x * seen_->size.width / std::max(surface->w, 1),
            seen_->y + layout_.y * seen_->size.height / std::max(surface->h, 1),
            aspect_};
  if (fullscreen_ || aspect_ != aspectMode::square) return layout_;
  const screenArea seen = shownSize(scale, aspect_);
  return {seen, seen, 0, 0, aspect_};
}

std::unique_ptr<graphicImage> display::shownPicture() const {
  const windowLayout seen = seenLayout();
  const windowLayout placed = {seen.shown, seen.shown, 0, 0, seen.aspect};
  auto picture = std::make_unique<graphicImage>(static_cast<uint16_t>(placed.shown.width),
                                                static_cast<uint16_t>(placed.shown.height));
  SDL_Surface& target = *picture->sdlSurface;
  surfacePointer source(shown_ ? SDL_ConvertSurface(shown_.get(), target.format, SDL_SWSURFACE)
                               : nullptr);
  if (!source)
    throw displayError(std::string("cannot copy the window's picture (") + SDL_GetError() + ")");
  pictureStretch({kPictureWidth, kPictureHeight}, placed, 4).draw(*source, target);
  return picture;
}

bool display::hidden() const {
  if (headless_ || !ok) return false;
  SDL_PumpEvents();
  return (SDL_GetAppState() & SDL_APPACTIVE) == 0;
}

std::size_t display::surfaceBytes() const {
  std::size_t bytes = 0;
  for (const SDL_Surface* kept :
       {static_cast<const SDL_Surface*>(surface), static_cast<const SDL_Surface*>(shown_.get())})
    if (kept != nullptr) bytes += static_cast<std::size_t>(kept->h) * kept->pitch;
  return bytes;
}

}  // namespace Sablewind
