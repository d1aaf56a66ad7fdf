#include "engine/frameLoop.h"

namespace Sablewind {

uint32_t frameLoop::run(std::optional<uint32_t> passLimit,
                        const std::function<void(uint32_t)>& beforePass) {
  uint32_t passes = 0;
  while (!quit && (!passLimit || passes < *passLimit)) {
    ++passes;
    if (beforePass) beforePass(passes);
    if (!parts_.input.tick()) quit = true;
    parts_.present();
    stepPhase();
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
