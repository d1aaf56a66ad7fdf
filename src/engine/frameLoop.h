#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engineObject.h"

namespace Sablewind {

// One pass per frame: the input takes one event, the back buffer is presented, and exactly
// one phase steps: the first intro until it finishes, then the second, then the game.
class frameLoop {
 public:
  struct parts {
    engineObject& input;                        // tick false: the window was closed
    std::unique_ptr<engineObject>& firstIntro;  // destroyed in the pass it finishes
    std::unique_ptr<engineObject>& secondIntro;
    std::function<void()> present;
    std::function<void()> gameStep;
  };
  explicit frameLoop(parts loopParts) : parts_(std::move(loopParts)) {}

  // Runs passes until the input reports a close, or until passLimit passes have run.
  // beforePass(n) is called before the input step of pass n (the first pass is 1).
  // Returns the number of passes run.
  uint32_t run(std::optional<uint32_t> passLimit,
               const std::function<void(uint32_t)>& beforePass = {});

  bool quit = false;

 private:
  void stepPhase();
  parts parts_;
};

}  // namespace Sablewind
