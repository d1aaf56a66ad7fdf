#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/gameData.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetImport.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"
#include "world/worldFixture.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::exportedPictures;
using testing::filesBelow;
using testing::otherColour;
using testing::pixelAt;
using testing::setPixel;
using testing::temporaryDirectory;
using testing::transparentAt;
using testing::unpackedBytes;

void writeAll(const fs::path& folder, const std::map<std::string, rgbPicture>& pictures) {
  fs::create_directories(folder);
  for (const auto& [name, picture] : pictures) writePng(folder / name, picture);
}

// Every data file unpacked (a room pictures file: each of its pictures in turn, found by their
// signature), so that files compare by what they hold, not by how they were packed.
std::map<std::string, std::vector<uint8_t>> unpackedFiles(const fs::path& data) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& [name, bytes] : filesBelow(data)) {
    std::vector<uint8_t> all;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 512) {
      if (bytes[at + 1] != 'L' || bytes[at + 2] != 'O' || bytes[at + 3] != 'B') continue;
      const auto part = unpackedBytes(bytes, at);
      all.insert(all.end(), part.begin(), part.end());
    }
    files[name] = all;
  }
  return files;
}

// A pixel of the picture that shows neither a key colour nor an avoided colour.
std::pair<int, int> plainPixel(const rgbPicture& picture, const std::set<uint32_t>& avoided) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (!transparentAt(picture, x, y) && !avoided.contains(pixelAt(picture, x, y))) return {x, y};
  return {-1, -1};
}

// A picture to edit, and where the new colour comes from: a picture of one colour takes one
// of another picture with the same palette.
struct pictureEdit {
  std::string name;
  std::string colourFrom;
};

// Edits one pixel of each picture, imports that, and imports the export of the data as it
// was over the result: every stored bit comes back, so the data's unpacked bytes are the
// input's. The sprites' pixels of their zero colour (avoided) are left alone: all-zero bits
// and the zero colour's own bits draw it alike, and import writes the former.
void expectEditsToRevert(const fs::path& data, const std::vector<pictureEdit>& edits,
                         const std::set<uint32_t>& avoided) {
  const auto original = exportedPictures(data);
  temporaryDirectory work;
  std::map<std::string, rgbPicture> edited;
  for (const auto& [name, colourFrom] : edits) {
    SCOPED_TRACE(name);
    rgbPicture picture = original.at(name);
    const auto [x, y] = plainPixel(picture, avoided);
    ASSERT_GE(x, 0);
    const uint32_t colour = colourFrom.empty() ? otherColour(picture, x, y)
                                               : otherColour(original.at(colourFrom), x, y);
    ASSERT_FALSE(avoided.contains(colour));
    setPixel(picture, x, y, colour);
    edited[name] = picture;
  }
  writeAll(work.path() / "edited", edited);
  const importReport report = importAssets(data, work.path() / "edited", work.path() / "b", {});
  EXPECT_EQ(report.editedFiles.size(), edits.size());

  writeAll(work.path() / "original", original);
  importAssets(work.path() / "b", work.path() / "original", work.path() / "c", {});
  EXPECT_EQ(unpackedFiles(work.path() / "c"), unpackedFiles(data));
}

TEST(assetRoundTrip, theDemoComesBackBitForBitAfterAnEditAndItsUndoing) {
  const std::vector<pictureEdit> edits = {
      {"logo-tessary.png", ""},
      {"panel.png", ""},
      {"glyphs.png", ""},
      {"level-1-title.png", ""},
      {"level-4-strip.png", ""},
      {"level-3-room-2-background.png", ""},
      {"level-3-room-2-overlay-1.png", ""},
      {"level-3-room-2-item.png", ""},
      {"level-6-room-8-overlay-3.png", ""},
      {"player-group-0-set-0.png", ""},
      {"player-group-2-set-0.png", ""},
      {"enemy-group-0-set-0.png", ""},
      {"enemy-group-2-set-3.png", ""},
  };
  expectEditsToRevert(demoDataDirectory(), edits, {kLightGrey});
}

// The data set the world tests build with the writers: one level, a mirrored group in each
// actor, palettes without light grey.
TEST(assetRoundTrip, aDataSetBuiltWithTheWritersComesBackBitForBit) {
  testing::worldFixture fixture;
  fixture.build();
  const fs::path data = fixture.directory.path() / "data";

  temporaryDirectory unchanged;
  writeAll(unchanged.path() / "pictures", exportedPictures(data));
  importAssets(data, unchanged.path() / "pictures", unchanged.path() / "out", {});
  EXPECT_EQ(filesBelow(unchanged.path() / "out"), filesBelow(data));

  // The backgrounds, the strips and the glyphs are of one colour each.
  const std::vector<pictureEdit> edits = {
      {"level-1-title.png", ""},
      {"level-1-strip.png", "level-1-title.png"},
      {"level-1-room-2-background.png", "level-1-room-1-overlay-1.png"},
      {"level-1-room-1-overlay-1.png", ""},
      {"level-1-room-1-item.png", ""},
      {"glyphs.png", "level-1-title.png"},
      {"player-group-0-set-0.png", ""},
      {"player-group-2-set-5.png", ""},
      {"enemy-group-3-set-0.png", ""},
  };
  expectEditsToRevert(data, edits,
                      {testing::rawColour(testing::sharedPaletteWord(13)),
                       testing::rawColour(testing::roomPaletteWord(13))});
}

}  // namespace
}  // namespace Sablewind
