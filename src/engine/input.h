#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/engineObject.h"

namespace Sablewind {

// Bits of the released keys, as the level reads them.
constexpr int32_t kKeyUp = 1;
constexpr int32_t kKeyDown = 2;
constexpr int32_t kKeyLeft = 4;  // left is 4 and right 8, although SDL numbers right first
constexpr int32_t kKeyRight = 8;
constexpr int32_t kKeyFire = 16;

// Takes at most one event from SDL's queue per pass; a key release stores that key's bit.
class input : public engineObject {
 public:
  input() : engineObject(nullptr) {}
  // False when the window has been closed.
  bool tick() override;
  int32_t keyToBit(const SDL_keysym& key);

  int32_t key = 0;  // the bit of the most recently released key; the level clears it
};

// The key table: SDLK_UP 1, SDLK_DOWN 2, SDLK_LEFT 4, SDLK_RIGHT 8, SDLK_RCTRL 16, else 0.
int32_t bitForKey(SDLKey symbol);

}  // namespace Sablewind
