// sablewind-bench: Google Benchmark's command line, and three of its own options:
//   --kernel-targets    prints the instruction sets of the pixel kernels this processor runs,
//                       best first, one a line, and exits;
//   --kernels=NAME      runs the pixel kernels in that one (AVX2, SSE4, NEON, EMU128, ...)
//                       rather than in the best;
//   --kept-surfaces     runs the engine headless through every room of the demo level and
//                       prints the bytes of the surfaces it keeps, and the options that make
//                       the engine's own headless run do the same.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "demoBench.h"
#include "graphics/kernelTargets.h"
#include "graphics/pixelKernels.h"

namespace {

int reportKeptSurfaces() {
  auto game = Sablewind::bench::buildDemoEngine();
  Sablewind::bench::runThroughEveryRoom(*game);
  std::printf("kept-surface-bytes: %zu\n", Sablewind::bench::keptSurfaceBytes(*game));
  std::printf("run-arguments: %s\n", Sablewind::bench::scriptArguments().c_str());
  return 0;
}

int listKernelTargets() {
  for (const int64_t target : Sablewind::runnableKernelTargets())
    std::printf("%s\n", Sablewind::kernelTargetName(target).c_str());
  return 0;
}

void useKernelsNamed(const std::string& name) {
  for (const int64_t target : Sablewind::runnableKernelTargets())
    if (Sablewind::kernelTargetName(target) == name) return Sablewind::useKernelTarget(target);
  throw std::runtime_error("no kernels for " + name + " on this processor (--kernel-targets)");
}

enum class ownRun { benchmarks, keptSurfaces, kernelTargets };

// Takes the options of this program out of argv; returns what to run.
ownRun takeOwnOptions(int& argc, char** argv) {
  constexpr std::string_view kKernels = "--kernels=";
  ownRun run = ownRun::benchmarks;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kKernels)) {
      useKernelsNamed(std::string(argument.substr(kKernels.size())));
    } else if (argument == "--kept-surfaces") {
      run = ownRun::keptSurfaces;
    } else if (argument == "--kernel-targets") {
      run = ownRun::kernelTargets;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const ownRun run = takeOwnOptions(argc, argv);
    if (run == ownRun::keptSurfaces) return reportKeptSurfaces();
    if (run == ownRun::kernelTargets) return listKernelTargets();
    benchmark::AddCustomContext("kernels",
                                Sablewind::kernelTargetName(Sablewind::kernelTargetInUse()));
    benchmark::Initialize(&argc, argv);
    // Written before any timing starts, whichever benchmarks run.
    Sablewind::bench::demoDataDirectory();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sablewind-bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
