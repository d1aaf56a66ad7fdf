// The browser runs the frame loop from its own display frames: a pass cannot sleep there, so it
// asks for the time it would have slept, and each display frame runs the passes that are due
// (passSchedule.h). The page shows the latest frame.
#include "engine/frameDriver.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>

#include "browser/canvasFrame.h"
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
// display frame has returned.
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

void displayFrame() {
  int status = 0;
  try {
    if (runDuePasses(*current)) {
      browser::showMarkedWindow();
      return;
    }
    browser::showMarkedWindow();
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
  emscripten_set_main_loop(displayFrame, 0, false);
  // An unpaced run need not wait for the display: its passes go as fast as the page allows.
  if (pacing() == pacingRule::none) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return 0;
}

}  // namespace Sablewind
