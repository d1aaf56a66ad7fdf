/*
 * Keeps one pacing rule and one pass timer for the whole program. The passes' own sleeps wait only
 * under fixedSleep and awaitPassStart only under clock, so the two never add up.
 */
#include "engine/pacing.h"

#include <chrono>
#include <thread>

#include "engine/passTimer.h"

namespace Sablewind {

namespace {

constexpr auto kSleep = std::chrono::milliseconds(10);
// How often a paused run looks whether it may go on.
constexpr auto kPausePoll = std::chrono::milliseconds(50);

pacingRule rule = pacingRule::fixedSleep;
passTimer timer;

}  // namespace

void setPacing(pacingRule chosen) {
  rule = chosen;
  // Drops marks kept from earlier, so the next clock pass starts at once.
  timer.restart();
}

pacingRule pacing() {
  return rule;
}

void sleepTenMilliseconds() {
  if (rule == pacingRule::fixedSleep) std::this_thread::sleep_for(kSleep);
}

void awaitPassStart(const std::function<bool()>& paused) {
  if (rule != pacingRule::clock) return;
  // Calling an empty std::function throws, hence the first test.
  if (paused && paused()) {
    do std::this_thread::sleep_for(kPausePoll);
    while (paused());
    timer.restart();
  }
  std::this_thread::sleep_until(timer.startOfPass(passTimer::clock::now()));
}

}  // namespace Sablewind
