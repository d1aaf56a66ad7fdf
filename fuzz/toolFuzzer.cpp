// The asset tool's readers over a data directory made from the bytes (the layout is in
// fuzzSupport.h): the report behind "sablewind-tool info" (the files, the image, and a level
// with its real rooms and their tables, checked) and its text. The data directory must stay as
// it was. The level argument chooses the level reported: 1 to 6 that one alone, so that an
// execution builds one level's rooms; 0 every level, as the tool reports them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzzSupport.h"
#include "keptSurfaceMemory.h"
#include "toolkit/dataReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  fuzz::startExecution();
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const auto level =
      set.levelArgument == 0 ? std::nullopt : std::optional<int32_t>(set.levelArgument);
  const dataReport report = inspectData(directory, level);
  fuzz::check(!formatReport(report).empty(), "the report is empty");
  fuzz::checkUnchanged(directory, written);
  return 0;
}
