#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace Sablewind {

// A picture's pixels live in a 32-bit surface: 0x00RRGGBB pixels, rows exactly width x 4 bytes
// apart, and white as the colour key that presenting honours. Natively these are SDL's own
// software surfaces. The browser's SDL keeps every surface in a canvas of its own with another
// pixel layout, so there the same SDL record is laid over plain memory.
void releaseSurface(SDL_Surface* surface);

struct sdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { releaseSurface(surface); }
};
using surfacePointer = std::unique_ptr<SDL_Surface, sdlSurfaceDeleter>;

// A surface of width x height (either may be 0). Throws std::bad_alloc when there is no room
// for it, std::runtime_error when SDL lays it out otherwise.
surfacePointer createSurface(int width, int height);

// The raw pixel of a colour in the surface's format (SDL_MapRGB natively).
uint32_t mapColour(const SDL_Surface& surface, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace Sablewind
