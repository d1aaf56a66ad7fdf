// Seed corpora for the fuzzers from a data directory (the demo data set):
//   sablewind-fuzz-seeds DATA_DIRECTORY CORPUS_ROOT
// writes CORPUS_ROOT/<target>/seed-* for every target.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/byteReader.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"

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
constexpr std::size_t kUnpackedSlack = 32768;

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
  for (int32_t level = 1; level <= 6; ++level) {
    seeds.add("level" + std::to_string(level), fuzz::encodeDataSet({level, 2, files}));
    seeds.add("level" + std::to_string(level) + "-unpacked",
              fuzz::encodeDataSet({level, 2, unpackedFiles}));
  }
  // The tool reads every level whatever the first byte says; 0xFF there asks for the export.
  toolSeeds.add("inspect", fuzz::encodeDataSet({1, 2, files}));
  toolSeeds.add("inspect-unpacked", fuzz::encodeDataSet({1, 2, unpackedFiles}));
  auto withExport = fuzz::encodeDataSet({1, 2, files});
  withExport[0] = 0xFF;
  toolSeeds.add("export", withExport);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sablewind-fuzz-seeds DATA_DIRECTORY CORPUS_ROOT\n");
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
  return 0;
}
