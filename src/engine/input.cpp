#include "engine/input.h"

namespace Sablewind {

int32_t bitForKey(SDLKey symbol) {
  switch (symbol) {
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_RCTRL:
      return kKeyFire;
    default:
      return 0;
  }
}

int32_t input::keyToBit(const SDL_keysym& released) {
  key = bitForKey(released.sym);
  return key;
}

bool input::tick() {
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return true;
  if (event.type == SDL_KEYUP) {
    keyToBit(event.key.keysym);
    return true;
  }
  return event.type != SDL_QUIT;
}

}  // namespace Sablewind
