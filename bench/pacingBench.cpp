// How long the two logo sequences (543 passes) take under each pacing, on the demo data set
// with SDL's dummy video driver: the passes' work and presents as they are, and the waiting
// as each pacing does it. Ideally 5.43 s by the clock (543 passes of 10 ms); with the fixed
// sleep 5 s (500 hold passes of 10 ms) plus the work and every sleep's lateness.
// scripts/pacing-times runs these on an idle and on a loaded machine; scripts/bench leaves
// them out, as they take seconds each.

#include <benchmark/benchmark.h>

#include "demoBench.h"
#include "engine/pacing.h"
#include "screens/intro.h"

namespace {

using namespace Sablewind;

constexpr uint32_t kIntroPasses = 217 + 326;

constexpr pacingRule kRules[] = {pacingRule::fixedSleep, pacingRule::clock};

void BM_introPasses(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    introTessary::resetFadeLevel();
    intro::resetFadeLevel();
    auto game = bench::buildDemoEngine();
    setPacing(kRules[state.range(0)]);
    state.ResumeTiming();
    game->run(kIntroPasses);
    state.PauseTiming();
    setPacing(pacingRule::none);
    const bool finished = !game->firstIntro && !game->secondIntro && game->count == 0;
    game.reset();
    state.ResumeTiming();
    if (!finished) state.SkipWithError("the logo sequences did not end after 543 passes");
  }
}
BENCHMARK(BM_introPasses)
    ->ArgName("clock")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
