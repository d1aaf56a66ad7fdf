#pragma once

#include <chrono>
#include <optional>

namespace Sablewind {

// When each pass starts under the clock's pacing: at steady marks 10 ms apart, counted from
// the first pass, so that the time a pass takes never shifts the ones after it. A pass that
// is ready before its mark waits for it. One that is late by less than a period starts at
// once and the next keeps its own mark: the passes catch up without drifting. One that is
// late by a whole period or more (a stall) gives up the marks it missed and starts at once,
// the next one at the next mark: a stall never brings a burst of passes.
class passTimer {
 public:
  using clock = std::chrono::steady_clock;
  static constexpr clock::duration kPeriod = std::chrono::milliseconds(10);

  // The time at which the pass that is ready at now starts (now or later).
  clock::time_point startOfPass(clock::time_point now);
  // The next pass starts at once and the marks count afresh from it (after a pause).
  void restart() { nextMark_.reset(); }

 private:
  std::optional<clock::time_point> nextMark_;
};

}  // namespace Sablewind
