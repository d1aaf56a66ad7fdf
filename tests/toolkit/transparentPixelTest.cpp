#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetImport.h"
#include "toolkit/demoCopy.h"
#include "toolkit/headlessGame.h"
#include "toolkit/importTesting.h"
#include "toolkit/pictureCatalogue.h"
#include "toolkit/pictureChanges.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::demoExport;
using testing::exportedPictures;
using testing::pixelAt;
using testing::programResult;
using testing::runProgram;
using testing::setPixel;
using testing::temporaryDirectory;
using testing::transparentAt;

struct place {
  int x;
  int y;
};

// The first opaque pixel of the picture whose colour passes the test, row after row.
place firstOpaque(const rgbPicture& picture, const std::function<bool(uint32_t)>& wanted) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (!transparentAt(picture, x, y) && wanted(pixelAt(picture, x, y))) return {x, y};
  throw std::runtime_error("no such pixel");
}

// The ways a painting program saves an erased pixel while keeping the colour under it: as an
// RGBA file (GIMP), and as ImageMagick writes it by default (a palette with a transparent
// entry of the same colour) and as PNG32 (RGBA).
enum class eraser { rgba, imageMagickPalette, imageMagickRgba };

const char* nameOf(eraser way) {
  switch (way) {
    case eraser::rgba:
      return "rgba";
    case eraser::imageMagickPalette:
      return "imageMagickPalette";
    case eraser::imageMagickRgba:
      return "imageMagickRgba";
  }
  return "";
}

