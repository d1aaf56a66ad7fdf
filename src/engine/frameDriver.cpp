/*
 * Runs passes back to back; what pass or finish throws reaches fail.
 */
#include "engine/frameDriver.h"

namespace Sablewind {

int driveFrames(frameRun run) {
  try {
    while (run.pass()) {
    }
    return run.finish();
  } catch (...) {
    return run.fail(std::current_exception());
  }
}

}  // namespace Sablewind
