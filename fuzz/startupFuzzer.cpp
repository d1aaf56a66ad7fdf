// The whole start-up and the first rooms over a data directory made from the bytes (the
// layout is in fuzzSupport.h): data store, HUD, both intros, the player, the level, then the
// frame loop with fire releases, as a headless run of the program would go. Afterwards the
// data directory must hold exactly the files that were written.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzzSupport.h"

namespace {

constexpr uint32_t kPasses = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  fuzz::runEngine(directory, {set.levelArgument, kPasses, set.firePeriod, true});
  fuzz::checkUnchanged(directory, written);
  return 0;
}