// Writes the picture into the folder with the pixel erased.
void writeErased(const rgbPicture& picture, place at, eraser way, const fs::path& path) {
  if (way == eraser::rgba) {
    rgbPicture erased = picture;
    setPixel(erased, at.x, at.y, pixelAt(picture, at.x, at.y), 0);
    writePng(path, erased);
    return;
  }
  const fs::path original = path.parent_path().parent_path() / "original.png";
  writePng(original, picture);
  const std::string region = "1x1+" + std::to_string(at.x) + "+" + std::to_string(at.y);
  const programResult run = runProgram(
      {"convert", original.string(), "-alpha", "set", "-region", region, "-alpha", "transparent",
       "+region", (way == eraser::imageMagickRgba ? "PNG32:" : "") + path.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const rgbPicture written = readPng(path);
  ASSERT_TRUE(transparentAt(written, at.x, at.y));
  ASSERT_EQ(pixelAt(written, at.x, at.y), pixelAt(picture, at.x, at.y))
      << "the colour stays under the erased pixel";
}

struct eraseCase {
  std::string picture;
  bool sprite;
  uint32_t colour;  // the colour of the pixel erased; 0 any
};

void PrintTo(const eraseCase& edit, std::ostream* out) {
  *out << edit.picture;
}

class anErasedPixel : public ::testing::TestWithParam<std::tuple<eraseCase, eraser>> {};

// An erased pixel is transparent whatever colour it hides: in a sprite it becomes the key
// colour, in a picture without one it is refused, with that reason.
TEST_P(anErasedPixel, isAChangeEvenWithItsColourKept) {
  const auto& [edit, way] = GetParam();
  const rgbPicture& picture = demoExport().at(edit.picture);
  const uint32_t wanted = edit.colour;
  const place at =
      firstOpaque(picture, [&](uint32_t colour) { return wanted == 0 || colour == wanted; });
  temporaryDirectory folder;
  fs::create_directories(folder.path() / "pictures");
  writeErased(picture, at, way, folder.path() / "pictures" / edit.picture);
  if (HasFatalFailure()) return;
  const fs::path out = folder.path() / "out";
  if (!edit.sprite) {
    try {
      importAssets(demoDataDirectory(), folder.path() / "pictures", out, {});
      FAIL() << "not refused";
    } catch (const importRefused& refused) {
      ASSERT_EQ(refused.problems().size(), 1u);
      EXPECT_EQ(refused.problems()[0], edit.picture + ": the pixel at (" + std::to_string(at.x) +
                                           ", " + std::to_string(at.y) +
                                           ") is transparent, but the picture has no key colour");
    }
    EXPECT_FALSE(fs::exists(out));
    return;
  }
  const importReport report =
      importAssets(demoDataDirectory(), folder.path() / "pictures", out, {});
  EXPECT_EQ(report.editedFiles, std::vector<std::string>{edit.picture});
  const rgbPicture again = exportedPictures(out).at(edit.picture);
  EXPECT_TRUE(transparentAt(again, at.x, at.y));
  EXPECT_EQ(pixelAt(again, at.x, at.y), kLightGrey);
}

// Each kind of picture, and a black pixel erased to (0, 0, 0, 0) as well.
INSTANTIATE_TEST_SUITE_P(
    assetImport, anErasedPixel,
    ::testing::Combine(
        ::testing::Values(eraseCase{"level-1-room-2-overlay-1.png", true, 0},
                          eraseCase{"level-1-room-2-item.png", true, 0},
                          eraseCase{"player-group-0-set-0.png", true, 0},
                          eraseCase{"enemy-group-2-set-1.png", true, 0},
                          eraseCase{"level-1-room-1-background.png", false, 0},
                          eraseCase{"level-1-room-1-background.png", false, 0x000000},
                          eraseCase{"glyphs.png", false, 0},
                          eraseCase{"level-3-title.png", false, 0},
                          eraseCase{"level-5-strip.png", false, 0},
                          eraseCase{"panel.png", false, 0},
                          eraseCase{"logo-corvane.png", false, 0}),
        ::testing::Values(eraser::rgba, eraser::imageMagickPalette, eraser::imageMagickRgba)),
    [](const ::testing::TestParamInfo<std::tuple<eraseCase, eraser>>& info) {
      std::string name = std::get<0>(info.param).picture;
      name = name.substr(0, name.find('.'));
      std::replace(name.begin(), name.end(), '-', '_');
      return name + "_" + std::to_string(info.index) + "_" + nameOf(std::get<1>(info.param));
    });

// With --palette a logo takes the colours it is given, but never a transparent pixel.
TEST(assetImport, anErasedPixelOfALogoTakingANewPaletteIsRefused) {
  const std::string name = "logo-corvane.png";
  rgbPicture erased = demoExport().at(name);
  setPixel(erased, 100, 50, pixelAt(erased, 100, 50), 0);
  temporaryDirectory folder;
  fs::create_directories(folder.path() / "pictures");
  writePng(folder.path() / "pictures" / name, erased);
  try {
    importAssets(demoDataDirectory(), folder.path() / "pictures", folder.path() / "out",
                 {.newPalettes = true});
    FAIL() << "not refused";
  } catch (const importRefused& refused) {
    ASSERT_EQ(refused.problems().size(), 1u);
    EXPECT_EQ(refused.problems()[0],
              name + ": the pixel at (100, 50) is transparent, but the picture has no key colour");
  }
}

// export --opaque writes the key pixels opaque: pure blue where no data reached, light grey in
// the sprites. Read back, such a folder changes nothing.
TEST(assetImport, anOpaqueExportReadsAsUnchanged) {
  temporaryDirectory folder;
  exportAssets(demoDataDirectory(), folder.path() / "pictures", {.native = true, .opaque = true});
  const importReport report =
      importAssets(demoDataDirectory(), folder.path() / "pictures", folder.path() / "out", {});
  EXPECT_TRUE(report.editedFiles.empty());
}

// A sprite's key colour is light grey in an entry its planes can hold. A 3-plane frame whose
// palette has light grey only past entry 7 has none: an erased pixel there says so, not which
// entry the colour it hides would be.
TEST(pictureChanges, aTransparentPixelOfAFrameWithoutAKeyColourSaysSo) {
  const std::string sheet = "player-group-0-set-0.png";
  // One headless game at a time: the export's is gone before the catalogue's is built.
  const auto& pictures = demoExport();
  headlessGame game(demoDataDirectory());
  pictureCatalogue catalogue(game, [&](const std::string& name) -> std::size_t {
    return static_cast<std::size_t>(pictures.at(name).width) / 32;
  });
  const rgbPicture& exported = pictures.at(sheet);
  const place at = firstOpaque(exported, [](uint32_t) { return true; });
  rgbPicture erased = exported;
  setPixel(erased, at.x, at.y, kFillColour, 0);
  const std::string where = sheet + ": the pixel at (" + std::to_string(at.x) + ", " +
                            std::to_string(at.y) + ") is transparent, but the picture has no " +
                            "key colour (";
  struct paletteCase {
    uint8_t lightGreyAt;  // 16: nowhere
    std::string reason;
  };
  const paletteCase cases[] = {
      {11,
       "light grey, the sprites' key colour, is palette entry 11, which a picture of 3 "
       "planes cannot hold)"},
      {16, "its palette has no light grey, the sprites' key colour)"},
  };
  for (const auto& [lightGreyAt, reason] : cases) {
    SCOPED_TRACE(reason);
    for (const pictureView& view : catalogue.views.at(sheet)) {
      storedPicture& frame = catalogue.pictures[view.picture];
      ASSERT_EQ(frame.format.planes, 3u);
      for (uint8_t index = 0; index < 16; ++index)
        frame.colours[index] =
            index == lightGreyAt ? paletteEntry{0xE0, 0xE0, 0xE0} : paletteEntry{index, 0x10, 0x20};
    }
    pictureChanges changes(catalogue, false);
    changes.take(sheet, exported, erased);
    ASSERT_EQ(changes.problems.size(), 1u);
    EXPECT_EQ(changes.problems[0], where + reason);
  }
}

}  // namespace
}  // namespace Sablewind
