#pragma once

#include <SDL.h>

namespace Sablewind {

// Puts a key release or a close request on SDL's event queue, as a user's would arrive: the
// input takes it in its next step. Headless runs, benchmarks and fuzzers script a run this way.
void pushKeyRelease(SDLKey key);
void pushQuitRequest();

}  // namespace Sablewind
