/*
 * Steps a pass in a fixed order: wait, count, hook, input, present, then one phase.
 */
#include "engine/frameLoop.h"

namespace Sablewind {

bool frameLoop::step(const schedule& plan) {
  if (quit || (plan.passLimit && passes >= *plan.passLimit)) return false;
  if (parts_.awaitPass) parts_.awaitPass();
  ++passes;
  if (plan.beforePass) plan.beforePass(passes);
  // A close does not cut the pass short: it still presents and steps its phase, and the next call
  // returns false.
  if (!parts_.input.tick()) quit = true;
  parts_.present();
  stepPhase();
  return true;
}

uint32_t frameLoop::run(std::optional<uint32_t> passLimit,
                        const std::function<void(uint32_t)>& beforePass) {
  const schedule plan{passLimit, beforePass};
  while (step(plan)) {
  }
  return passes;
}

void frameLoop::stepPhase() {
  for (auto* intro : {&parts_.firstIntro, &parts_.secondIntro}) {
    if (!*intro) continue;
    if (!(*intro)->tick()) intro->reset();
    return;
  }
  parts_.gameStep();
}

}  // namespace Sablewind
