// The asset tool's readers over a data directory made from the bytes (the layout is in
// fuzzSupport.h): the report behind "sablewind-tool info" (every level, its real rooms and
// their tables, checked) and its report, and, when the first byte is 0xFF, the export of every
// picture behind "sablewind-tool export". The export writes some 280 PNG files, ten seconds
// under the sanitizers, so it runs for a small share of the inputs only. The data directory
// must stay as it was.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/dataError.h"
#include "fuzzSupport.h"
#include "toolkit/assetExport.h"
#include "toolkit/dataReport.h"

namespace {
constexpr uint8_t kExportMark = 0xFF;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto exported = fuzz::freshDirectory(fuzz::scratchDirectory() / "export");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const dataReport report = inspectData(directory);
  fuzz::check(!formatReport(report).empty(), "the report is empty");
  if (size > 0 && data[0] == kExportMark) {
    try {
      exportAssets(directory, exported, {});
    } catch (const dataError&) {
      // The tool prints the reason and exits 1 when the game image cannot be read.
    }
  }
  fuzz::checkUnchanged(directory, written);
  return 0;
}
