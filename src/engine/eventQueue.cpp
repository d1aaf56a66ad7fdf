#include "engine/input.h"

namespace Sablewind {

void ignoreUnreadEvents() {
  for (int type = SDL_NOEVENT + 1; type < SDL_NUMEVENTS; ++type)
    SDL_EventState(static_cast<Uint8>(type), inputReads(type) ? SDL_ENABLE : SDL_IGNORE);
}

}  // namespace Sablewind
