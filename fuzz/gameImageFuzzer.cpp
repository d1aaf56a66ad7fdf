// The world's readers of the game image: the player's and the enemies' animations, the level
// record, the room tables (picture sizes, items, enemy placements), the health bars. The bytes
// are the unpacked image; the other files of the data directory are the demo data set's
// (SABLEWIND_FUZZ_DATA), or missing when it is not given. The glyphs and text screens the
// store builds from an image are the text-screen target's: here the store is built once, on
// the demo's own image, and only its image is replaced for every run.
//   byte 0  the level argument (mod 7), byte 1 the fire period (as in fuzzSupport.h), then the
//   image
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "data/gameData.h"
#include "data/gameImage.h"
#include "fuzzSupport.h"

namespace {

using namespace Sablewind;

constexpr uint32_t kGamePasses = 6;

struct fixedFiles {
  std::filesystem::path directory;
  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> written;
  std::unique_ptr<gameData> store;
};

bool isGameImage(const std::string& name) {
  return name.size() == 4 && std::equal(name.begin(), name.end(), "game", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The demo data set but its game image, written once below the scratch folder, and a store on
// it whose image is the demo's (or none when no demo is given).
fixedFiles& dataSetFiles() {
  static fixedFiles fixed = [] {
    fixedFiles made{fuzz::freshDirectory(fuzz::scratchDirectory() / "data"), {}, nullptr};
    std::vector<fuzz::dataFile> files;
    byteBuffer image;
    if (auto demo = fuzz::demoDirectory()) {
      for (auto& file : fuzz::readDataDirectory(*demo)) {
        if (!isGameImage(file.name)) files.push_back(std::move(file));
      }
      image = gameData(demo->string()).image;
    }
    made.written = fuzz::writeDataFiles(made.directory, files);
    made.store = std::make_unique<gameData>(made.directory.string(), std::move(image));
    return made;
  }();
  return fixed;
}

// The image as the store keeps an unpacked one: followed by its extra room of zeros.
void replaceImage(gameData& store, std::span<const uint8_t> image) {
  store.image.assign(image.begin(), image.end());
  store.unpackedLength = image.size();
  store.image.resize(image.size() + gameImage::kExtraRoom, 0);
  store.imageSize = static_cast<int32_t>(store.image.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fixedFiles& fixed = dataSetFiles();
  replaceImage(*fixed.store, std::span<const uint8_t>(data + 2, size - 2));
  fuzz::runEngine(*fixed.store, {.levelArgument = data[0] % 7,
                                 .introPasses = 0,
                                 .gamePasses = kGamePasses,
                                 .firePeriod = fuzz::firePeriodOf(data[1]),
                                 .keepPanel = true});
  fuzz::checkUnchanged(fixed.directory, fixed.written);
  return 0;
}
