#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "authoring/demo/demoPalettes.h"
#include "data/byteReader.h"
#include "graphics/pngFile.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetImport.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::demoExport;
using testing::exportedPictures;
using testing::fileBytes;
using testing::pixelAt;
using testing::setPixel;
using testing::temporaryDirectory;

// The demo exported with --native into a folder, once for every test.
const fs::path& nativeExport() {
  static temporaryDirectory folder;
  static const fs::path written = [] {
    const fs::path path = folder.path() / "native";
    exportAssets(demoDataDirectory(), path, {.native = true});
    return path;
  }();
  return written;
}

// The parts of a PNG file that say how it holds its pixels, read chunk by chunk.
struct pngChunks {
  uint8_t colourType = 0;
  std::vector<paletteEntry> palette;  // PLTE
  std::vector<uint8_t> alpha;         // tRNS
};

pngChunks chunksOf(const std::vector<uint8_t>& file) {
  pngChunks chunks;
  byteReader reader(file);
  for (std::size_t at = 8; reader.fits(at, 8);) {
    const uint32_t length = reader.u32At(at);
    const auto type = reader.spanAt(at + 4, 4);
    const auto data = reader.spanAt(at + 8, length);
    const std::string name(type.begin(), type.end());
    if (name == "IHDR") chunks.colourType = data[9];
    if (name == "PLTE")
      for (std::size_t entry = 0; entry + 2 < data.size(); entry += 3)
        chunks.palette.push_back({data[entry], data[entry + 1], data[entry + 2]});
    if (name == "tRNS") chunks.alpha.assign(data.begin(), data.end());
    at += 12 + length;
  }
  return chunks;
}

std::vector<paletteEntry> coloursOf(const demo::demoPalette& palette) {
  std::vector<paletteEntry> colours;
  for (const paletteColour& colour : palette)
    colours.push_back({static_cast<uint8_t>(colour.red * 32),
                       static_cast<uint8_t>(colour.green * 32),
                       static_cast<uint8_t>(colour.blue * 32)});
  return colours;
}

// The 16 colours of a GIMP palette file, in its order.
std::vector<paletteEntry> gimpColours(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "GIMP Palette");
  std::vector<paletteEntry> colours;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("Name:") || line.starts_with("Columns:"))
      continue;
    std::istringstream fields(line);
    unsigned red = 0, green = 0, blue = 0;
    fields >> red >> green >> blue;
    colours.push_back(
        {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)});
  }
  return colours;
}

struct paletteCase {
  std::string picture;
  const demo::demoPalette& palette;
  std::string paletteFile;
  bool sprite;  // light grey (entry 13) transparent
  bool filler;  // where no data reached: an entry after the palette, pure blue, transparent
};

void PrintTo(const paletteCase& shown, std::ostream* out) {
  *out << shown.picture;
}

class aNativePicture : public ::testing::TestWithParam<paletteCase> {};

// Each stored picture is a palette PNG holding its palette in its order, the key colour of a
// sprite transparent, and shows exactly what the picture shows; its palette file holds the
// same colours.
TEST_P(aNativePicture, isAPalettePngOfItsPalette) {
  const paletteCase& given = GetParam();
  const pngChunks chunks = chunksOf(fileBytes(nativeExport() / given.picture));
  EXPECT_EQ(chunks.colourType, 3);
  std::vector<paletteEntry> expected = coloursOf(given.palette);
  const std::vector<paletteEntry> gimp = gimpColours(nativeExport() / given.paletteFile);
  EXPECT_EQ(gimp, expected);
  std::vector<uint8_t> alpha(16, 255);
  if (given.sprite) alpha[demo::shared::kSpriteKey] = 0;
  if (given.filler) {
    expected.push_back({0, 0, 255});
    alpha.push_back(0);
  }
  while (!alpha.empty() && alpha.back() == 255) alpha.pop_back();
  EXPECT_EQ(chunks.palette, expected);
  EXPECT_EQ(chunks.alpha, alpha);
  const rgbPicture read = readPng(nativeExport() / given.picture);
  const rgbPicture shown = demoExport().at(given.picture);
  EXPECT_EQ(read.rgb, shown.rgb);
  EXPECT_EQ(read.hasAlpha(), shown.hasAlpha());
  for (std::size_t pixel = 0; pixel < read.rgb.size() / 3; ++pixel)
    ASSERT_EQ(read.alphaAt(pixel), shown.alphaAt(pixel)) << pixel;
}

