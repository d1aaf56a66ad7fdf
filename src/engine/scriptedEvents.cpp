/*
 * Each function zeroes a local event, sets the fields it needs and pushes it; SDL queues a copy.
 */
#include "engine/scriptedEvents.h"

namespace Sablewind {

void pushKeyRelease(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

void pushQuitRequest() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace Sablewind
