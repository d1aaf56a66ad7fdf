// Seed corpora for the fuzzers from a data directory (the demo data set) and, optionally, a
// folder of further data directories (the regression cases, one folder each):
//   sablewind-fuzz-seeds DATA_DIRECTORY CORPUS_ROOT [CASES_DIRECTORY]
// writes CORPUS_ROOT/<target>/seed-* for every target.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/configFile.h"
#include "authoring/gameImageBuilder.h"
#include "data/byteReader.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"
#include "graphics/graphicTextScreen.h"
#include "graphics/pngFile.h"
#include "toolkit/assetExport.h"
#include "world/level.h"

namespace {

using namespace Sablewind;

class corpus {
 public:
  corpus(const std::filesystem::path& root, const std::string& target) : directory_(root / target) {
    std::filesystem::create_directories(directory_);
  }
  void add(const std::string& name, std::span<const uint8_t> bytes) {
    std::ofstream out(directory_ / ("seed-" + name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path directory_;
};

std::string safeName(std::string name) {
  for (char& c : name)
    if (c == '\\' || c == '$') c = '_';
  return name;
}

std::optional<std::vector<uint8_t>> unpacked(std::span<const uint8_t> file) {
  auto result = unpackFile(file, 0);
  if (!result.ok() || result.layers == 0) return std::nullopt;
  result.bytes.resize(result.unpackedLength);
  return std::move(result.bytes);
}

const fuzz::dataFile* findFile(const std::vector<fuzz::dataFile>& files, const std::string& name) {
  for (const auto& file : files)
    if (file.name == name) return &file;
  return nullptr;
}

// The room pictures files of the six levels: concatenations of packed files, kept as they are.
std::set<std::string> roomPicturesFiles(std::span<const uint8_t> image) {
  std::set<std::string> names;
  byteReader reader(image);
  for (std::size_t level = 0; level < 6; ++level) {
    const uint16_t file =
        reader.u16At(gameImage::kLevelRecords + level * gameImage::kLevelRecordSize);
    for (const char* folder : kDiskFolders) names.insert(folder + numberedFileName(file));
  }
  return names;
}

void addUnpackSeeds(const std::filesystem::path& root, const std::vector<fuzz::dataFile>& files) {
  corpus seeds(root, "unpackFuzzer");
  for (const auto& file : files) seeds.add(safeName(file.name), file.bytes);
}

void addTextScreenSeeds(const std::filesystem::path& root, std::span<const uint8_t> image) {
  corpus seeds(root, "textScreenFuzzer");
  const byteReader reader(image);
  const auto& offsets = gameImage::kTextScreens;
  for (std::size_t screen = 0; screen < std::size(offsets); ++screen) {
    const std::size_t end =
        screen + 1 < std::size(offsets) ? offsets[screen + 1] : gameImage::kSharedPalette;
    seeds.add("screen" + std::to_string(screen),
              reader.availableAt(offsets[screen], end - offsets[screen]));
  }
  seeds.add("all", reader.availableAt(offsets[0], gameImage::kSharedPalette - offsets[0]));
  // Pages at their bounds: empty lines without an end mark past the most lines a page may have,
  // and codes without one past every page's room.
  std::vector<uint8_t> emptyLines;
  for (std::size_t line = 0; line <= graphicTextScreen::kMostLines; ++line)
    emptyLines.insert(emptyLines.end(), {0, 0, graphicTextScreen::kNextLine});
  seeds.add("emptyLines", emptyLines);
  std::vector<uint8_t> codes{0, 0};
  codes.resize(gameImage::kSharedPalette - offsets[0] + 16, 'A');
  seeds.add("unended", codes);
}

// The level's part of a game-image input: the part's bit of its second byte clear.
constexpr uint8_t kImageLevelPart = 0;

void addGameImageSeeds(const std::filesystem::path& root, std::span<const uint8_t> image) {
  corpus seeds(root, "gameImageFuzzer");
  for (uint8_t level = 1; level <= 6; ++level) {
    std::vector<uint8_t> input{level, 1 | kImageLevelPart};
    input.insert(input.end(), image.begin(), image.end());
    seeds.add("level" + std::to_string(level), input);
  }
  std::vector<uint8_t> player{1, 1 | fuzz::kImagePlayerPart};
  player.insert(player.end(), image.begin(), image.end());
  seeds.add("player", player);
}

// Bytes behind the tables of a file are never read; in an unpacked seed they give mutations
// room to make records and pictures larger than the demo's.
constexpr std::size_t kUnpackedSlack = 1024;

// The files a run of one level reads: the named files, the panel and the titles, and the
// level's two room files; a seed of one level needs no other level's rooms.
std::vector<fuzz::dataFile> filesOfLevel(const std::vector<fuzz::dataFile>& files,
                                         std::span<const uint8_t> image, int32_t level) {
  byteReader reader(image);
  const uint16_t pictures = reader.u16At(
      gameImage::kLevelRecords + static_cast<std::size_t>(level - 1) * gameImage::kLevelRecordSize);
  const std::string ownNames[] = {numberedFileName(pictures), numberedFileName(pictures + 1u)};
  std::vector<fuzz::dataFile> kept;
  for (const auto& file : files) {
    const std::string name = file.name.substr(file.name.rfind('\\') + 1);
    const bool roomFile =
        name.size() >= 9 && name[0] == '$' && name != "$00000016" && name != "$00000017";
    if (!roomFile || name == ownNames[0] || name == ownNames[1]) kept.push_back(file);
  }
  return kept;
}

// Per level the directory as it is, and once more with every file that is one packed file
// given unpacked, so that mutations reach the tables inside; the same for the tool.
void addDataSetSeeds(const std::filesystem::path& root, const std::vector<fuzz::dataFile>& files,
                     std::span<const uint8_t> image) {
  corpus seeds(root, "startupFuzzer");
  const auto keptPacked = roomPicturesFiles(image);
  std::vector<fuzz::dataFile> unpackedFiles;
  for (const auto& file : files) {
    auto content = keptPacked.count(file.name) ? std::nullopt : unpacked(file.bytes);
    if (content) content->resize(content->size() + kUnpackedSlack, 0);
    unpackedFiles.push_back(content ? fuzz::dataFile{file.name, true, std::move(*content)} : file);
  }
  corpus toolSeeds(root, "toolFuzzer");
  fuzz::dataSet whole{1, 2, filesOfLevel(files, image, 1)};
  whole.wholeIntros = true;
  seeds.add("whole-intros", fuzz::encodeDataSet(whole));
  for (int32_t level = 1; level <= 6; ++level) {
    seeds.add("level" + std::to_string(level),
              fuzz::encodeDataSet({level, 2, filesOfLevel(files, image, level)}));
    seeds.add("level" + std::to_string(level) + "-unpacked",
              fuzz::encodeDataSet({level, 2, filesOfLevel(unpackedFiles, image, level)}));
  }
  // The tool's first byte chooses the level it reports (0 all of them): the whole data set
  // reported whole, and each level alone with its own files, as they are and unpacked (the
  // whole report, three times a level's work, stays one seed).
  toolSeeds.add("inspect", fuzz::encodeDataSet({0, 2, files}));
  for (int32_t level = 1; level <= 6; ++level) {
    toolSeeds.add("inspect-level" + std::to_string(level),
                  fuzz::encodeDataSet({level, 2, filesOfLevel(files, image, level)}));
    toolSeeds.add("inspect-level" + std::to_string(level) + "-unpacked",
                  fuzz::encodeDataSet({level, 2, filesOfLevel(unpackedFiles, image, level)}));
  }
  // The export's first byte chooses its options and its part: each part with no options, and
  // with stored sizes and opaque pixels; a level's part with that level's files.
  corpus exportSeeds(root, "exportFuzzer");
  for (std::size_t part = 0; part < kExportParts; ++part) {
    const auto firstLevelPart = static_cast<std::size_t>(exportPart::level1);
    const auto level = static_cast<int32_t>(part < firstLevelPart ? 1 : part - firstLevelPart + 1);
    for (const uint8_t options : {0, 3}) {
      auto input = fuzz::encodeDataSet({1, 2, filesOfLevel(files, image, level)});
      input[0] = static_cast<uint8_t>(part << 2 | options);
      exportSeeds.add("part" + std::to_string(part) + "-options" + std::to_string(options), input);
      // The same part exported into the export's folder (the second ninth of the choices).
      input[0] = static_cast<uint8_t>((part + kExportParts) << 2 | options);
      exportSeeds.add("folder-part" + std::to_string(part) + "-options" + std::to_string(options),
                      input);
    }
  }
}

// Every regression data set as it is (the files level 1 reads), for the start-up and the tool;
// the largest are left out,
// since the fuzz input holds files of at most 16 MiB and mutations of megabytes are slow.
void addCaseSeeds(const std::filesystem::path& root, const std::filesystem::path& cases,
                  std::span<const uint8_t> image) {
  constexpr std::size_t kLargestSeed = 1u << 20;
  corpus startup(root, "startupFuzzer");
  corpus tool(root, "toolFuzzer");
  for (const auto& entry : std::filesystem::directory_iterator(cases)) {
    if (!entry.is_directory()) continue;
    std::uintmax_t total = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(entry.path()))
      if (file.is_regular_file()) total += file.file_size();
    if (total > kLargestSeed) continue;
    // The suite's scenes are of level 1; the level's files are found by the demo's own image.
    auto files = filesOfLevel(fuzz::readDataDirectory(entry.path()), image, 1);
    const std::string name = entry.path().filename().string();
    startup.add("case-" + name, fuzz::encodeDataSet({1, 2, files}));
    tool.add("case-" + name, fuzz::encodeDataSet({1, 2, std::move(files)}));
  }
}

// Big-endian numbers written into a seed's bytes; a place past them is left alone.
void putU16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value) {
  if (offset + 2 > bytes.size()) return;
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

void putU32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value) {
  putU16(bytes, offset, static_cast<uint16_t>(value >> 16));
  putU16(bytes, offset + 2, static_cast<uint16_t>(value));
}

// The image offset that the address at offset names (0 where it names none).
std::size_t offsetNamedAt(std::span<const uint8_t> image, std::size_t offset) {
  return gameImage::offsetOfAddress(byteReader(image).u32At(offset)).value_or(0);
}

uint32_t addressOfOffset(std::size_t offset) {
  return static_cast<uint32_t>(gameImage::kBaseAddress + offset);
}

// The fields of level 1's record and of the player's first animation descriptor.
constexpr std::size_t kRecord = gameImage::kLevelRecords;
constexpr std::size_t kPictureSizesField = kRecord + 2;
constexpr std::size_t kItemsField = kRecord + 6;
constexpr std::size_t kRoomDataField = kRecord + 10;
constexpr std::size_t kOverlaysEndField = kRecord + 14;
constexpr std::size_t kPaletteField = kRecord + 18;
constexpr std::size_t kFirstSetTableField = gameImage::kPlayerDescriptors;
constexpr std::size_t kFirstFrameDataField = gameImage::kPlayerDescriptors + 4;
constexpr std::size_t kSecondFrameDataField = gameImage::kPlayerDescriptors + 12;

// The last bytes of the image as the store holds it, its extra room included.
uint32_t addressBeforeImageEnd(const std::vector<uint8_t>& image, std::size_t bytes) {
  return addressOfOffset(image.size() + gameImage::kExtraRoom - bytes);
}

// One table of level 1 or of the player made wrong in the demo's image, in the ways the readers
// refuse: an address below the image or at its very end, a record that runs past its data. A
// mutation of the whole image seldom makes such an address.
struct imageFault {
  const char* name;
  void (*apply)(std::vector<uint8_t>& image);
};

const imageFault kImageFaults[] = {
    {"sizes-below-image", [](auto& image) { putU32(image, kPictureSizesField, 0); }},
    // Room 2, which fire asks for, reads its size from past the image.
    {"sizes-past-image", [](auto& image) { putU32(image, kPictureSizesField, 0xFFFFFF00); }},
    {"second-room-inside-first",
     [](auto& image) { putU16(image, offsetNamedAt(image, kPictureSizesField) + 8, 1); }},
    {"palette-before-room-data", [](auto& image) { putU32(image, kPaletteField, 0); }},
    {"overlays-end-before-room-data", [](auto& image) { putU32(image, kOverlaysEndField, 0); }},
    {"items-below-image", [](auto& image) { putU32(image, kItemsField, 0); }},
    // Room 1's item of 255 x 255 groups, its header the image's last bytes.
    {"item-past-image",
     [](auto& image) {
       putU32(image, kItemsField, addressOfOffset(image.size()));
       image.insert(image.end(), {0, 1, 0, 0, 0, 1, 255, 255});
     }},
    {"enemy-placement-below-image",
     [](auto& image) {
       const uint16_t file = byteReader(image).u16At(kRecord);
       putU32(image, gameImage::kEnemyPlacementAddresses + 2u * file, 0);
     }},
    // Neither the level records nor the player starts are left.
    {"records-past-image",
     [](auto& image) { image.resize(gameImage::kLevelRecords - gameImage::kExtraRoom); }},
    {"player-group-missing", [](auto& image) { image.at(gameImage::kPlayerStarts + 4) = 200; }},
    {"mirrors-first",
     [](auto& image) { putU32(image, kFirstFrameDataField, gameImage::kPlayerMirrorMark); }},
    {"mirrors-past-image",
     [](auto& image) {
       putU32(image, kFirstFrameDataField, addressBeforeImageEnd(image, 16));
       putU32(image, kSecondFrameDataField, gameImage::kPlayerMirrorMark);
     }},
    {"frame-data-below-image", [](auto& image) { putU32(image, kFirstFrameDataField, 0); }},
    {"frame-index-below-image",
     [](auto& image) { putU32(image, offsetNamedAt(image, kFirstSetTableField), 0); }},
    {"frame-index-at-image-end",
     [](auto& image) {
       putU32(image, offsetNamedAt(image, kFirstSetTableField), addressBeforeImageEnd(image, 1));
     }},
    {"frame-past-frame-data",
     [](auto& image) {
       const std::size_t table = offsetNamedAt(image, kFirstSetTableField);
       putU16(image, offsetNamedAt(image, table), 0xFFFF);
     }},
};

void addImageFaultSeeds(const std::filesystem::path& root, std::span<const uint8_t> image) {
  corpus seeds(root, "gameImageFuzzer");
  for (const auto& fault : kImageFaults) {
    std::vector<uint8_t> faulty(image.begin(), image.end());
    fault.apply(faulty);
    for (uint8_t part : {kImageLevelPart, fuzz::kImagePlayerPart}) {
      std::vector<uint8_t> input{1, part};
      input.insert(input.end(), faulty.begin(), faulty.end());
      seeds.add(
          std::string("corrupt-") + fault.name + (part == fuzz::kImagePlayerPart ? "-player" : ""),
          input);
    }
  }
}

// The overlay records of a room data file for room 1, each refused but one, in the order the
// checks take them: data longer than a record's 16-bit length, an overlay too wide to draw, two
// that hold more pixels than a room may, and data past the file, after which the next record
// starts past the file.
std::vector<uint8_t> faultyOverlayRecords() {
  std::vector<uint8_t> records;
  auto add = [&](uint16_t rows, uint16_t columns, std::size_t dataBytes) {
    for (uint16_t field : {uint16_t{1}, uint16_t{0}, uint16_t{0}, rows, columns})
      appendU16(records, field);
    records.resize(records.size() + dataBytes, 0);
  };
  add(1, 8192, 0);
  add(1, 129, 129 * 8);
  add(90, 91, 90 * 91 * 8);
  add(90, 91, 90 * 91 * 8);
  add(1, 1000, 0);
  return records;
}

fuzz::dataFile* findFileNamed(std::vector<fuzz::dataFile>& files, const std::string& name) {
  for (auto& file : files)
    if (file.name.substr(file.name.rfind('\\') + 1) == name) return &file;
  return nullptr;
}

// Level 1's files with one of its files replaced, or named in a way the lookup refuses.
struct dataSetFault {
  const char* name;
  void (*apply)(std::vector<fuzz::dataFile>& files, std::span<const uint8_t> image);
};

const dataSetFault kDataSetFaults[] = {
    // The record's overlays end far past its room data file, which holds faultyOverlayRecords.
    {"overlay-records",
     [](auto& files, auto image) {
       std::vector<uint8_t> patched(image.begin(), image.end());
       putU32(patched, kOverlaysEndField, byteReader(image).u32At(kRoomDataField) + 0xFFFFFF);
       *findFileNamed(files, "Game") = {"Game", true, patched};
       const uint16_t pictures = byteReader(image).u16At(kRecord);
       if (auto* roomData = findFileNamed(files, numberedFileName(pictures + 1u)))
         *roomData = {roomData->name, true, faultyOverlayRecords()};
     }},
    // An empty room pictures file, a room data file that is a packed file of no layers, a
    // title file of one line.
    {"short-files",
     [](auto& files, auto image) {
       const uint16_t pictures = byteReader(image).u16At(kRecord);
       if (auto* roomPictures = findFileNamed(files, numberedFileName(pictures)))
         roomPictures->bytes.clear();
       if (auto* roomData = findFileNamed(files, numberedFileName(pictures + 1u)))
         roomData->bytes = {0, 'L', 'O', 'B', 0, 0, 0, 0};
       if (auto* titles = findFileNamed(files, numberedFileName(level::kTitleFile)))
         *titles = {titles->name, true, std::vector<uint8_t>(160, 0)};
     }},
    // The game image only in other letter cases, a logo and the panel as folders.
    {"odd-names",
     [](auto& files, auto) {
       const fuzz::dataFile game = *findFileNamed(files, "Game");
       std::erase_if(files, [](const auto& file) {
         return file.name == "Game" || file.name == "Tessary" || file.name == "$00000016";
       });
       files.push_back({"GAME", false, game.bytes});
       files.push_back({"game", false, game.bytes});
       files.push_back({"Tessary\\inside", false, {0}});
       files.push_back({"$00000016\\inside", false, {0}});
     }},
};

void addDataSetFaultSeeds(const std::filesystem::path& root,
                          const std::vector<fuzz::dataFile>& files,
                          std::span<const uint8_t> image) {
  corpus seeds(root, "startupFuzzer");
  for (const auto& fault : kDataSetFaults) {
    auto faulty = filesOfLevel(files, image, 1);
    fault.apply(faulty, image);
    seeds.add(std::string("corrupt-") + fault.name, fuzz::encodeDataSet({1, 2, faulty}));
  }
}

// A picture of the size the import takes, and a small one, in a few colours.
void addPngSeeds(const std::filesystem::path& root) {
  corpus seeds(root, "pngImportFuzzer");
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{16, 8}}) {
    rgbPicture picture{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel)
      picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(pixel % width * 255 / width),
                                             static_cast<uint8_t>(pixel / width % 3 * 96), 64});
    seeds.add(std::to_string(width) + "x" + std::to_string(height), encodePng(picture));
  }
}

