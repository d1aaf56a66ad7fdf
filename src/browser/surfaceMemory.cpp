// The browser's SDL keeps each of its surfaces in a canvas of its own, with RGBA bytes and no
// colour keys. The engine's pictures are plain memory here, described by SDL's own records so
// that everything that reads a surface stays as it is natively.
#include "graphics/surfaceMemory.h"

#include <cstdlib>
#include <new>

namespace Sablewind {

namespace {

// SDL's default 32-bit layout: 0x00RRGGBB.
const SDL_PixelFormat& defaultFormat() {
  static const SDL_PixelFormat format = [] {
    SDL_PixelFormat layout{};
    layout.BitsPerPixel = 32;
    layout.BytesPerPixel = 4;
    layout.Rmask = 0xFF0000;
    layout.Gmask = 0xFF00;
    layout.Bmask = 0xFF;
    layout.Rshift = 16;
    layout.Gshift = 8;
    return layout;
  }();
  return format;
}

}  // namespace

void releaseSurface(SDL_Surface* surface) {
  if (surface == nullptr) return;
  std::free(surface->pixels);
  delete surface;
}

surfacePointer createSurface(int width, int height) {
  if (width < 0 || height < 0) throw std::bad_alloc();
  surfacePointer surface(new SDL_Surface{});
  surface->format = const_cast<SDL_PixelFormat*>(&defaultFormat());
  surface->w = width;
  surface->h = height;
  surface->pitch = width * 4;
  surface->clip_rect = {0, 0, width, height};
  surface->refcount = 1;
  const std::size_t bytes =
      std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Zeroed, black, as SDL's own surfaces start.
  if (bytes != 0) {
    surface->pixels = std::calloc(bytes, 1);
    if (surface->pixels == nullptr) throw std::bad_alloc();
  }
  return surface;
}

uint32_t mapColour(const SDL_Surface&, uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

}  // namespace Sablewind
