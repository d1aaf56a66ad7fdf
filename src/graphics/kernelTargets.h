#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sablewind {

// The instruction sets of the pixel kernels and of Scale2x, for the tests and the benchmarks
// that run them in each. A target is Highway's bit for it (HWY_AVX2, HWY_NEON, HWY_SCALAR, ...).

// The targets this build compiled the kernels for that this processor runs, best first; the
// last one is the build's baseline, which every processor of the family runs.
std::vector<int64_t> runnableKernelTargets();
// Highway's name of a target: "AVX2", "SSE4", "NEON", "SCALAR", ...
std::string kernelTargetName(int64_t target);
// Makes every kernel run in target from now on; 0 lets them choose the best one again.
void useKernelTarget(int64_t target);

}  // namespace Sablewind
