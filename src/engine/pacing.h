#pragma once

namespace Sablewind {

// The frame loop is paced by fixed sleeps of 10 ms (the game step and the intros' hold
// steps). Headless runs and tests switch them off so that a run goes as fast as it can. In the
// browser, where a pass cannot sleep, the sleep delays the next pass instead.
void setPacing(bool sleepEnabled);
bool pacingEnabled();
void sleepTenMilliseconds();

}  // namespace Sablewind
