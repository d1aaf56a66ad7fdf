// The browser's SDL has no SDL_EventState: its queue holds the page's events as they came, and
// it passes over those it turns into no SDL event. The same skipping drops every kind of event
// the input does not read, so that natively and in the page the one event a pass takes is a
// key, a gamepad button or a close request.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/input.h"

namespace Sablewind {

namespace {

// clang-format off
EM_JS(void, keepOnlyEventsOf, (const uint32_t* types, int count), {
  const read = new Set(HEAPU32.subarray(types >> 2, (types >> 2) + count));
  const makeEvent = SDL.makeCEvent;
  // The queue's entries are the page's events, or the SDL events the engine pushed itself
  // (numbers); an entry made into no event (false) is passed over by the poll.
  SDL.makeCEvent = function(event, pointer) {
    const made = makeEvent(event, pointer);
    if (typeof event == 'number' || made === false) return made;
    return read.has(HEAPU32[pointer >> 2]) ? made : false;
  };
});
// clang-format on

// SDL's event types are 16-bit numbers.
constexpr uint32_t kEventTypes = 0x10000;

}  // namespace

void ignoreUnreadEvents() {
  std::vector<uint32_t> read;
  for (uint32_t type = 1; type < kEventTypes; ++type)
    if (inputReads(type)) read.push_back(type);
  keepOnlyEventsOf(read.data(), static_cast<int>(read.size()));
}

// Only a paused run asks, and the page's run never pauses on its own (a hidden page runs no
// passes anyway).
bool closeRequested() {
  return false;
}

}  // namespace Sablewind
