#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "authoring/demo/demoDataSet.h"
#include "authoring/packer.h"
#include "data/byteReader.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "graphics/pngFile.h"
#include "support/engineOutput.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::programResult;
using testing::temporaryDirectory;

// What the last frame of a headless run shows. The logos take 217 and 326 passes; a release
// during them ends the title picture in the first game pass (544).
struct scene {
  const char* name;
  int level;
  uint32_t frames;
  std::vector<uint32_t> fireReleases;
};
const scene kFirstLogo{"first logo faded in", 1, 8, {}};
const scene kSecondLogo{"second logo faded in", 1, 225, {}};
const scene kTitle{"title picture", 1, 550, {}};
const scene kRoom1{"room 1 of level 1", 1, 560, {540}};
const scene kRoom2{"room 2 of level 1", 1, 570, {540, 560}};
const scene kLevel3Room1{"room 1 of level 3", 3, 560, {540}};

// The demo's room area: 240 x 144 picture pixels at the top left, magnified.
struct area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};
const area kWholeWindow{0, 0, 640, 400};
const area kRoomArea{0, 0, 480, 288};
const area kTitleArea{0, 0, 480, 272};

using fault = std::function<void(const fs::path& data)>;

void writeBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Every file below the directory with its size, time of change and (up to the largest data file)
// its bytes: what a run must leave as it found it. A sparse file of gigabytes is not read.
struct fileState {
  std::uintmax_t size = 0;
  fs::file_time_type changed;
  std::vector<uint8_t> bytes;
  bool operator==(const fileState&) const = default;
};
std::map<std::string, fileState> snapshot(const fs::path& directory) {
  constexpr std::uintmax_t kLargestCompared = std::uintmax_t{16} << 20;
  std::map<std::string, fileState> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    fileState& state = files[fs::relative(entry.path(), directory).generic_string()];
    if (!entry.is_regular_file()) continue;
    state.size = entry.file_size();
    state.changed = entry.last_write_time();
    if (state.size <= kLargestCompared) state.bytes = fileBytes(entry.path());
  }
  return files;
}

fault truncated(std::string file, std::size_t keep) {
  return [=](const fs::path& data) { fs::resize_file(data / file, keep); };
}
fault halved(std::string file) {
  return
      [=](const fs::path& data) { fs::resize_file(data / file, fs::file_size(data / file) / 2); };
}
fault removed(std::string path) {
  return [=](const fs::path& data) { fs::remove_all(data / path); };
}
fault patched(std::string file, std::size_t offset, std::vector<uint8_t> bytes) {
  return [=](const fs::path& data) {
    auto content = fileBytes(data / file);
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
    writeBytes(data / file, content);
  };
}
// A FIFO in the file's place: read, it would wait for a writer for ever.
fault madeFifo(std::string file) {
  return [=](const fs::path& data) {
    fs::remove(data / file);
    ASSERT_EQ(mkfifo((data / file).c_str(), 0600), 0);
  };
}
fault madeFolder(std::string file) {
  return [=](const fs::path& data) {
    fs::remove(data / file);
    fs::create_directory(data / file);
  };
}
// The file as it is with a sparse tail of zeros up to length: it costs no disk space, and the
// bytes behind a packed file's block are never read.
fault grownTo(std::string file, std::uintmax_t length) {
  return [=](const fs::path& data) { fs::resize_file(data / file, length); };
}
fault both(fault first, fault second) {
  return [=](const fs::path& data) {
    first(data);
    second(data);
  };
}
// Clears bit 7 of a packed file's first flag byte, so that its first item is a match, which
// can only reach before the start of the output.
fault firstItemAMatch(std::string file) {
  return [=](const fs::path& data) {
    auto content = fileBytes(data / file);
    content[12] &= 0x7F;  // layer count, "LOB", the 8-byte block header, then the payload
    writeBytes(data / file, content);
  };
}
// Unpacks "Game", changes the image and packs it again.
fault inGameImage(std::function<void(std::vector<uint8_t>&)> change) {
  return [=](const fs::path& data) {
    const unpackResult unpacked = unpackFile(fileBytes(data / "Game"), 0);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error;
    std::vector<uint8_t> image(
        unpacked.bytes.begin(),
        unpacked.bytes.begin() + static_cast<std::ptrdiff_t>(unpacked.unpackedLength));
    change(image);
    const packLayer lz[] = {packLayer::lz};
    writeBytes(data / "Game", writePackedFile(image, lz, packTail::mayPad));
  };
}
void putU16(std::vector<uint8_t>& image, std::size_t offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value >> 8);
  image[offset + 1] = static_cast<uint8_t>(value);
}
void putU32(std::vector<uint8_t>& image, std::size_t offset, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte)
    image[offset + static_cast<std::size_t>(byte)] = static_cast<uint8_t>(value >> (24 - 8 * byte));
}
constexpr std::size_t kLevel1Items = gameImage::kLevelRecords + 6;  // itemsAddress of level 1

