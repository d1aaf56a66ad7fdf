#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engineObject.h"

namespace Sablewind {

// One pass per frame: the input takes one event, the back buffer is presented, and exactly
// one phase steps: the first intro until it finishes, then the second, then the game. Before
// each pass, awaitPass (when given) waits until the pass is due.
class frameLoop {
 public:
  struct parts {
    engineObject& input;                        // tick false: the window was closed
    std::unique_ptr<engineObject>& firstIntro;  // destroyed in the pass it finishes
    std::unique_ptr<engineObject>& secondIntro;
    std::function<void()> present;
    std::function<void()> gameStep;
    std::function<void()> awaitPass = {};
  };
  // When the loop ends besides a close (none: only a close ends it), and what runs before the
  // input step of pass n (the first pass is 1).
  struct schedule {
    std::optional<uint32_t> passLimit;
    std::function<void(uint32_t)> beforePass;
  };
  explicit frameLoop(parts loopParts) : parts_(std::move(loopParts)) {}

  // Runs the next pass unless the loop is over (the input reported a close, or the schedule's
  // pass limit is reached); false when it is over and nothing ran.
  bool step(const schedule& plan);
  // Runs passes until the loop is over. Returns the number of passes run; passes counts them
  // too, from 0 when the loop is made.
  uint32_t run(std::optional<uint32_t> passLimit,
               const std::function<void(uint32_t)>& beforePass = {});

  bool quit = false;
  uint32_t passes = 0;  // the passes run so far; the schedule's limit counts these

 private:
  void stepPhase();
  parts parts_;
};

}  // namespace Sablewind
