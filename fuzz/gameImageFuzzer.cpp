// The readers of the game image: glyphs, text screens, the player's and the enemies'
// animations, the level record, the room tables (picture sizes, items, enemy placements), the
// health bars. The bytes are the unpacked image; the other files of the data directory are
// the demo data set's (SABLEWIND_FUZZ_DATA), or missing when it is not given.
//   byte 0  the level argument (mod 7), byte 1 the fire period (1 + mod 16), then the image
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzzSupport.h"

namespace {

using namespace Sablewind;

constexpr uint32_t kGamePasses = 16;

struct fixedFiles {
  std::filesystem::path directory;
  std::vector<fuzz::dataFile> files;  // every file of the data set but the game image
};

bool isGameImage(const std::string& name) {
  return name.size() == 4 && std::equal(name.begin(), name.end(), "game", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

const fixedFiles& dataSetFiles() {
  static const fixedFiles fixed = [] {
    fixedFiles made{fuzz::scratchDirectory() / "data", {}};
    std::filesystem::create_directories(made.directory);
    if (auto demo = fuzz::demoDirectory())
      for (auto& file : fuzz::readDataDirectory(*demo))
        if (!isGameImage(file.name)) made.files.push_back(std::move(file));
    return made;
  }();
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fixedFiles& fixed = dataSetFiles();
  fuzz::freshDirectory(fixed.directory);
  std::vector<fuzz::dataFile> files = fixed.files;
  files.push_back({"Game", true, std::vector<uint8_t>(data + 2, data + size)});
  const auto written = fuzz::writeDataFiles(fixed.directory, files);
  fuzz::runEngine(fixed.directory, {data[0] % 7, 0, kGamePasses, 1 + data[1] % 16u});
  fuzz::checkUnchanged(fixed.directory, written);
  return 0;
}
