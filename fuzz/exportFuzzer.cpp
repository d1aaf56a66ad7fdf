// The export behind "sablewind-tool export" over a data directory made from the bytes (the
// layout is in fuzzSupport.h, but for the first byte): one part of the pictures the engine shows
// and of the text pages. Every picture of the part is built and handed over, and must hold the
// bytes its size asks for under a name not handed over before; the first picture and every text
// page are written as files into a scratch folder, which must then hold exactly those names.
// Encoding the other pictures as PNG files, whose work depends on their sizes only, took half of
// an execution. Or the part is exported as the command does, into its folder: the catalogue of
// the stored pictures and their palettes first (which renders both actors' sheets), then every
// picture of the part as a PNG (a palette PNG where --native finds its palette), the palette
// files and the index page, each stamped in the folder's mark; the folder must then hold exactly
// the names written and the mark, and be taken again as an export's own. The data directory
// must stay as it was.
//   byte 0  bit 0: the pictures at their stored size (--native); bit 1: every pixel opaque
//           (--opaque); bits 2 to 7, v: v mod 9 the part (the screens, the player's sheets, the
//           enemy's sheets, or one level's pictures), so that an execution does a part of the
//           whole export's work (of the demo's 290 files: 20 of the screens, 56 sheets of each
//           actor, 19 to 33 of a level); v / 9 = 1 (v from 9 to 17): through the export's
//           folder, whose catalogue makes such an execution some eight times as long, so
//           that one in seven of the choices takes it
// Of a level's rooms the first fuzz::kFuzzRoomLimit are exported.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "data/dataError.h"
#include "data/outputFile.h"
#include "fuzzSupport.h"
#include "graphics/pngFile.h"
#include "keptSurfaceMemory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetExportFolder.h"

namespace {

using namespace Sablewind;

constexpr uint8_t kNative = 1;
constexpr uint8_t kOpaque = 2;
constexpr unsigned kPartShift = 2;
constexpr unsigned kThroughFolder = 1;  // v / kExportParts

// The names handed over, and the files written of them.
struct handedOver {
  std::set<std::string> names;
  std::set<std::string> written;
};

void checkPicture(const std::string& name, const rgbPicture& picture, handedOver& handed) {
  const auto pixels =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  fuzz::check(picture.width >= 0 && picture.height >= 0 && picture.rgb.size() == 3 * pixels &&
                  (picture.alpha.empty() || picture.alpha.size() == pixels),
              "a picture's bytes do not match its size");
  fuzz::check(handed.names.insert(name).second, "a picture's name was handed over twice");
}

void write(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const writeResult result = writeOutputFile(path, bytes, outputLinks::replace);
  fuzz::check(result.ok(), "an exported file could not be written");
}

assetSink writingSink(const std::filesystem::path& exported, handedOver& handed) {
  assetSink sink;
  sink.picture = [&exported, &handed](const std::string& name, const rgbPicture& picture) {
    checkPicture(name, picture, handed);
    if (!handed.written.empty()) return;
    writePng(exported / name, picture, outputLinks::replace);
    handed.written.insert(name);
  };
  sink.text = [&exported, &handed](const std::string& name, const std::string& text) {
    fuzz::check(handed.names.insert(name).second, "a text page's name was handed over twice");
    write(exported / name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    handed.written.insert(name);
  };
  return sink;
}

void checkWritten(const std::filesystem::path& exported, const std::set<std::string>& names) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(exported))
    files.insert(entry.path().filename().string());
  fuzz::check(files == names, "the export folder does not hold exactly the files written");
}

void exportThroughFolder(const std::filesystem::path& directory,
                         const std::filesystem::path& exported, const exportOptions& options) {
  const std::vector<std::string> names = exportAssets(directory, exported, options);
  std::set<std::string> files(names.begin(), names.end());
  fuzz::check(files.size() == names.size(), "the export wrote a name twice");
  files.insert(assetExportFolder::kMarkName);
  checkWritten(exported, files);
  try {
    const assetExportFolder again(directory, exported, false);
  } catch (const exportRefused&) {
    fuzz::check(false, "an export's own folder, unchanged, is refused");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::startExecution();
  const fuzz::dataSet set = fuzz::decodeDataSet(std::span<const uint8_t>(data, size));
  const auto directory = fuzz::freshDirectory(fuzz::scratchDirectory() / "data");
  const auto exported = fuzz::freshDirectory(fuzz::scratchDirectory() / "export");
  const auto written = fuzz::writeDataFiles(directory, set.files);
  const unsigned choice = data[0] >> kPartShift;
  const exportOptions options{.native = (data[0] & kNative) != 0,
                              .opaque = (data[0] & kOpaque) != 0,
                              .only = static_cast<exportPart>(choice % kExportParts),
                              .roomLimit = fuzz::kFuzzRoomLimit};
  handedOver handed;
  try {
    if (choice / kExportParts == kThroughFolder) {
      exportThroughFolder(directory, exported, options);
    } else {
      renderAssets(directory, options, writingSink(exported, handed));
      checkWritten(exported, handed.written);
    }
  } catch (const dataError&) {
    // The tool prints the reason and exits 1 when the game image cannot be read.
  }
  fuzz::checkUnchanged(directory, written);
  return 0;
}
