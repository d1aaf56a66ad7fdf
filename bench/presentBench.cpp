// Presenting into a real window, under the X server that DISPLAY names: these exist only when
// SABLEWIND_BENCH_WINDOW is set (scripts/pacing-times --fullscreen sets it and starts an Xvfb
// for them), so that no other run opens windows on a desktop. The same in a window
// and fullscreen: the two logo sequences (543 passes with the fixed sleep) as they take their
// time, and one present of a frame that differs from the last, at a whole factor.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "demoBench.h"
#include "engine/display.h"
#include "engine/pacing.h"
#include "screens/intro.h"

namespace {

using namespace Sablewind;

void BM_introPassesShown(benchmark::State& state) {
  const bool fullscreen = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    introTessary::resetFadeLevel();
    intro::resetFadeLevel();
    setPacing(pacingRule::none);
    auto game = std::make_unique<engine>(
        1, engineSettings{.dataDirectory = bench::demoDataDirectory(), .fullscreen = fullscreen});
    game->build();
    setPacing(pacingRule::fixedSleep);
    state.ResumeTiming();
    game->run(217 + 326);
    state.PauseTiming();
    setPacing(pacingRule::none);
    const bool finished = !game->firstIntro && !game->secondIntro;
    game.reset();
    state.ResumeTiming();
    if (!finished) state.SkipWithError("the logo sequences did not end after 543 passes");
  }
}

void registerIntroPassesShown() {
  benchmark::RegisterBenchmark("BM_introPassesShown", BM_introPassesShown)
      ->ArgName("fullscreen")
      ->Arg(0)
      ->Arg(1)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

// Two frames in turn, so that every present draws: a window of the factor (the second
// argument), or fullscreen, where the desktop gives the factor.
void BM_presentShown(benchmark::State& state) {
  const bool fullscreen = state.range(0) != 0;
  display window(displaySettings{.scale = static_cast<int>(state.range(1)),
                                 .fullscreen = fullscreen,
                                 .title = "sablewind-bench"});
  const auto first =
      bench::frameSurface(bench::picturePixels(bench::kFramePixels, 0.1, {kFillColour}, 4));
  const auto second =
      bench::frameSurface(bench::picturePixels(bench::kFramePixels, 0.1, {kFillColour}, 5));
  bool odd = false;
  for (auto _ : state) {
    window.present(odd ? *first : *second);
    odd = !odd;
    benchmark::ClobberMemory();
  }
}
const bool registered = [] {
  if (std::getenv("SABLEWIND_BENCH_WINDOW") == nullptr) return false;
  registerIntroPassesShown();
  benchmark::RegisterBenchmark("BM_presentShown", BM_presentShown)
      ->ArgNames({"fullscreen", "scale"})
      ->Args({0, 2})
      ->Args({0, 3})
      ->Args({1, 1});
  return true;
}();

}  // namespace
