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

#include "data/byteReader.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"
#include "graphics/pngFile.h"
#include "toolkit/assetExport.h"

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
}

void addGameImageSeeds(const std::filesystem::path& root, std::span<const uint8_t> image) {
  corpus seeds(root, "gameImageFuzzer");
  for (uint8_t level = 1; level <= 6; ++level) {
    std::vector<uint8_t> input{level, 1};
    input.insert(input.end(), image.begin(), image.end());
    seeds.add("level" + std::to_string(level), input);
  }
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
  // The tool reads every level whatever the first byte says: the whole data set, and the files
  // of one level, whose execution builds that level's rooms only.
  toolSeeds.add("inspect", fuzz::encodeDataSet({1, 2, files}));
  toolSeeds.add("inspect-unpacked", fuzz::encodeDataSet({1, 2, unpackedFiles}));
  for (int32_t level = 1; level <= 6; ++level)
    toolSeeds.add("inspect-level" + std::to_string(level),
                  fuzz::encodeDataSet({1, 2, filesOfLevel(files, image, level)}));
  // The export's first byte chooses its options: none, and stored sizes with opaque pixels.
  corpus exportSeeds(root, "exportFuzzer");
  for (const auto& [options, level] : {std::pair{0, 1}, std::pair{3, 4}}) {
    auto input = fuzz::encodeDataSet({1, 2, filesOfLevel(files, image, level)});
    input[0] = static_cast<uint8_t>(options);
    exportSeeds.add("options" + std::to_string(options) + "-level" + std::to_string(level), input);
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
  addPngSeeds(root);
  addOptionSeeds(root);
  addImportSeeds(root, data);
  if (argc == 4) addCaseSeeds(root, argv[3], *image);
  return 0;
}
