#include "engine/pacing.h"

#include <chrono>
#include <thread>

namespace Sablewind {

namespace {
bool sleeping = true;
}

void setPacing(bool sleepEnabled) {
  sleeping = sleepEnabled;
}
bool pacingEnabled() {
  return sleeping;
}

void sleepTenMilliseconds() {
  if (sleeping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace Sablewind
