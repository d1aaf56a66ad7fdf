#pragma once

#include <exception>
#include <functional>

namespace Sablewind {

// A run of the frame loop as the platform drives it.
struct frameRun {
  std::function<bool()> pass;   // runs the next pass; false once the loop is over (nothing ran)
  std::function<int()> finish;  // after the last pass: ends the run and gives the exit status
  // A pass or finish threw: reports the fault and gives the exit status.
  std::function<int(std::exception_ptr)> fail;
};

// Natively the passes follow each other at once, paced by the sleeps they take (or by the
// clock's marks, pacing.h), and the exit status is returned. In the browser the passes run
// between the page's display frames, as many at a time as their sleeps (or the clock's marks)
// allow; driveFrames returns 0 at once and the program ends with the run's exit status when
// the run ends.
int driveFrames(frameRun run);

}  // namespace Sablewind
