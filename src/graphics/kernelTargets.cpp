/*
 * Lists, names and forces the instruction sets of the kernels, remembering the forced one so that
 * listing can restore it.
 */
#include "graphics/kernelTargets.h"

#include <hwy/highway.h>

namespace Sablewind {

namespace {

int64_t& chosenForTest() {
  static int64_t target = 0;
  return target;
}

}  // namespace

std::vector<int64_t> runnableKernelTargets() {
  const int64_t chosen = chosenForTest();
  // A forced target would narrow the supported set, so it is lifted for the query; it was saved
  // first because this call overwrites it.
  useKernelTarget(0);
  const int64_t runnable = hwy::SupportedTargets() & HWY_TARGETS;
  useKernelTarget(chosen);
  std::vector<int64_t> targets;
  // Lower bits are the better targets.
  for (int64_t rest = runnable; rest != 0; rest &= rest - 1) targets.push_back(rest & -rest);
  return targets;
}

std::string kernelTargetName(int64_t target) {
  return hwy::TargetName(target);
}

void useKernelTarget(int64_t target) {
  chosenForTest() = target;
  hwy::SetSupportedTargetsForTest(target);
}

}  // namespace Sablewind
