/*
 * Works out pass starts from one stored mark.
 */
#include "engine/passTimer.h"

namespace Sablewind {

passTimer::clock::time_point passTimer::startOfPass(clock::time_point now) {
  clock::time_point mark = nextMark_.value_or(now);
  // Ready 27 ms late, the mark moves on 20 and the next is 3 ms away.
  if (now - mark >= kPeriod) mark += (now - mark) / kPeriod * kPeriod;
  nextMark_ = mark + kPeriod;
  return now < mark ? mark : now;
}

}  // namespace Sablewind