struct runOutcome {
  programResult result;
  rgbPicture frame;
  bool dataUnchanged = false;
};

// Where the suite's data sets are kept for the resource measurements (scripts/resources), each
// in a folder named for its case; none when SABLEWIND_KEEP_CORRUPT_DATA is not set.
void keepDataSet(const fs::path& data, const std::string& name) {
  const char* keep = std::getenv("SABLEWIND_KEEP_CORRUPT_DATA");
  if (keep == nullptr || *keep == '\0' || name.empty()) return;
  const fs::path kept = fs::path(keep) / name;
  fs::remove_all(kept);
  fs::create_directories(kept);
  // FIFOs are made again, and a file of gigabytes is its first bytes with the same sparse tail.
  constexpr std::uintmax_t kCopied = std::uintmax_t{16} << 20;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    const fs::path to = kept / fs::relative(entry.path(), data);
    if (entry.is_directory()) {
      fs::create_directories(to);
    } else if (entry.is_fifo()) {
      mkfifo(to.c_str(), 0600);
    } else if (entry.is_regular_file()) {
      std::vector<uint8_t> bytes(std::min(entry.file_size(), kCopied));
      std::ifstream(entry.path(), std::ios::binary)
          .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      writeBytes(to, bytes);
      fs::resize_file(to, entry.file_size());
    }
  }
}

// The demo data set with the fault applied, run headless to the scene and dumped.
runOutcome runWith(const fault& change, const scene& shown, const std::string& caseName = {}) {
  temporaryDirectory folder;
  const fs::path data = folder.path() / "data";
  for (const auto& file : demo::buildDemoDataSet()) {
    fs::create_directories((data / file.path).parent_path());
    writeBytes(data / file.path, file.bytes);
  }
  if (change) change(data);
  keepDataSet(data, caseName);
  const auto before = snapshot(data);
  std::vector<std::string> command{SABLEWIND_ENGINE, "--headless",
                                   "--data",         data.string(),
                                   "--frames",       std::to_string(shown.frames),
                                   "--dump",         (folder.path() / "frame.png").string()};
  for (uint32_t pass : shown.fireReleases) {
    command.push_back("--release");
    command.push_back(std::to_string(pass) + ":fire");
  }
  command.push_back(std::to_string(shown.level));
  runOutcome outcome;
  // Under the sanitizers, the leak checker's summary of suppressed leaks would follow the
  // program's own lines on stderr.
  outcome.result = testing::runProgram(
      command,
      {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.path().string(),
       "LSAN_OPTIONS=suppressions=" SABLEWIND_TEST_SOURCE_DIR "/lsan.supp:print_suppressions=0"},
      folder.path().string());
  outcome.result.err = testing::withoutStartLines(outcome.result.err);
  if (fs::exists(folder.path() / "frame.png")) outcome.frame = readPng(folder.path() / "frame.png");
  outcome.dataUnchanged = snapshot(data) == before;
  return outcome;
}

const rgbPicture& intactFrame(const scene& shown) {
  static std::map<std::string, rgbPicture> frames;
  auto found = frames.find(shown.name);
  if (found == frames.end()) {
    runOutcome intact = runWith({}, shown);
    EXPECT_EQ(intact.result.exitCode, 0) << intact.result.err;
    EXPECT_EQ(intact.result.err, "") << "the demo data set is expected to be sound";
    found = frames.emplace(shown.name, std::move(intact.frame)).first;
  }
  return found->second;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Pixels of a that differ from b inside (or, with outside set, outside) the area.
int differingPixels(const rgbPicture& a, const rgbPicture& b, const area& region, bool outside) {
  if (a.width != b.width || a.height != b.height) return -1;
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (region.contains(x, y) == outside) continue;
      const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                  static_cast<std::size_t>(x));
      if (!std::equal(a.rgb.begin() + static_cast<std::ptrdiff_t>(at),
                      a.rgb.begin() + static_cast<std::ptrdiff_t>(at + 3),
                      b.rgb.begin() + static_cast<std::ptrdiff_t>(at)))
        ++differing;
    }
  return differing;
}

