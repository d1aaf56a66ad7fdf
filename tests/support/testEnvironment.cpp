#include <cstdlib>

#include "engine/pacing.h"

// Memory that the SDL 2 library below SDL 1.2 keeps for the whole process and never frees is
// not a leak of ours; sanitizer builds read these suppressions.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libSDL-1.2\n";
}

namespace {
// Every test runs headless and as fast as it can: SDL's dummy video driver, no 10 ms sleeps.
// Programs the tests start inherit the driver and the leak suppressions.
const bool testEnvironmentSet = [] {
  Sablewind::setPacing(Sablewind::pacingRule::none);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("LSAN_OPTIONS",
         "suppressions=" SABLEWIND_TEST_SOURCE_DIR "/lsan.supp:print_suppressions=0", 0);
  return true;
}();
}  // namespace
