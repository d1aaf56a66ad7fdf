// sablewind-bench: Google Benchmark's command line, and two of its own options:
//   --kernels=portable  runs the pixel kernels in their portable form even where AVX2 is there;
//   --kept-surfaces     runs the engine headless through every room of the demo level and
//                       prints the bytes of the surfaces it keeps, and the options that make
//                       the engine's own headless run do the same.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "demoBench.h"
#include "graphics/fastKernels.h"

namespace {

int reportKeptSurfaces() {
  auto game = Sablewind::bench::buildDemoEngine();
  Sablewind::bench::runThroughEveryRoom(*game);
  std::printf("kept-surface-bytes: %zu\n", Sablewind::bench::keptSurfaceBytes(*game));
  std::printf("run-arguments: %s\n", Sablewind::bench::scriptArguments().c_str());
  return 0;
}

// Takes the options of this program out of argv; true when --kept-surfaces was given.
bool takeOwnOptions(int& argc, char** argv) {
  bool keptSurfaces = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kernels=portable") == 0) {
      Sablewind::useKernelForm(Sablewind::kernelForm::portable);
    } else if (std::strcmp(argv[i], "--kept-surfaces") == 0) {
      keptSurfaces = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return keptSurfaces;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (takeOwnOptions(argc, argv)) return reportKeptSurfaces();
    const bool avx2 = Sablewind::activeKernelForm() == Sablewind::kernelForm::avx2;
    benchmark::AddCustomContext("kernels", avx2 ? "avx2" : "portable");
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
