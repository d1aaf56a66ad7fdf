#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "authoring/demo/demoActors.h"
#include "authoring/demo/demoLevels.h"
#include "data/gameData.h"
#include "graphics/graphicSurface.h"
#include "graphics/graphicTextScreen.h"
#include "graphics/pngFile.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetNames.h"
#include "toolkit/demoCopy.h"
#include "toolkit/headlessGame.h"
#include "toolkit/textPageFile.h"

namespace Sablewind {
namespace {

using testing::demoDataDirectory;
using testing::temporaryDirectory;

// The names the demo's pictures get: what its levels hold, the fixed pictures and one sheet per
// group and set of each actor.
std::set<std::string> expectedNames() {
  std::set<std::string> names = {"logo-tessary.png", "logo-corvane.png", "panel.png", "glyphs.png"};
  for (int screen = 0; screen < 8; ++screen) {
    names.insert("text-screen-" + std::to_string(screen) + ".png");
    names.insert("text-screen-" + std::to_string(screen) + ".txt");
  }
  for (const char* actorName : {"player", "enemy"})
    for (int group = 0; group < 4; ++group)
      for (int set = 0; set < 14; ++set)
        names.insert(std::string(actorName) + "-group-" + std::to_string(group) + "-set-" +
                     std::to_string(set) + ".png");
  const auto& levels = demo::demoLevels();
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const std::string prefix = "level-" + std::to_string(level + 1);
    names.insert(prefix + "-title.png");
    names.insert(prefix + "-strip.png");
    for (std::size_t room = 0; room < levels[level].rooms.size(); ++room) {
      const std::string roomPrefix = prefix + "-room-" + std::to_string(room + 1);
      names.insert(roomPrefix + ".png");
      names.insert(roomPrefix + "-background.png");
      for (std::size_t overlay = 0; overlay < levels[level].rooms[room].overlays.size(); ++overlay)
        names.insert(roomPrefix + "-overlay-" + std::to_string(overlay + 1) + ".png");
      if (levels[level].rooms[room].item) names.insert(roomPrefix + "-item.png");
    }
  }
  return names;
}

// What export writes beside the pictures: a GIMP palette file for each palette and the page.
std::set<std::string> pageAndPalettes() {
  std::set<std::string> names = {"index.html", "shared-palette.gpl", "panel-palette.gpl",
                                 "logo-tessary-palette.gpl", "logo-corvane-palette.gpl"};
  for (int level = 1; level <= 6; ++level)
    names.insert("level-" + std::to_string(level) + "-palette.gpl");
  return names;
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(assetExport, writesOnePictureOfEachKindIntoTheFolderAndItsMark) {
  temporaryDirectory out;
  std::size_t reported = 0;
  const auto written =
      exportAssets(demoDataDirectory(), out.path() / "pictures", {},
                   [&](std::size_t count, const std::string&) { reported = count; });

  const std::set<std::string> names(written.begin(), written.end());
  EXPECT_EQ(names.size(), written.size()) << "a name written twice";
  std::set<std::string> expected = expectedNames();
  expected.merge(pageAndPalettes());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(reported, written.size());
  auto present = filesIn(out.path() / "pictures");
  EXPECT_EQ(present.erase(".sablewind-export"), 1u);
  EXPECT_EQ(present, names);

  // A link under one of the exporter's names is replaced, not written through.
  const auto outside = out.write("outside.txt", std::vector<uint8_t>{'o'});
  std::filesystem::remove(out.path() / "pictures" / "panel.png");
  std::filesystem::create_symlink(outside, out.path() / "pictures" / "panel.png");
  exportAssets(demoDataDirectory(), out.path() / "pictures",
               {.only = exportPart::screens, .replace = true});
  EXPECT_EQ(filesIn(out.path()), (std::set<std::string>{"outside.txt", "pictures"}));
  EXPECT_EQ(out.read("outside.txt"), std::vector<uint8_t>{'o'});
  EXPECT_FALSE(std::filesystem::is_symlink(out.path() / "pictures" / "panel.png"));

  // A sheet holds the frames its set's index lists, side by side at the size the engine shows.
  const std::pair<const char*, std::array<animationGroupData, 4>> actors[] = {
      {"player", demo::heroAnimations()}, {"enemy", demo::goblinAnimations()}};
  for (const auto& [actorName, groups] : actors) {
    for (std::size_t group = 0; group < groups.size(); ++group) {
      for (std::size_t set = 0; set < kAnimationSets; ++set) {
        const std::string name = std::string(actorName) + "-group-" + std::to_string(group) +
                                 "-set-" + std::to_string(set) + ".png";
        const rgbPicture sheet = readPng(out.path() / "pictures" / name);
        EXPECT_EQ(sheet.width, 64 * static_cast<int>(groups[group].setFrameNumbers[set].size()))
            << name;
        EXPECT_EQ(sheet.height, 88) << name;
      }
    }
  }
}

// What the export hands over, by name: each picture as its PNG file, each text page as its text.
std::map<std::string, std::vector<uint8_t>> rendered(const exportOptions& options) {
  std::map<std::string, std::vector<uint8_t>> files;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    EXPECT_TRUE(files.emplace(name, encodePng(picture)).second) << name << " handed over twice";
  };
  sink.text = [&](const std::string& name, const std::string& text) {
    EXPECT_TRUE(files.emplace(name, std::vector<uint8_t>(text.begin(), text.end())).second)
        << name << " handed over twice";
  };
  renderAssets(demoDataDirectory(), options, sink);
  return files;
}

// Part by part, in either form, the export hands over each file of the whole export once and
// the same: a part built without the others before it draws nothing differently.
TEST(assetExport, itsPartsTogetherAreTheWholeExport) {
  for (const bool native : {false, true}) {
    const auto whole = rendered({.native = native});
    std::map<std::string, std::vector<uint8_t>> joined;
    for (std::size_t part = 0; part < kExportParts; ++part) {
      const auto files = rendered({.native = native, .only = static_cast<exportPart>(part)});
      EXPECT_FALSE(files.empty()) << "part " << part;
      for (const auto& [name, bytes] : files)
        EXPECT_TRUE(joined.emplace(name, bytes).second) << name << " in two parts";
    }
    EXPECT_EQ(joined, whole) << (native ? "stored sizes" : "as shown");
  }
}

// A room limit leaves out exactly the files of the rooms past it.
TEST(assetExport, aRoomLimitLeavesOutTheFilesOfTheLaterRoomsOnly) {
  const exportOptions level1{.only = exportPart::level1};
  const auto whole = rendered(level1);
  auto expected = whole;
  std::erase_if(expected, [](const auto& file) {
    for (uint16_t room = 3; room <= headlessGame::kRoomLimit; ++room) {
      const std::string prefix = assetNames::roomPrefix(1, room);
      if (file.first.starts_with(prefix + ".") || file.first.starts_with(prefix + "-")) return true;
    }
    return false;
  });
  ASSERT_LT(expected.size(), whole.size()) << "the demo's level 1 has more than two rooms";
  EXPECT_EQ(rendered({.only = exportPart::level1, .roomLimit = 2}), expected);
}

std::unique_ptr<graphicImage> surfaceOf(const rgbPicture& picture) {
  auto surface = std::make_unique<graphicImage>(static_cast<uint16_t>(picture.width),
                                                static_cast<uint16_t>(picture.height));
  auto pixels = surface->pixels();
  for (std::size_t pixel = 0; pixel < pixels.size(); ++pixel)
    pixels[pixel] = uint32_t{picture.rgb[3 * pixel]} << 16 |
                    uint32_t{picture.rgb[3 * pixel + 1]} << 8 | picture.rgb[3 * pixel + 2];
  return surface;
}

// A stored-size picture magnified by the engine's own magnifier is the picture as the engine
// shows it, for every single picture (sheets and composed screens are not magnified whole).
TEST(assetExport, storedSizesMagnifyToThePicturesAsShown) {
  temporaryDirectory out;
  exportAssets(demoDataDirectory(), out.path() / "shown", {});
  const auto written = exportAssets(demoDataDirectory(), out.path() / "stored", {true});
  const std::string pictures[] = {"logo-tessary.png",
                                  "panel.png",
                                  "level-3-strip.png",
                                  "level-2-room-2-background.png",
                                  "level-2-room-2-overlay-1.png",
                                  "level-2-room-2-item.png",
                                  "level-6-room-8-overlay-3.png"};
  for (const auto& name : pictures) {
    SCOPED_TRACE(name);
    ASSERT_NE(std::find(written.begin(), written.end(), name), written.end());
    auto stored = surfaceOf(readPng(out.path() / "stored" / name));
    stored->doubleSize();
    const rgbPicture shown = readPng(out.path() / "shown" / name);
    const rgbPicture magnified = pictureOfSurface(*stored);
    EXPECT_EQ(magnified.width, shown.width);
    EXPECT_EQ(magnified.height, shown.height);
    EXPECT_TRUE(magnified.rgb == shown.rgb);
  }
  // Sheets hold their frames side by side at the stored size: 32 x 44 each.
  const rgbPicture sheet = readPng(out.path() / "stored" / "player-group-0-set-0.png");
  EXPECT_EQ(sheet.height, 44);
  EXPECT_EQ(sheet.width % 32, 0);
  EXPECT_EQ(readPng(out.path() / "stored" / "glyphs.png").width, 64);
  EXPECT_EQ(readPng(out.path() / "stored" / "level-1-room-1.png").width, 640);
}

// What a blit leaves out is transparent: the fill value in every stored picture, in sprites
// also light grey; the composed rooms are what the window shows and stay opaque, and so does
// everything with opaque set.
TEST(assetExport, keyColoursAreWrittenTransparentUnlessTheOpaqueFormIsAsked) {
  temporaryDirectory out;
  exportAssets(demoDataDirectory(), out.path() / "keyed", {.native = true});
  exportAssets(demoDataDirectory(), out.path() / "opaque", {.native = true, .opaque = true});
  struct keyCase {
    const char* name;
    std::vector<uint32_t> keys;
  };
  const keyCase cases[] = {
      {"level-1-room-2-overlay-1.png", {kFillColour, kLightGrey}},
      {"level-1-room-2-item.png", {kFillColour, kLightGrey}},
      {"enemy-group-1-set-2.png", {kFillColour, kLightGrey}},
      {"text-screen-6.png", {kFillColour}},
      {"level-2-title.png", {kFillColour}},
      {"level-1-room-1-background.png", {kFillColour}},
      {"glyphs.png", {kFillColour}},
      {"level-1-room-1.png", {}},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    const rgbPicture keyed = readPng(out.path() / "keyed" / name);
    const rgbPicture opaque = readPng(out.path() / "opaque" / name);
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(keyed.rgb, opaque.rgb);
    bool anyTransparent = false;
    for (std::size_t pixel = 0; pixel < opaque.rgb.size() / 3; ++pixel) {
      const bool key = std::find(keys.begin(), keys.end(), opaque.rawAt(pixel)) != keys.end();
      EXPECT_EQ(keyed.alphaAt(pixel), key ? 0 : 255) << pixel;
      anyTransparent = anyTransparent || key;
    }
    EXPECT_EQ(keyed.hasAlpha(), anyTransparent);
  }
}

TEST(assetExport, eachTextPageIsAlsoWrittenAsTextThatReadsBackAsItsLines) {
  temporaryDirectory out;
  exportAssets(demoDataDirectory(), out.path(), {.native = true});
  headlessGame game(demoDataDirectory());
  for (std::size_t index = 0; index < 8; ++index) {
    const auto bytes = out.read("text-screen-" + std::to_string(index) + ".txt");
    EXPECT_EQ(parseTextPage(std::string(bytes.begin(), bytes.end())),
              game.store().textScreens[index]->lines)
        << index;
  }
}

}  // namespace
}  // namespace Sablewind