// Required data: the program stops with one line that names the game image and the reason.
struct requiredCase {
  const char* name;
  fault change;
  const char* reason;  // part of the one stderr line
};

void PrintTo(const requiredCase& fault, std::ostream* out) {
  *out << fault.name;
}

class requiredDataFault : public ::testing::TestWithParam<requiredCase> {};

TEST_P(requiredDataFault, stopsWithOneLineNamingTheGameImageAndExitsOne) {
  const requiredCase& fault = GetParam();
  const runOutcome outcome = runWith(fault.change, kRoom1, fault.name);
  EXPECT_EQ(outcome.result.exitCode, 1);
  const auto lines = linesOf(outcome.result.err);
  ASSERT_EQ(lines.size(), 1u) << outcome.result.err;
  EXPECT_EQ(lines[0].rfind("sablewind: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Game"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(fault.reason), std::string::npos) << lines[0];
  EXPECT_TRUE(outcome.frame.rgb.empty()) << "no frame is dumped when the run cannot start";
  EXPECT_TRUE(outcome.dataUnchanged);
}

INSTANTIATE_TEST_SUITE_P(
    corruptData, requiredDataFault,
    ::testing::Values(
        requiredCase{"truncated", halved("Game"), "Game: layer 1 of 1: payload truncated: "},
        requiredCase{"zeroLength", truncated("Game", 0), "Game: empty file"},
        requiredCase{"headerOnly", truncated("Game", 6),
                     "Game: layer 1 of 1: block header truncated"},
        requiredCase{"hugeUnpackedLength", patched("Game", 5, {0xFF, 0xFF, 0xFF}),
                     "Game: layer 1 of 1: LZ stream ends after "},
        requiredCase{"layerCount255", patched("Game", 0, {255}), "Game: layer 2 of 255: "},
        requiredCase{"matchBeforeTheStart", firstItemAMatch("Game"),
                     "Game: layer 1 of 1: LZ match at output byte 0 reaches before the start"},
        requiredCase{"unknownMethod", patched("Game", 4, {7}),
                     "Game: layer 1 of 1: unknown packing method 7"},
        requiredCase{"missing", removed("Game"), "no game image found: "},
        requiredCase{"fifo", madeFifo("Game"), "Game: not a regular file"},
        requiredCase{"sparseTail", grownTo("Game", std::uintmax_t{2} << 30),
                     "Game: 2147483648 bytes, more than the 16777227 that such a file can hold"}),
    [](const auto& info) { return std::string(info.param.name); });

// Optional data: one warning line per problem found, the run goes on to the end (exit 0), and
// the picture concerned is empty: the frame is the one of a run where the data is empty in
// another way (usually the file removed), it differs from the intact frame, and only inside the
// picture's area.
struct optionalCase {
  const char* name;
  fault change;
  scene shown;
  std::vector<std::string> warnings;  // the stderr lines, in order
  fault sameAs;                       // the reference run
  area picture;
};

void PrintTo(const optionalCase& fault, std::ostream* out) {
  *out << fault.name;
}

class optionalDataFault : public ::testing::TestWithParam<optionalCase> {};

TEST_P(optionalDataFault, warnsAndDrawsThePictureEmpty) {
  const optionalCase& fault = GetParam();
  const runOutcome outcome = runWith(fault.change, fault.shown, fault.name);
  EXPECT_EQ(outcome.result.exitCode, 0) << outcome.result.err;
  const auto lines = linesOf(outcome.result.err);
  ASSERT_EQ(lines.size(), fault.warnings.size()) << outcome.result.err;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::string expected = "sablewind: warning: " + fault.warnings[line];
    EXPECT_EQ(lines[line].substr(0, expected.size()), expected) << outcome.result.err;
  }
  EXPECT_TRUE(outcome.dataUnchanged);

  const rgbPicture& intact = intactFrame(fault.shown);
  const runOutcome reference = runWith(fault.sameAs, fault.shown);
  ASSERT_EQ(reference.result.exitCode, 0) << reference.result.err;
  EXPECT_EQ(differingPixels(outcome.frame, reference.frame, kWholeWindow, false), 0);
  EXPECT_GT(differingPixels(outcome.frame, intact, fault.picture, false), 0);
  EXPECT_EQ(differingPixels(outcome.frame, intact, fault.picture, true), 0);
}

