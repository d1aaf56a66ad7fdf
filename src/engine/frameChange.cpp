#include "engine/frameChange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Sablewind {

namespace {

bool samePixels(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BitsPerPixel == 32 && b.BitsPerPixel == 32 && a.BytesPerPixel == 4 &&
         b.BytesPerPixel == 4 && a.Rmask == b.Rmask && a.Gmask == b.Gmask && a.Bmask == b.Bmask &&
         a.Amask == b.Amask;
}

const uint32_t* rowOf(const SDL_Surface& surface, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                           static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// A block at a time without an early exit inside it, so that the compiler compares many pixels
// per instruction; the first block with a change ends the search.
bool keyedRowChanges(const uint32_t* from, const uint32_t* to, int width, uint32_t key) {
  constexpr int kBlock = 64;
  for (int start = 0; start < width; start += kBlock) {
    const int end = std::min(width, start + kBlock);
    uint32_t changed = 0;
    for (int x = start; x < end; ++x)
      changed |= static_cast<uint32_t>(from[x] != key) & static_cast<uint32_t>(from[x] != to[x]);
    if (changed != 0) return true;
  }
  return false;
}

}  // namespace

bool blitChanges(const SDL_Surface& source, const SDL_Surface& target) {
  if (source.w != target.w || source.h != target.h || source.pixels == nullptr ||
      target.pixels == nullptr || !samePixels(*source.format, *target.format) ||
      (source.flags & SDL_SRCALPHA) != 0)
    return true;
  const bool keyed = (source.flags & SDL_SRCCOLORKEY) != 0;
  const uint32_t key = source.format->colorkey;
  const std::size_t rowBytes = static_cast<std::size_t>(source.w) * 4;
  for (int y = 0; y < source.h; ++y) {
    const uint32_t* from = rowOf(source, y);
    const uint32_t* to = rowOf(target, y);
    // A row of the same bytes changes nothing, key or not, and the library's compare of bytes
    // is the quicker: most rows of a still frame need no more.
    if (std::memcmp(from, to, rowBytes) != 0 &&
        (!keyed || keyedRowChanges(from, to, source.w, key)))
      return true;
  }
  return false;
}

}  // namespace Sablewind