INSTANTIATE_TEST_SUITE_P(
    assetExport, aNativePicture,
    ::testing::Values(
        paletteCase{"level-1-room-1-background.png", demo::levelPalette(1), "level-1-palette.gpl",
                    false, false},
        paletteCase{"level-2-room-2-overlay-1.png", demo::levelPalette(2), "level-2-palette.gpl",
                    true, false},
        paletteCase{"level-1-room-2-item.png", demo::sharedPalette(), "shared-palette.gpl", true,
                    false},
        paletteCase{"player-group-0-set-0.png", demo::sharedPalette(), "shared-palette.gpl", true,
                    false},
        paletteCase{"glyphs.png", demo::sharedPalette(), "shared-palette.gpl", false, false},
        paletteCase{"level-3-title.png", demo::sharedPalette(), "shared-palette.gpl", false, true},
        paletteCase{"level-5-strip.png", demo::sharedPalette(), "shared-palette.gpl", false, true},
        paletteCase{"panel.png", demo::panelPalette(), "panel-palette.gpl", false, false},
        paletteCase{"logo-tessary.png", demo::emblemLogoPalette(), "logo-tessary-palette.gpl",
                    false, false}),
    [](const ::testing::TestParamInfo<paletteCase>& info) {
      return "case" + std::to_string(info.index);
    });

// A palette PNG painted in its own palette comes back as an edit of the pixels whose index
// changed; the folder as exported changes nothing.
TEST(assetImport, aPalettePngEditedByIndexComesBack) {
  temporaryDirectory folder;
  const fs::path pictures = folder.path() / "pictures";
  exportAssets(demoDataDirectory(), pictures, {.native = true});
  EXPECT_TRUE(
      importAssets(demoDataDirectory(), pictures, folder.path() / "same", {}).editedFiles.empty());

  const std::string name = "level-1-room-2-item.png";
  std::vector<uint8_t> file = fileBytes(pictures / name);
  const rgbPicture before = readPng(pictures / name);
  // Entry 9 (red) at the item's first opaque pixel, written as a palette PNG of the same palette.
  indexedPicture painted{
      before.width, before.height, {}, chunksOf(file).palette, chunksOf(file).alpha};
  int at = -1;
  for (std::size_t pixel = 0; pixel < before.rgb.size() / 3; ++pixel) {
    std::size_t index = 0;
    while (painted.colours[index] != paletteEntry{before.rgb[3 * pixel], before.rgb[3 * pixel + 1],
                                                  before.rgb[3 * pixel + 2]} ||
           (before.alphaAt(pixel) == 0) != (index == demo::shared::kSpriteKey))
      ++index;
    painted.indices.push_back(static_cast<uint8_t>(index));
    if (at < 0 && index != demo::shared::kSpriteKey && index != demo::shared::kRed)
      at = static_cast<int>(pixel);
  }
  ASSERT_GE(at, 0);
  painted.indices[static_cast<std::size_t>(at)] = demo::shared::kRed;
  const auto bytes = encodePng(painted);
  std::ofstream(pictures / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const importReport report =
      importAssets(demoDataDirectory(), pictures, folder.path() / "out", {});
  EXPECT_EQ(report.editedFiles, std::vector<std::string>{name});
  const rgbPicture again = exportedPictures(folder.path() / "out").at(name);
  const std::vector<paletteEntry> shared = coloursOf(demo::sharedPalette());
  const paletteEntry red = shared[demo::shared::kRed];
  EXPECT_EQ(pixelAt(again, at % before.width, at / before.width),
            uint32_t{red.red} << 16 | uint32_t{red.green} << 8 | red.blue);
}

// A colour the palette lacks is refused naming the nearest entry the picture can take and the
// palette file that holds the palette.
TEST(assetImport, anOffPaletteColourNamesTheNearestEntryAndThePaletteFile) {
  struct nearCase {
    std::string picture;
    uint32_t colour;
    std::string nearest;
  };
  // Red is entry 9, #C02000, of the shared palette; a 3-plane frame holds entries 0 to 7 only,
  // of which skin (#E0A060) lies nearest to a light red.
  const nearCase cases[] = {
      {"level-1-room-2-item.png", 0xC82404, "entry 9, #C02000, of shared-palette.gpl"},
      {"player-group-0-set-0.png", 0xF08060, "entry 2, #E0A060, of shared-palette.gpl"},
      {"panel.png", 0x010101, "entry 0, #000000, of panel-palette.gpl"},
  };
  for (const auto& [name, colour, nearest] : cases) {
    SCOPED_TRACE(name);
    rgbPicture edited = demoExport().at(name);
    const int y = edited.height / 2;
    int x = 0;
    while (testing::transparentAt(edited, x, y)) ++x;
    setPixel(edited, x, y, colour);
    temporaryDirectory folder;
    fs::create_directories(folder.path() / "pictures");
    writePng(folder.path() / "pictures" / name, edited);
    try {
      importAssets(demoDataDirectory(), folder.path() / "pictures", folder.path() / "out", {});
      ADD_FAILURE() << "not refused";
    } catch (const importRefused& refused) {
      ASSERT_EQ(refused.problems().size(), 1u);
      EXPECT_NE(refused.problems()[0].find("is not in the picture's palette; the nearest it can "
                                           "take is " +
                                           nearest),
                std::string::npos)
          << refused.problems()[0];
    }
  }
}

}  // namespace
}  // namespace Sablewind
