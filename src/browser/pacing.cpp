#include "engine/pacing.h"

#include "browser/passClock.h"

namespace Sablewind {

namespace {
bool sleeping = true;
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

void setPacing(bool sleepEnabled) {
  sleeping = sleepEnabled;
}

bool pacingEnabled() {
  return sleeping;
}

void sleepTenMilliseconds() {
  if (sleeping) browser::askForTime(10);
}

}  // namespace Sablewind
