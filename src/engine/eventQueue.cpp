/*
 * Narrows SDL's queue to the events the input takes.
 */
#include "engine/input.h"

namespace Sablewind {

void ignoreUnreadEvents() {
  for (int type = SDL_NOEVENT + 1; type < SDL_NUMEVENTS; ++type)
    SDL_EventState(static_cast<Uint8>(type), inputReads(type) ? SDL_ENABLE : SDL_IGNORE);
}

bool closeRequested() {
  // SDL_PeepEvents gathers no new events itself, so pump first.
  SDL_PumpEvents();
  SDL_Event waiting;
  return SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

}  // namespace Sablewind
