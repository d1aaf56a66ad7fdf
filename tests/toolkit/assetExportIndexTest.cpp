#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetExportIndex.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::programResult;
using testing::runProgram;
using testing::temporaryDirectory;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The page shows every picture export wrote once and links every palette file; it needs no
// script, and its sections come by level and kind.
TEST(assetExportIndex, showsEveryPictureOnceAndLinksItsPalette) {
  temporaryDirectory folder;
  const auto written = exportAssets(demoDataDirectory(), folder.path(), {.native = true});
  const std::vector<uint8_t> bytes = folder.read("index.html");
  const std::string page(bytes.begin(), bytes.end());
  std::size_t pictures = 0;
  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    if (name.ends_with(".png")) {
      ++pictures;
      EXPECT_EQ(occurrences(page, "<img src=\"" + name + "\""), 1u);
      const rgbPicture picture = readPng(folder.path() / name);
      EXPECT_NE(page.find("<code>" + name + "</code><br>"), std::string::npos);
      EXPECT_NE(page.find(std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                          " pixels"),
                std::string::npos);
    }
    if (name.ends_with(".gpl")) {
      EXPECT_NE(page.find("<a href=\"" + name + "\">"), std::string::npos);
    }
  }
  EXPECT_EQ(occurrences(page, "<img "), pictures);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  std::size_t last = 0;
  for (const std::string section :
       {"Screens", "Player frames", "Enemy frames", "Level 1", "Level 2", "Level 6"}) {
    const std::size_t at = page.find("\">" + section + "</h2>");
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, last) << section;
    last = at;
  }
  // A background's caption names its palette, the level's.
  const std::size_t background = page.find("<code>level-2-room-1-background.png</code>");
  ASSERT_NE(background, std::string::npos);
  EXPECT_EQ(page.find("level-2-palette.gpl", background),
            page.find("palette <a href=", background) + 17);
}

TEST(assetExportIndex, everyNameIsWrittenAsHtmlText) {
  assetExportIndex index;
  index.add({"a<b>&\"c'.png", 4, 2, nullptr});
  const std::string page = index.page(true);
  EXPECT_NE(page.find("<img src=\"a&lt;b&gt;&amp;&quot;c&#39;.png\""), std::string::npos) << page;
  EXPECT_EQ(page.find("a<b>"), std::string::npos);
  EXPECT_EQ(page.find("&\"c"), std::string::npos);
}

// Seen in a browser, the page shows the pictures themselves: the first logo, at twice its size,
// covers four times as many screen pixels of its commonest colour as it has pixels.
TEST(assetExportIndex, aBrowserShowsThePictures) {
  temporaryDirectory folder;
  exportAssets(demoDataDirectory(), folder.path() / "pictures", {.native = true});
  const fs::path shot = folder.path() / "page.png";
  const programResult run =
      runProgram({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                  "--window-size=1000,1000", "--screenshot=" + shot.string(),
                  "file://" + (folder.path() / "pictures" / "index.html").string()});
  if (run.exitCode == -1 || (run.exitCode != 0 && !fs::exists(shot)))
    GTEST_SKIP() << "no headless Chromium here: " << run.err;
  const rgbPicture screen = readPng(shot);
  const rgbPicture logo = readPng(folder.path() / "pictures" / "logo-tessary.png");
  // The logo's commonest colour other than its black background.
  std::map<uint32_t, std::size_t> counts;
  for (std::size_t pixel = 0; pixel < logo.rgb.size() / 3; ++pixel) ++counts[logo.rawAt(pixel)];
  counts.erase(0);
  const auto [colour, count] =
      *std::max_element(counts.begin(), counts.end(),
                        [](const auto& a, const auto& b) { return a.second < b.second; });
  const std::size_t shown = static_cast<std::size_t>(
      std::count_if(screen.rgb.begin(), screen.rgb.end(),
                    [&, first = screen.rgb.data(), colour = colour](const uint8_t& byte) {
                      const std::size_t at = static_cast<std::size_t>(&byte - first);
                      return at % 3 == 0 && screen.rawAt(at / 3) == colour;
                    }));
  // The palettes' swatches (10 x 10 pixels each) in view may show the colour too.
  EXPECT_GE(shown, 4 * count);
  EXPECT_LE(shown, 4 * count + 4 * 100);
}

}  // namespace
}  // namespace Sablewind
