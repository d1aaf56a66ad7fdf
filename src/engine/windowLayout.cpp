#include "engine/windowLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Sablewind {

namespace {

// A title bar and the borders a window manager puts around a window.
constexpr screenArea kWindowFrame = {16, 48};

std::string describe(screenArea area) {
  return std::to_string(area.width) + " x " + std::to_string(area.height);
}

bool fitsWindow(const SDL_Surface& picture, const SDL_Surface& window, const windowLayout& layout) {
  if (layout.factor < 1 || layout.x < 0 || layout.y < 0) return false;
  if (picture.format->BytesPerPixel != window.format->BytesPerPixel) return false;
  return layout.x + picture.w * layout.factor <= window.w &&
         layout.y + picture.h * layout.factor <= window.h;
}

// One row of pixels of size bytes each, every pixel repeated factor times.
template <typename pixel>
void widenRow(const uint8_t* source, uint8_t* out, int width, int factor) {
  const auto* in = reinterpret_cast<const pixel*>(source);
  auto* to = reinterpret_cast<pixel*>(out);
  for (int column = 0; column < width; ++column) to = std::fill_n(to, factor, in[column]);
}

void widenRowBytes(const uint8_t* source, uint8_t* out, int width, int factor, int size) {
  for (int column = 0; column < width; ++column, source += size)
    for (int copy = 0; copy < factor; ++copy, out += size) std::memcpy(out, source, size);
}

}  // namespace

int wholeFactorFitting(screenArea area) {
  return std::max(1, std::min(area.width / kPictureWidth, area.height / kPictureHeight));
}

windowLayout pictureLayout(screenArea window, int largestFactor) {
  const int factor = std::clamp(wholeFactorFitting(window), 1, std::max(1, largestFactor));
  return {window, factor, std::max(0, (window.width - kPictureWidth * factor) / 2),
          std::max(0, (window.height - kPictureHeight * factor) / 2)};
}

chosenScale chooseWindowScale(int requested, screenArea usable, int largest) {
  const screenArea room = {usable.width - kWindowFrame.width, usable.height - kWindowFrame.height};
  const int fitting = std::min(wholeFactorFitting(room), largest);
  if (requested == 0 || requested <= fitting) return {requested == 0 ? fitting : requested, {}};
  return {fitting, "--scale " + std::to_string(requested) + " does not fit the desktop (" +
                       describe(usable) + " usable); using --scale " + std::to_string(fitting)};
}

void magnifyIntoWindow(const SDL_Surface& picture, SDL_Surface& window,
                       const windowLayout& layout) {
  if (!fitsWindow(picture, window, layout)) return;
  const int size = picture.format->BytesPerPixel;
  const int factor = layout.factor;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.w) * factor * size;
  for (int row = 0; row < picture.h; ++row) {
    const auto* source = static_cast<const uint8_t*>(picture.pixels) + row * picture.pitch;
    auto* first = static_cast<uint8_t*>(window.pixels) +
                  static_cast<std::ptrdiff_t>(layout.y + row * factor) * window.pitch +
                  static_cast<std::ptrdiff_t>(layout.x) * size;
    if (factor == 1)
      std::memcpy(first, source, rowBytes);
    else if (size == 4)
      widenRow<uint32_t>(source, first, picture.w, factor);
    else
      widenRowBytes(source, first, picture.w, factor, size);
    for (int copy = 1; copy < factor; ++copy)
      std::memcpy(first + copy * window.pitch, first, rowBytes);
  }
}

}  // namespace Sablewind
