// The export behind "sablewind-tool export" over a data directory made from the bytes (the
// layout is in fuzzSupport.h, but for the first byte): one part of the pictures the engine shows
// and of the text pages, written as files into a scratch folder, which must then hold exactly
// the names the export reports. The data directory must stay as it was.
//   byte 0  bit 0: the pictures at their stored size (--native); bit 1: every pixel opaque
//           (--opaque); bits 2 to 7 mod 9: the part (the screens, the player's sheets, the
//           enemy's sheets, or one level's pictures), so that an execution does a part of the
//           whole export's work (of the demo's 290 files: 20 of the screens, 56 sheets of each
//           actor, 19 to 33 of a level)
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "data/dataError.h"
#include "fuzzSupport.h"
#include "keptSurfaceMemory.h"
#include "toolkit/assetExport.h"

namespace {

using namespace Sablewind;

constexpr uint8_t kNative = 1;
constexpr uint8_t kOpaque = 2;
constexpr unsigned kPartShift = 2;

void checkWritten(const std::filesystem::path& exported, const std::vector<std::string>& names) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(exported))
    files.insert(entry.path().filename().string());
  fuzz::check(files == std::set<std::string>(names.begin(), names.end()),
              "the export folder does not hold exactly the files the export names");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::startExecution();
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto exported = fuzz::freshDirectory(fuzz::scratchDirectory() / "export");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const exportOptions options{
      .native = (data[0] & kNative) != 0,
      .opaque = (data[0] & kOpaque) != 0,
      .only = static_cast<exportPart>((data[0] >> kPartShift) % kExportParts)};
  try {
    checkWritten(exported, exportAssets(directory, exported, options));
  } catch (const dataError&) {
    // The tool prints the reason and exits 1 when the game image cannot be read.
  }
  fuzz::checkUnchanged(directory, written);
  return 0;
}
