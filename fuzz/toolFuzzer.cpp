// The asset tool's readers over a data directory made from the bytes (the layout is in
// fuzzSupport.h): the inspection behind "sablewind-tool info" (every level, its real rooms and
// their tables, checked) and its report, and, when bit 7 of the first byte is set, the export
// of every picture behind "sablewind-tool export". The data directory must stay as it was.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/dataError.h"
#include "fuzzSupport.h"
#include "inspection/assetExport.h"
#include "inspection/dataReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::scratchDirectory() / "data";
  const auto exported = fuzz::scratchDirectory() / "export";
  for (const auto& folder : {directory, exported}) {
    std::filesystem::create_directories(folder);
    fuzz::emptyDirectory(folder);
  }
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const dataReport report = inspectData(directory);
  fuzz::check(!formatReport(report).empty(), "the report is empty");
  if (size > 0 && (data[0] & 0x80) != 0) {
    try {
      exportAssets(directory, exported, {});
    } catch (const dataError&) {
      // The tool prints the reason and exits 1 when the game image cannot be read.
    }
  }
  fuzz::checkUnchanged(directory, written);
  return 0;
}
