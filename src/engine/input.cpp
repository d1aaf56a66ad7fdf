/*
 * Turns SDL events into one stored key bit. Each tick takes at most one event: a release stores
 * its bit, a press only goes to its hook, and a close request or a refusing release hook makes the
 * tick false. There is one slot, so a later release replaces a bit that has not been read yet.
 */
#include "engine/input.h"

#include <algorithm>
#include <iterator>

namespace Sablewind {

int32_t bitForKey(SDLKey symbol, SDLKey fireKey) {
  // Tested first, so an arrow chosen as the fire key gives 16 and not its own bit.
  if (symbol == fireKey) return kKeyFire;
  switch (symbol) {
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    default:
      return 0;
  }
}

int32_t input::keyToBit(const SDL_keysym& released) {
  // An unmapped key stores 0, which also wipes a bit still waiting.
  key = bitForKey(released.sym, fireKey);
  return key;
}

// A hat direction that is let go counts as the release of that arrow key.
void input::hatMoved(Uint8 position) {
  constexpr struct {
    Uint8 direction;
    int32_t bit;
  } kDirections[] = {{SDL_HAT_UP, kKeyUp},
                     {SDL_HAT_DOWN, kKeyDown},
                     {SDL_HAT_LEFT, kKeyLeft},
                     {SDL_HAT_RIGHT, kKeyRight}};
  // A hat can hold two directions. Going from up and right to centred lets both go, and the later
  // entry wins: key becomes 8.
  for (const auto& entry : kDirections)
    if ((hatPosition_ & entry.direction) && !(position & entry.direction)) key = entry.bit;
  hatPosition_ = position;
}

namespace {
constexpr Uint32 kReadEvents[] = {SDL_KEYDOWN, SDL_KEYUP, SDL_JOYBUTTONUP, SDL_JOYHATMOTION,
                                  SDL_QUIT};
}

bool inputReads(uint32_t eventType) {
  return std::find(std::begin(kReadEvents), std::end(kReadEvents), eventType) !=
         std::end(kReadEvents);
}

bool input::tick() {
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return true;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (onPress) onPress(event.key.keysym);
      return true;
    case SDL_KEYUP:
      keyToBit(event.key.keysym);
      return onRelease ? onRelease(event.key.keysym) : true;
    case SDL_JOYBUTTONUP:
      if (event.jbutton.button == 0) key = kKeyFire;
      return true;
    case SDL_JOYHATMOTION:
      hatMoved(event.jhat.value);
      return true;
    case SDL_QUIT:
      return false;
    default:
      return true;
  }
}

}  // namespace Sablewind
