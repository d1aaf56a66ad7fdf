// The engine's own work on the demo data set: everything it builds before the first frame,
// the game step of a busy room, and unpacking the level's room pictures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "data/packedFile.h"
#include "demoBench.h"
#include "world/level.h"
#include "world/room.h"

namespace {

using namespace Sablewind;

// Construction and build(): the data store with its glyphs and text screens, the back
// buffer, the window, the panel, both logos, the player's frames and the level with room 1.
void BM_startUp(benchmark::State& state) {
  for (auto _ : state) {
    auto game = bench::buildDemoEngine();
    benchmark::DoNotOptimize(game.get());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_startUp)->Unit(benchmark::kMillisecond);

// One pass of the game phase without presenting and without its sleep: fill, panel and bar
// layers, background, overlays, item, player and enemy. The bars have grown to their rest
// before the timing starts, and the background's runs have been found, so the fill and the
// panel leave out the rows it draws over whole.
void BM_gameStep(benchmark::State& state) {
  auto game = bench::buildDemoEngine();
  if (!bench::showBusiestRoom(*game)) {
    state.SkipWithError("the demo level has no room with overlays, an item and an enemy");
    return;
  }
  constexpr int kWarmUpPasses = 64;
  for (int pass = 0; pass < kWarmUpPasses; ++pass) game->gameStep();
  for (auto _ : state) {
    game->gameStep();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_gameStep);

// Every room picture of the level, unpacked as a room unpacks it; bytes are the unpacked ones.
void BM_unpackRooms(benchmark::State& state) {
  auto game = bench::buildDemoEngine();
  const level& shown = *game->level;
  std::vector<std::span<const uint8_t>> pictures;
  for (uint16_t number = 1; shown.isRealRoom(number); ++number)
    pictures.push_back(findBackground(shown.record, shown.roomPictures, number).picture);
  std::size_t produced = 0;
  for (auto _ : state) {
    for (const auto picture : pictures) {
      auto unpacked = unpackFile(picture, levelRecord::kUnpackRoom);
      produced += unpacked.unpackedLength;
      benchmark::DoNotOptimize(unpacked.bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(produced));
  state.counters["rooms"] = static_cast<double>(pictures.size());
}
BENCHMARK(BM_unpackRooms);

}  // namespace
