// The world's readers of the game image: the player's and the enemies' animations, the level
// record, the room tables (picture sizes, items, enemy placements), the health bars. The bytes
// are the unpacked image; the other files of the data directory are the demo data set's
// (SABLEWIND_FUZZ_DATA), or missing when it is not given. The glyphs and text screens the
// store builds from an image are the text-screen target's: here the store is built once, on
// the demo's own image, and only its image is replaced for every run. The files the level
// unpacks whole (the title pictures and each level's room data) are stored unpacked, in one
// re-interleave layer: their LZ streams never change here, and decoding them again was a tenth
// of every run (the unpacker has its own target).
// An execution builds either the player on the image (its frames, the preloaded ones and one
// tick) or the level on it, with a player built once on the demo's image, and runs the passes:
// building the player was two fifths of every run.
//   byte 0  the level argument (mod 7)
//   byte 1  bit 0 the fire period (as in fuzzSupport.h), bit 1 set for the player's part
//   then the image
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "data/byteReader.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"
#include "toolkit/headlessGame.h"
#include "world/level.h"
#include "world/levelRecord.h"

namespace {

using namespace Sablewind;

constexpr uint32_t kGamePasses = 4;
constexpr auto kLevels = static_cast<std::size_t>(headlessGame::kLevels);

struct fixedFiles {
  std::filesystem::path directory;
  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> written;
  std::unique_ptr<gameData> store;
  std::unique_ptr<gameData> playerStore;  // on the demo's own image, never replaced
};

bool isGameImage(const std::string& name) {
  return name.size() == 4 && std::equal(name.begin(), name.end(), "game", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The names of the numbered files the demo's levels unpack whole: the title pictures and the
// room data file after each level's pictures file.
std::set<std::string> filesUnpackedWhole(std::span<const uint8_t> image) {
  std::set<std::string> names{numberedFileName(level::kTitleFile)};
  byteReader records =
      byteReader(image).sub(gameImage::kLevelRecords, kLevels * levelRecord::kSize);
  for (std::size_t index = 0; index < kLevels; ++index)
    names.insert(numberedFileName(records.u16At(index * levelRecord::kSize) + 1u));
  return names;
}

// Whether the data file (folders separated by '\\') is named name, in whichever folder.
bool hasName(const std::string& file, const std::string& name) {
  return file.ends_with(name) &&
         (file.size() == name.size() || file[file.size() - name.size() - 1] == '\\');
}

// The file unpacked and marked to be written in one re-interleave layer, when it unpacks.
void storeUnpacked(fuzz::dataFile& file) {
  auto unpacked = unpackSignedFile(file.bytes, 0);
  if (!unpacked.ok()) return;
  unpacked.bytes.resize(unpacked.unpackedLength);
  file.bytes = std::move(unpacked.bytes);
  file.wrapUnpacked = true;
}

// The demo data set but its game image, written once below the scratch folder, and two stores
// on it whose image is the demo's (or none when no demo is given).
fixedFiles& dataSetFiles() {
  static fixedFiles fixed = [] {
    fixedFiles made{fuzz::freshDirectory(fuzz::scratchDirectory() / "data"), {}, nullptr, nullptr};
    std::vector<fuzz::dataFile> files;
    byteBuffer image;
    if (auto demo = fuzz::demoDirectory()) {
      image = gameData(demo->string()).image;
      const auto unpackedWhole = filesUnpackedWhole(image);
      for (auto& file : fuzz::readDataDirectory(*demo)) {
        if (isGameImage(file.name)) continue;
        for (const auto& name : unpackedWhole)
          if (hasName(file.name, name)) storeUnpacked(file);
        files.push_back(std::move(file));
      }
    }
    made.written = fuzz::writeDataFiles(made.directory, files);
    made.store = std::make_unique<gameData>(made.directory.string(), image);
    made.playerStore = std::make_unique<gameData>(made.directory.string(), std::move(image));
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
                                 .keepPanel = true,
                                 .player = (data[1] & fuzz::kImagePlayerPart) != 0
                                               ? fuzz::engineRun::playerPart::alone
                                               : fuzz::engineRun::playerPart::kept,
                                 .keptPlayerStore = fixed.playerStore.get()});
  fuzz::checkUnchanged(fixed.directory, fixed.written);
  return 0;
}
