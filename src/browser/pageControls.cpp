// What the page's own controls ask of the running engine.
#include <emscripten.h>

#include "engine/scriptedEvents.h"

// The page's screenshot button and key: a release of F12, the engine's screenshot key, which
// the browser keeps for its own tools.
extern "C" EMSCRIPTEN_KEEPALIVE void sablewindScreenshotKey() {
  Sablewind::pushKeyRelease(SDLK_F12);
}
