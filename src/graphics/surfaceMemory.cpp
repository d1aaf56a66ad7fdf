/*
 * Allocates 32-bit SDL software surfaces, checks that their layout is the one the pixel code
 * relies on, and sets white as their colour key.
 */
#include "graphics/surfaceMemory.h"

#include <new>
#include <stdexcept>

namespace Sablewind {

namespace {

// Rows must have no padding: a width of 320 needs a pitch of 1280. With height 0 there are no
// rows, so the pitch is ignored.
bool hasDefaultLayout(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 &&
         format.Bmask == 0xFF && format.Amask == 0 &&
         (surface.h == 0 || surface.pitch == surface.w * 4);
}

}  // namespace

void releaseSurface(SDL_Surface* surface) {
  SDL_FreeSurface(surface);
}

surfacePointer createSurface(int width, int height) {
  surfacePointer surface(SDL_CreateRGBSurface(0, width, height, 32, 0, 0, 0, 0));
  if (!surface) throw std::bad_alloc();
  // Throwing here also frees the surface, which the smart pointer already owns.
  if (!hasDefaultLayout(*surface))
    throw std::runtime_error("SDL gave a 32-bit surface an unexpected pixel layout");
  SDL_SetColorKey(surface.get(), SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 255, 255, 255));
  return surface;
}

uint32_t mapColour(const SDL_Surface& surface, uint8_t red, uint8_t green, uint8_t blue) {
  return SDL_MapRGB(surface.format, red, green, blue);
}

}  // namespace Sablewind