INSTANTIATE_TEST_SUITE_P(
    corruptData, optionalDataFault,
    ::testing::Values(
        // The logo's pure blue is left out by the fade blit: the back buffer stays black. The
        // logos are pictures re-interleaved and then LZ-packed, two layers.
        optionalCase{"logoWithWrongSignature",
                     patched("Tessary", 1, {'X', 'Y', 'Z'}),
                     kFirstLogo,
                     {"Tessary: not a packed file"},
                     removed("Tessary"),
                     kWholeWindow},
        optionalCase{"logoWithLayerCount255",
                     patched("Corvane", 0, {255}),
                     kSecondLogo,
                     {"Corvane: layer 3 of 255: unknown packing method 0"},
                     removed("Corvane"),
                     kWholeWindow},
        optionalCase{"logoWithMatchBeforeTheStart",
                     firstItemAMatch("Tessary"),
                     kFirstLogo,
                     {"Tessary: layer 1 of 2: LZ match at output byte 0 reaches before the start"},
                     removed("Tessary"),
                     kWholeWindow},
        optionalCase{"zeroLengthPanel",
                     truncated("$00000016", 0),
                     kTitle,
                     {"$00000016: not a packed file"},
                     removed("$00000016"),
                     kWholeWindow},
        // 16 MiB is the most a layer can claim; the stream ends long before.
        optionalCase{"panelWithHugeUnpackedLength",
                     patched("$00000016", 5, {0xFF, 0xFF, 0xFF}),
                     kTitle,
                     {"$00000016: layer 1 of 1: LZ stream ends after "},
                     removed("$00000016"),
                     kWholeWindow},
        optionalCase{"panelIsAFifo",
                     madeFifo("$00000016"),
                     kTitle,
                     {"$00000016: not a regular file"},
                     removed("$00000016"),
                     kWholeWindow},
        optionalCase{"logoIsAFolder",
                     madeFolder("Tessary"),
                     kFirstLogo,
                     {"Tessary: not a regular file"},
                     removed("Tessary"),
                     kWholeWindow},
        optionalCase{"panelOf64GiB",
                     grownTo("$00000016", std::uintmax_t{64} << 30),
                     kTitle,
                     {"$00000016: 68719476736 bytes, more than the 16777227 that such a file "
                      "can hold"},
                     removed("$00000016"),
                     kWholeWindow},
        optionalCase{"missingTitlePictures",
                     removed("Disk1/$00000017"),
                     kTitle,
                     {"$00000017: missing"},
                     truncated("Disk1/$00000017", 0),
                     kTitleArea},
        optionalCase{"truncatedRoomPictures",
                     truncated("Disk1/$00000002", 100),
                     kRoom1,
                     {"$00000002: room 1: its picture does not unpack: layer 1 of 1: payload "
                      "truncated"},
                     truncated("Disk1/$00000002", 0),
                     kRoomArea},
        optionalCase{"missingDiskFolder",
                     removed("Disk2"),
                     kLevel3Room1,
                     {"$00000007: missing", "$00000006: missing"},
                     both(truncated("Disk2/$00000006", 0), truncated("Disk2/$00000007", 0)),
                     kRoomArea},
        // Each room built reads the level's item list; room 2 is the first with an item.
        optionalCase{"itemTablePastTheImage",
                     inGameImage([](auto& image) { putU32(image, kLevel1Items, 0xFFFFFF00); }),
                     kRoom2,
                     {"Game: room 1: the item list runs past the image",
                      "Game: room 2: the item list runs past the image"},
                     inGameImage([](auto& image) {
                       const std::size_t items =
                           *gameImage::offsetOfAddress(byteReader(image).u32At(kLevel1Items));
                       putU16(image, items, 0xFFFF);
                     }),
                     kRoomArea}),
    [](const auto& info) { return std::string(info.param.name); });

// The data store unpacks "Game" without looking at its signature, as the game does: a wrong
// signature there changes nothing.
TEST(corruptData, aGameImageWithAWrongSignatureIsReadAllTheSame) {
  const runOutcome outcome = runWith(patched("Game", 1, {'X', 'Y', 'Z'}), kRoom1);
  EXPECT_EQ(outcome.result.exitCode, 0);
  EXPECT_EQ(outcome.result.err, "");
  EXPECT_EQ(differingPixels(outcome.frame, intactFrame(kRoom1), kWholeWindow, false), 0);
  EXPECT_TRUE(outcome.dataUnchanged);
}

}  // namespace
}  // namespace Sablewind
