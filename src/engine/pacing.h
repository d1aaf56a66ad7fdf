#pragma once

#include <functional>

namespace Sablewind {

// How the frame loop keeps time.
//   none: no waiting at all; a run goes as fast as it can (headless runs, tests).
//   fixedSleep: the passes' own sleeps of 10 ms (the game step and the intros' hold steps),
//     so that a pass lasts 10 ms plus its work, and the fade steps as long as their work.
//   clock: every pass starts on a mark 10 ms after the one before by the clock (see
//     passTimer), whatever its work; the passes' own sleeps do nothing.
// In the browser, where a pass cannot wait, the frame driver starts each pass once it is due
// by these rules instead.
enum class pacingRule { none, fixedSleep, clock };

void setPacing(pacingRule rule);
pacingRule pacing();

// A pass's own sleep: 10 ms under fixedSleep, nothing otherwise.
void sleepTenMilliseconds();

// Called before each pass. Under the clock's pacing, waits for the pass's mark. While paused()
// is true (the window is out of sight) no pass starts; once it is false again the marks count
// afresh, so that the passes go on where they were. Returns at once under the other rules,
// and in the browser.
void awaitPassStart(const std::function<bool()>& paused = {});

}  // namespace Sablewind
