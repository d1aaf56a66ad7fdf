// The asset tool's readers over a data directory made from the bytes (the layout is in
// fuzzSupport.h): the report behind "sablewind-tool info" (the files, the image, and a level
// with its real rooms and their tables, checked) and its text. The data directory must stay as
// it was. The first byte chooses the level reported: 0 every level, as the tool reports them
// (about three times the work of one, so rarely), any other one level alone (1 + (byte - 1) mod 6),
// so that an execution builds one level's rooms. Of those it reports the first
// fuzz::kFuzzRoomLimit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzzSupport.h"
#include "keptSurfaceMemory.h"
#include "toolkit/dataReport.h"
#include "toolkit/headlessGame.h"

namespace {

constexpr uint8_t kEveryLevel = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  if (size == 0) return 0;
  fuzz::startExecution();
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const auto level = data[0] == kEveryLevel
                         ? std::nullopt
                         : std::optional<int32_t>(1 + (data[0] - 1) % headlessGame::kLevels);
  const dataReport report = inspectData(directory, level, fuzz::kFuzzRoomLimit);
  fuzz::check(!formatReport(report).empty(), "the report is empty");
  fuzz::checkUnchanged(directory, written);
  return 0;
}
