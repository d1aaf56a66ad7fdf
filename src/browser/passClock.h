#pragma once

namespace Sablewind::browser {

// The browser cannot sleep inside a pass. A pass that would sleep asks for the time instead,
// and the frame driver starts the next pass only once that time has gone by.
void askForTime(double milliseconds);
// The time the passes asked for since the last call, in milliseconds.
double takeAskedTime();

}  // namespace Sablewind::browser
