// The whole start-up and the first rooms over a data directory made from the bytes (the
// layout is in fuzzSupport.h): data store, HUD, both intros, the player, the level, then the
// frame loop with fire releases, as a headless run of the program would go, but with only the
// first passes of each logo (the others repeat the same fade). Afterwards the
// data directory must hold exactly the files that were written.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzzSupport.h"

namespace {

// The first passes of each logo (or, rarely, all of them: 217 and 326), then the title ended by
// fire and the next room entered: every later pass repeats what these do with other numbers.
constexpr uint32_t kIntroPasses = 2;
constexpr uint32_t kWholeIntroPasses = 326;
constexpr uint32_t kGamePasses = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  fuzz::runEngine(directory, {.levelArgument = set.levelArgument,
                              .introPasses = set.wholeIntros ? kWholeIntroPasses : kIntroPasses,
                              .gamePasses = kGamePasses,
                              .firePeriod = set.firePeriod});
  fuzz::checkUnchanged(directory, written);
  return 0;
}
