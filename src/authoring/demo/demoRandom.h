#pragma once

#include <cstdint>

namespace Sablewind::demo {

// A small xorshift generator with a fixed seed: the demo's "noise" is the same on every run
// and machine.
class demoRandom {
 public:
  explicit demoRandom(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 to bound - 1 (bound > 0).
  int below(int bound) { return static_cast<int>(next() % static_cast<uint32_t>(bound)); }

 private:
  uint32_t state_;
};

}  // namespace Sablewind::demo
