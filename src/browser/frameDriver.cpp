// The browser runs the frame loop from its own timers: a pass cannot sleep there, so it asks
// for the time it would have slept, and each wake-up of the loop runs the passes that are due
// (passSchedule.h) and sleeps until the next one falls due. The loop does not wake for every
// display frame: a still picture then costs the page nothing between passes, where the
// browser would otherwise go through a frame of its own for each. The page's canvas shows the
// latest frame at the next display frame (canvasFrame.h).
#include "engine/frameDriver.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "browser/passClock.h"
#include "browser/passSchedule.h"
#include "engine/pacing.h"

namespace Sablewind {

namespace {

struct drivenRun {
  frameRun run;
  browser::passSchedule schedule;
};

std::unique_ptr<drivenRun> current;

void exitWith(void* status) {
  emscripten_force_exit(static_cast<int>(reinterpret_cast<intptr_t>(status)));
}

// Called with no pass under way. The program ends from a fresh call of its own, after this
// wake-up of the loop has returned.
void endRun(int status) {
  emscripten_async_call(exitWith, reinterpret_cast<void*>(static_cast<intptr_t>(status)), 0);
  emscripten_cancel_main_loop();
  current.reset();
}

// Runs the passes that are due; false once the loop is over.
bool runDuePasses(drivenRun& state) {
  const bool paced = pacing() != pacingRule::none;
  const bool onClock = pacing() == pacingRule::clock;
  state.schedule.startFrame(emscripten_get_now());
  while (state.schedule.passDue(paced)) {
    const double start = emscripten_get_now();
    browser::takeAskedTime();
    if (!state.run.pass()) return false;
    const double end = emscripten_get_now();
    const bool more = onClock ? state.schedule.passRanOnClock(start, end)
                              : state.schedule.passRan(start, end, browser::takeAskedTime());
    if (!more) break;
  }
  return true;
}

// A hidden page runs no paced passes, as natively a minimised window holds the game: its loop
// looks again a tenth of a second later (a hidden page's timers are slowed down to one a second
// or less anyway). An unpaced run goes on.
// clang-format off
EM_JS(bool, pageHidden, (), {
  return typeof document == 'object' && document.hidden;
});
// clang-format on
constexpr int kHiddenPageWait = 100;

bool heldWhileHidden() {
  if (pacing() == pacingRule::none || !pageHidden()) return false;
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenPageWait);
  return true;
}

// The loop wakes again once the next pass is due, a millisecond late rather than early (the
// browser's timers count whole milliseconds). An unpaced run goes on at once, every time.
void sleepUntilNextPass(const drivenRun& state) {
  if (pacing() == pacingRule::none) return;
  emscripten_set_main_loop_timing(
      EM_TIMING_SETTIMEOUT, static_cast<int>(std::ceil(state.schedule.waitAfterFrameStart())) + 1);
}

void loopWakeUp() {
  if (heldWhileHidden()) return;
  int status = 0;
  try {
    if (runDuePasses(*current)) {
      sleepUntilNextPass(*current);
      return;
    }
    status = current->run.finish();
  } catch (...) {
    status = current->run.fail(std::current_exception());
  }
  endRun(status);
}

}  // namespace

// For the page: whether a run goes on after main has returned (its end then ends the program).
extern "C" EMSCRIPTEN_KEEPALIVE int sablewindRunning() {
  return current != nullptr;
}

int driveFrames(frameRun run) {
  current = std::make_unique<drivenRun>(
      drivenRun{std::move(run), browser::passSchedule(emscripten_get_now())});
  emscripten_set_main_loop(loopWakeUp, 0, false);
  // An unpaced run need not wait for anything: its passes go as fast as the page allows.
  emscripten_set_main_loop_timing(
      pacing() == pacingRule::none ? EM_TIMING_SETIMMEDIATE : EM_TIMING_SETTIMEOUT, 0);
  return 0;
}

}  // namespace Sablewind