void addText(corpus& seeds, const std::string& name, const std::string& text) {
  seeds.add(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A settings file with every key, and command lines with every option (arguments separated by
// zero bytes).
void addOptionSeeds(const std::filesystem::path& root) {
  corpus settings(root, "settingsFileFuzzer");
  addText(settings, "all",
          "# settings\ndata = /games/data\nscale = auto\nfullscreen = true\nfire = space\n"
          "screenshots = shots\n\nscale=2\nunknown = 1\nbroken line\n");
  // One byte past the bound, so that the fuzzer's inputs may grow as large as a settings file.
  addText(settings, "pastTheBound", std::string(kLargestSettingsFile + 1, '#'));
  corpus line(root, "commandLineFuzzer");
  const std::vector<std::vector<std::string>> commandLines = {
      {"--data", "dir", "--scale", "auto", "--fullscreen", "--fire", "lctrl", "3"},
      {"--headless", "--frames", "600", "--release", "540:fire", "--close", "700", "--dump",
       "out.png", "--screenshots", "shots", "--scale=3", "--release=9:up"},
      {"--help", "--version", "--bogus"}};
  for (std::size_t index = 0; index < commandLines.size(); ++index) {
    std::string joined;
    for (const std::string& argument : commandLines[index])
      joined += (joined.empty() ? "" : std::string(1, '\0')) + argument;
    addText(line, "options" + std::to_string(index), joined);
  }
}

// The import fuzzer's inputs: the index of a picture among the sorted names of the export (two
// bytes), then its PNG file as export writes it (one of each kind); and a text page file.
bool seedsImport(const std::string& name) {
  return name.starts_with("level-3-room-2") || name == "level-3-title.png" ||
         name == "level-3-strip.png" || name.find("-group-1-set-0") != std::string::npos ||
         name == "glyphs.png" || name == "panel.png" || name == "logo-tessary.png";
}

void addImportSeeds(const std::filesystem::path& root, const std::filesystem::path& data) {
  corpus seeds(root, "importFuzzer");
  std::vector<std::string> names;
  std::map<std::string, rgbPicture> pictures;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    names.push_back(name);
    if (seedsImport(name)) pictures[name] = picture;
  };
  sink.text = [&](const std::string& name, const std::string& text) {
    if (name != "text-screen-6.txt") return;
    std::vector<uint8_t> input{0, 0};
    input.insert(input.end(), text.begin(), text.end());
    seeds.add("text", input);
  };
  renderAssets(data, {.native = true, .opaque = false}, sink);
  std::sort(names.begin(), names.end());
  for (const auto& [name, picture] : pictures) {
    const auto index =
        static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    std::vector<uint8_t> input{static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    const auto png = encodePng(picture);
    input.insert(input.end(), png.begin(), png.end());
    seeds.add(name, input);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: sablewind-fuzz-seeds DATA_DIRECTORY CORPUS_ROOT [CASES_DIRECTORY]\n");
    return 2;
  }
  const std::filesystem::path data = argv[1];
  const std::filesystem::path root = argv[2];
  const auto files = fuzz::readDataDirectory(data);
  const fuzz::dataFile* game = findFile(files, "Game");
  const auto image = game ? unpacked(game->bytes) : std::nullopt;
  if (!image) {
    std::fprintf(stderr, "sablewind-fuzz-seeds: %s has no Game that unpacks\n", argv[1]);
    return 1;
  }
  addUnpackSeeds(root, files);
  addTextScreenSeeds(root, *image);
  addGameImageSeeds(root, *image);
  addDataSetSeeds(root, files, *image);
  addImageFaultSeeds(root, *image);
  addDataSetFaultSeeds(root, files, *image);
  addPngSeeds(root);
  addOptionSeeds(root);
  addImportSeeds(root, data);
  if (argc == 4) addCaseSeeds(root, argv[3], *image);
  return 0;
}
