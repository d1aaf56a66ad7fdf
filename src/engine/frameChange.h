#pragma once

#include <SDL.h>

namespace Sablewind {

// Whether SDL's blit of the whole source onto the whole target, honouring the source's colour
// key, would change any pixel of the target: some pixel of the source that is not the key
// differs from the target's pixel under it. True as well whenever that cannot be told by
// comparing pixels (the two differ in size or pixel format, are not of 32 bits a pixel, or the
// source blends by alpha), so that a false answer always means the blit would change nothing.
bool blitChanges(const SDL_Surface& source, const SDL_Surface& target);

}  // namespace Sablewind
