#include "engine/compatLayer.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace Sablewind {

namespace {

// The few parts of SDL 2's interface used here, as its headers lay them out (the SDL 1.2
// headers cannot be included beside SDL 2's).
struct sdl2Window;
struct sdl2Renderer;
struct sdl2Rectangle {
  int x, y, w, h;
};
struct sdl2WindowEvent {
  uint32_t type;
  uint32_t timestamp;
  uint32_t windowId;
  uint8_t event;
  uint8_t padding[3];
  int32_t data1;
  int32_t data2;
};
union sdl2Event {
  uint32_t type;
  sdl2WindowEvent window;
  uint8_t padding[56];
};
using sdl2EventFilter = int (*)(void* userData, sdl2Event* event);

constexpr uint32_t kWindowEvent = 0x200;
constexpr uint32_t kRenderTargetsReset = 0x2000;
constexpr uint32_t kRenderDeviceReset = 0x2001;
// The window events after which the window may show something else than was drawn: shown
// again, uncovered, resized, moved, maximised, restored, or moved to another display.
constexpr uint8_t kDisturbingWindowEvents[] = {1, 3, 4, 5, 6, 8, 9, 18};

// SDL 2 as the layer loaded it (never loaded here: without the layer there is none).
class sdl2Library {
 public:
  sdl2Library() : handle_(openLoaded()) {}
  ~sdl2Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  sdl2Library(const sdl2Library&) = delete;
  sdl2Library& operator=(const sdl2Library&) = delete;

  template <typename Function>
  Function* find(const char* name) const {
    return handle_ == nullptr ? nullptr : cast<Function>(dlsym(handle_, name));
  }

  // The layer's SDL 2 window, or null.
  sdl2Window* window() const {
    auto* windowOfLayer = cast<sdl2Window*()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    return handle_ != nullptr && windowOfLayer != nullptr ? windowOfLayer() : nullptr;
  }

  // The renderer that draws the layer's window, or null.
  sdl2Renderer* renderer() const {
    auto* rendererOf = find<sdl2Renderer*(sdl2Window*)>("SDL_GetRenderer");
    sdl2Window* shown = window();
    return rendererOf != nullptr && shown != nullptr ? rendererOf(shown) : nullptr;
  }

 private:
  static void* openLoaded() {
#ifdef RTLD_NOLOAD
    return dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
#else
    return nullptr;
#endif
  }
  template <typename Function>
  static Function* cast(void* symbol) {
    Function* function = nullptr;
    std::memcpy(&function, &symbol, sizeof symbol);
    return function;
  }
  void* handle_;
};

std::atomic<bool> disturbed{false};

int noteDisturbance(void*, sdl2Event* event) {
  const bool windowEvent =
      event->type == kWindowEvent &&
      std::find(std::begin(kDisturbingWindowEvents), std::end(kDisturbingWindowEvents),
                event->window.event) != std::end(kDisturbingWindowEvents);
  if (windowEvent || event->type == kRenderTargetsReset || event->type == kRenderDeviceReset)
    disturbed = true;
  return 1;
}

}  // namespace

std::optional<screenArea> usableDesktopArea() {
  const sdl2Library library;
  auto* usableBounds = library.find<int(int, sdl2Rectangle*)>("SDL_GetDisplayUsableBounds");
  sdl2Rectangle area{};
  if (usableBounds != nullptr && usableBounds(0, &area) == 0 && area.w > 0 && area.h > 0)
    return screenArea{area.w, area.h};
  return std::nullopt;
}

// SDL 2 magnifies a picture of the renderer's logical size by the largest whole factor that
// fits its output (at least 1) and centres it.
std::optional<shownRectangle> magnifyByWholeFactors() {
  const sdl2Library library;
  auto* wholeFactors = library.find<int(sdl2Renderer*, int)>("SDL_RenderSetIntegerScale");
  auto* logicalSize = library.find<void(sdl2Renderer*, int*, int*)>("SDL_RenderGetLogicalSize");
  auto* outputSize = library.find<int(sdl2Renderer*, int*, int*)>("SDL_GetRendererOutputSize");
  sdl2Renderer* renderer = library.renderer();
  if (renderer == nullptr || wholeFactors == nullptr || logicalSize == nullptr ||
      outputSize == nullptr || wholeFactors(renderer, 1) != 0)
    return std::nullopt;
  screenArea picture, output;
  logicalSize(renderer, &picture.width, &picture.height);
  if (outputSize(renderer, &output.width, &output.height) != 0) return std::nullopt;
  if (picture.width <= 0 || picture.height <= 0) return shownRectangle{0, 0, output};
  const int factor = wholeFactorFitting(output, picture);
  const screenArea size = {picture.width * factor, picture.height * factor};
  return shownRectangle{(output.width - size.width) / 2, (output.height - size.height) / 2, size};
}

std::optional<windowPlace> currentWindowPlace() {
  const sdl2Library library;
  auto* placeOf = library.find<void(sdl2Window*, int*, int*)>("SDL_GetWindowPosition");
  sdl2Window* window = library.window();
  if (placeOf == nullptr || window == nullptr) return std::nullopt;
  windowPlace place;
  placeOf(window, &place.x, &place.y);
  return place;
}

void restoreWindow(screenArea size, std::optional<windowPlace> place) {
  constexpr int kCentred = 0x2FFF0000;
  const sdl2Library library;
  auto* resize = library.find<void(sdl2Window*, int, int)>("SDL_SetWindowSize");
  auto* move = library.find<void(sdl2Window*, int, int)>("SDL_SetWindowPosition");
  sdl2Window* window = library.window();
  if (resize == nullptr || move == nullptr || window == nullptr) return;
  resize(window, size.width, size.height);
  move(window, place ? place->x : kCentred, place ? place->y : kCentred);
}

void coverDesktop(screenArea desktop) {
  constexpr uint32_t kFullscreenDesktop = 0x1001;
  const sdl2Library library;
  auto* setFullscreen = library.find<int(sdl2Window*, uint32_t)>("SDL_SetWindowFullscreen");
  auto* resize = library.find<void(sdl2Window*, int, int)>("SDL_SetWindowSize");
  auto* move = library.find<void(sdl2Window*, int, int)>("SDL_SetWindowPosition");
  sdl2Window* window = library.window();
  if (setFullscreen == nullptr || resize == nullptr || move == nullptr || window == nullptr) return;
  if (setFullscreen(window, 0) != 0) return;
  move(window, 0, 0);
  resize(window, desktop.width, desktop.height);
  setFullscreen(window, kFullscreenDesktop);
}

// One watch for the process; adding it again after removing it keeps it single when SDL was
// started afresh in between (SDL forgets its watches when it quits).
bool watchWindowDisturbances() {
  const sdl2Library library;
  auto* add = library.find<void(sdl2EventFilter, void*)>("SDL_AddEventWatch");
  auto* remove = library.find<void(sdl2EventFilter, void*)>("SDL_DelEventWatch");
  if (add == nullptr || remove == nullptr) return false;
  remove(noteDisturbance, nullptr);
  add(noteDisturbance, nullptr);
  return true;
}

bool takeWindowDisturbance() {
  return disturbed.exchange(false);
}

}  // namespace Sablewind
