// What the page's own controls ask of the running engine.
#include <emscripten.h>

#include "app/keyNames.h"
#include "browser/canvasFrame.h"
#include "engine/scriptedEvents.h"

// The page's screenshot button and key: a release of F12, the engine's screenshot key, which
// the browser keeps for its own tools.
extern "C" EMSCRIPTEN_KEEPALIVE void sablewindScreenshotKey() {
  Sablewind::pushKeyRelease(SDLK_F12);
}

// A tap or click on the picture, or the page's fire button: a release of the run's fire key,
// named as --fire names it (the page knows the command line it started).
extern "C" EMSCRIPTEN_KEEPALIVE void sablewindReleaseKey(const char* name) {
  if (const auto key = Sablewind::keyFromName(name)) Sablewind::pushKeyRelease(*key);
}

// The canvas is drawn again at the next display frame, changed or not.
extern "C" EMSCRIPTEN_KEEPALIVE void sablewindRedraw() {
  Sablewind::browser::markWindowAgain();
}
