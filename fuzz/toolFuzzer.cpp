// The asset tool's readers over a data directory made from the bytes (the layout is in
// fuzzSupport.h): the report behind "sablewind-tool info" (every level, its real rooms and
// their tables, checked) and its text. The data directory must stay as it was.
#include <cstddef>
#include <cstdint>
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
  const dataReport report = inspectData(directory);
  fuzz::check(!formatReport(report).empty(), "the report is empty");
  fuzz::checkUnchanged(directory, written);
  return 0;
}
