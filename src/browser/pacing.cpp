#include "engine/pacing.h"

#include "browser/passClock.h"

namespace Sablewind {

namespace {
pacingRule rule = pacingRule::fixedSleep;
double askedTime = 0;
}  // namespace

namespace browser {

void askForTime(double milliseconds) {
  askedTime += milliseconds;
}

double takeAskedTime() {
  const double asked = askedTime;
  askedTime = 0;
  return asked;
}

}  // namespace browser

void setPacing(pacingRule chosen) {
  rule = chosen;
}

pacingRule pacing() {
  return rule;
}

void sleepTenMilliseconds() {
  if (rule == pacingRule::fixedSleep) browser::askForTime(10);
}

// A pass cannot wait in the browser: under the clock the frame driver gives each pass its mark
// (passSchedule::passRanOnClock), and a hidden page holds the run.
void awaitPassStart(const std::function<bool()>&) {}

}  // namespace Sablewind
