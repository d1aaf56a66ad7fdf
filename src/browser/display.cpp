// The window in the browser is the page's canvas. Its SDL gives the canvas a surface of RGBA
// bytes in the engine's memory; presenting converts the back buffer into it (leaving the
// colour key out, as SDL's blit does natively) and, when that changed a pixel, the page's
// canvas shows it at the browser's next display frame. The page scales the canvas and makes it
// fullscreen.
#include "engine/display.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "browser/canvasFrame.h"
#include "browser/canvasPixels.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

SDL_Surface* window = nullptr;  // the canvas's surface, once the display is made

// The bytes R, G, B, A of the canvas to 0x00RRGGBB.
uint32_t framePixel(uint32_t canvas) {
  return (canvas & 0xFF) << 16 | (canvas & 0xFF00) | (canvas >> 16 & 0xFF);
}

// Gamepads show themselves to a page only once a button is pressed: until one is open, each
// pass looks again.
bool gamepadOpen = false;

}  // namespace

namespace browser {

// The canvas's pixels are read when the display frame comes, so that it shows the latest.
// clang-format off
EM_JS(void, putCanvasPixelsAtNextDisplayFrame, (const void* pixels, int width, int height), {
  if (Module.canvasDrawAsked) return;
  Module.canvasDrawAsked = true;
  requestAnimationFrame(() => {
    Module.canvasDrawAsked = false;
    const context = Module.canvas.getContext('2d');
    if (!Module.windowImage) Module.windowImage = context.createImageData(width, height);
    const image = Module.windowImage;
    image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    context.putImageData(image, 0, 0);
  });
});
// clang-format on

void markWindow(SDL_Surface* surface) {
  putCanvasPixelsAtNextDisplayFrame(surface->pixels, surface->w, surface->h);
}

void markWindowAgain() {
  if (window != nullptr) markWindow(window);
}

}  // namespace browser

display::display(const displaySettings& settings) {
  const Uint32 systems = SDL_INIT_VIDEO | (settings.headless ? 0 : SDL_INIT_JOYSTICK);
  if (SDL_Init(systems) != 0)
    throw displayError(std::string("cannot start the video system (") + SDL_GetError() + ")");
  surface = SDL_SetVideoMode(kWidth, kHeight, 32, 0);
  if (surface == nullptr || surface->pixels == nullptr)
    throw displayError(std::string("cannot draw into the page's canvas (") + SDL_GetError() + ")");
  ok = true;
  scale = 1;
  // Black and opaque, as a new window starts.
  std::span<uint32_t> shown(static_cast<uint32_t*>(surface->pixels),
                            static_cast<std::size_t>(kWidth) * kHeight);
  for (auto& pixel : shown) pixel = kOpaque;
  window = surface;
  browser::markWindow(surface);
  gamepadOpen = settings.headless;
}

void display::openGamepad() {
  if (gamepadOpen || SDL_NumJoysticks() < 1) return;
  if (SDL_JoystickOpen(0) == nullptr) return;
  SDL_JoystickEventState(SDL_ENABLE);
  gamepadOpen = true;
}

void display::present(graphicSurface& backBuffer) {
  if (!ok || surface == nullptr) return;
  openGamepad();
  std::span<uint32_t> shown(static_cast<uint32_t*>(surface->pixels),
                            static_cast<std::size_t>(kWidth) * kHeight);
  if (browser::convertToCanvas(backBuffer.pixels(), shown)) browser::markWindow(surface);
}

// The page scales the canvas itself: the picture as shown is the canvas's 640 x 400.
std::unique_ptr<graphicImage> display::shownPicture() const {
  auto picture = std::make_unique<graphicImage>(kWidth, kHeight);
  const auto* shown = static_cast<const uint32_t*>(surface->pixels);
  auto pixels = picture->pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = framePixel(shown[i]);
  return picture;
}

// A hidden page holds a paced run itself (frameDriver.cpp), and an unpaced one never waits.
bool display::hidden() const {
  return false;
}

// clang-format off
EM_JS(void, askPageForFullscreen, (), {
  if (Module.toggleFullscreen) Module.toggleFullscreen();
});
// clang-format on

void display::toggleFullscreen() {
  askPageForFullscreen();
}

}  // namespace Sablewind
