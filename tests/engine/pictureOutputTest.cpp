#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/pictureOutput.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::namesIn;
using testing::temporaryDirectory;

// Screenshots taken at once under one name each keep a file of their own: the name was looked
// at first and written later, so two takers could pick the same name and one picture was lost.
TEST(pictureOutput, screenshotsTakenAtOnceEachKeepAFileOfTheirOwn) {
  temporaryDirectory folder;
  constexpr int kTakers = 8;
  constexpr int kShotsEach = 12;
  std::vector<std::vector<std::string>> taken(kTakers);
  std::vector<std::thread> takers;
  for (int taker = 0; taker < kTakers; ++taker)
    takers.emplace_back([&, taker] {
      graphicImage frame(64, 40);
      for (int shot = 0; shot < kShotsEach; ++shot)
        taken[taker].push_back(saveScreenshot(frame, folder.path(), "shot"));
    });
  for (auto& taker : takers) taker.join();
  std::set<std::string> names;
  for (const auto& list : taken) names.insert(list.begin(), list.end());
  EXPECT_EQ(names.size(), std::size_t{kTakers * kShotsEach}) << "two takers were given one name";
  const auto files = namesIn(folder.path());
  ASSERT_EQ(files.size(), std::size_t{kTakers * kShotsEach}) << "a temporary file is left";
  EXPECT_EQ(files.front(), "shot-10.png");
  for (const auto& file : files) EXPECT_EQ(readPng(folder.path() / file).width, 64) << file;
}

// A name that is taken stays as it is, whatever is there: a file, or a link (that may point
// at nothing, where writing through it would make a file elsewhere).
TEST(pictureOutput, aScreenshotNeverReplacesOrWritesThroughWhatIsThere) {
  temporaryDirectory folder;
  const std::vector<uint8_t> mine{'m', 'i', 'n', 'e'};
  folder.write("shots/shot.png", mine);
  std::filesystem::create_symlink("../victim.png", folder.path() / "shots" / "shot-2.png");
  graphicImage frame(16, 8);
  const auto path = saveScreenshot(frame, folder.path() / "shots", "shot");
  EXPECT_EQ(path, (folder.path() / "shots" / "shot-3.png").string());
  EXPECT_EQ(folder.read("shots/shot.png"), mine);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "victim.png"));
  EXPECT_EQ(namesIn(folder.path() / "shots"),
            (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png"}));
}

TEST(pictureOutput, aScreenshotFolderThatCannotBeWrittenIsNamedWithTheReason) {
  temporaryDirectory folder;
  graphicImage frame(16, 8);
  try {
    saveScreenshot(frame, folder.path() / "missing", "shot");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write into '" +
                                             (folder.path() / "missing").string() +
                                             "' (No such file or directory)");
  }
}

}  // namespace
}  // namespace Sablewind
