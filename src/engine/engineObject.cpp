/*
 * Counts the tick first, then sleeps under the pacing rule.
 */
#include "engine/engineObject.h"

#include "engine/pacing.h"

namespace Sablewind {

bool engineObject::tick() {
  ++count;
  sleepTenMilliseconds();
  return true;
}

}  // namespace Sablewind
