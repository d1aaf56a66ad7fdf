#include "engine/pacing.h"

namespace {
// Tests run the frame loop and the intros as fast as they can: no 10 ms sleeps.
const bool pacingSwitchedOff = [] {
  Sablewind::setPacing(false);
  return true;
}();
}  // namespace
