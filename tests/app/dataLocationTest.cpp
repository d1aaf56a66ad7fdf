/*
 * Checks where the game data is looked for and how a failure is explained. findDataDirectory
 * returns the folder found, or none, with the list of those tried; describeMissingData and
 * describeDemoFallback turn that result into messages. A given folder is tried alone; otherwise
 * the order is data in the current folder, the user's data folder and last the demo folders. The
 * fixture moves the process into a temporary directory so that relative names resolve there. A
 * separate test covers the display scale.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/dataLocation.h"
#include "engine/display.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::temporaryDirectory;

// Runs with the current folder and XDG_DATA_HOME pointing into a temporary directory.
class dataLocationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current folder belongs to the whole process, so it is kept here for TearDown to put
    // back.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(home.path());
    setenv("XDG_DATA_HOME", (home.path() / "share").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    unsetenv("XDG_DATA_HOME");
  }
  temporaryDirectory home;
  // One byte is enough for a game file here: the search goes by name and does not judge the
  // contents.
  const uint8_t byte[1] = {0};

 private:
  std::filesystem::path previous_;
};

TEST_F(dataLocationFixture, givenFolderIsTheOnlyOneTried) {
  auto location = findDataDirectory(std::string("elsewhere"));
  EXPECT_FALSE(location.directory);
  EXPECT_EQ(location.tried, std::vector<std::string>{"elsewhere"});
  EXPECT_NE(describeMissingData(location).find("elsewhere/Game"), std::string::npos);
  EXPECT_NE(describeMissingData(location).find("--data"), std::string::npos);
}

TEST_F(dataLocationFixture, defaultsToDataThenTheUsersDataFolder) {
  auto userFolder = (home.path() / "share" / "sablewind" / "data").string();
  auto nowhere = findDataDirectory(std::nullopt);
  EXPECT_EQ(nowhere.tried, (std::vector<std::string>{"data", userFolder}));
  EXPECT_FALSE(nowhere.directory);

  // GAME in capitals is found as well. The user's folder is chosen only while data holds no game:
  // once data/Game exists below, data wins.
  home.write("share/sablewind/data/GAME", byte);
  EXPECT_EQ(findDataDirectory(std::nullopt).directory, userFolder);
  home.write("data/Game", byte);
  EXPECT_EQ(findDataDirectory(std::nullopt).directory, "data");
}

TEST_F(dataLocationFixture, aFolderThatCannotBeTheDataSaysWhy) {
  home.write("aFile", byte);
  std::filesystem::create_directory(home.path() / "empty");
  home.write("other/readme.txt", byte);
  home.write("disks/DISK1/Game", byte);
  home.write("good/game", byte);
  // The field says holds the reason put in brackets after the path looked for. For the last case
  // the search must look one level down to name DISK1, yet the folder is still refused.
  const struct {
    const char* folder;
    const char* says;
  } cases[] = {
      {"nowhere", "the folder does not exist"},
      {"aFile", "it is a file, not a folder"},
      {"empty", "the folder is empty"},
      {"other", "the folder holds no file named Game"},
      {"disks",
       "the folder holds Game only in DISK1; the game image and the logo pictures must "
       "be in the folder itself"},
  };
  for (const auto& c : cases) {
    auto location = findDataDirectory(std::string(c.folder));
    EXPECT_FALSE(location.directory) << c.folder;
    auto message = describeMissingData(location);
    EXPECT_NE(message.find(std::string(c.folder) + "/Game (" + c.says + ")"), std::string::npos)
        << message;
  }
  EXPECT_EQ(findDataDirectory(std::string("good")).directory, "good");
}

TEST_F(dataLocationFixture, theDemoDataSetIsTriedLastAndOnlyWhenNoFolderWasGiven) {
  home.write("install/share/sablewind/demo-data/Game", byte);
  // The .. is resolved against the program's folder, so install/bin with ../share gives
  // install/share; a demo-data folder beside the program comes second.
  const auto demos =
      demoDataFolders(home.path() / "install" / "bin", "../share/sablewind/demo-data");
  ASSERT_EQ(demos.size(), 2u);
  EXPECT_EQ(demos[0], home.path() / "install" / "share" / "sablewind" / "demo-data");
  EXPECT_EQ(demos[1], home.path() / "install" / "bin" / "demo-data") << "the build folder's";

  auto fallback = findDataDirectory(std::nullopt, demos);
  EXPECT_TRUE(fallback.demo);
  EXPECT_EQ(fallback.directory, demos[0].string());
  EXPECT_NE(describeDemoFallback(fallback).find("no game image in data/Game or "),
            std::string::npos);
  EXPECT_NE(
      describeDemoFallback(fallback).find("showing the demo data set in " + demos[0].string()),
      std::string::npos);
  // A named folder shuts out the demo set, so a mistyped name is reported instead of hidden.
  EXPECT_FALSE(findDataDirectory(std::string("mine"), demos).directory);

  home.write("share/sablewind/data/Game", byte);
  auto own = findDataDirectory(std::nullopt, demos);
  EXPECT_FALSE(own.demo) << "the user's own data wins";

  // Both the demo set and the user's data must go, or the search would still find one of them.
  std::filesystem::remove_all(home.path() / "install");
  std::filesystem::remove_all(home.path() / "share");
  auto none = findDataDirectory(std::nullopt, demos);
  EXPECT_FALSE(none.directory);
  EXPECT_NE(describeMissingData(none).find("no demo data set in " + demos[0].string()),
            std::string::npos);
}

TEST(displayScale, largestWholeFactorThatFitsTheDesktop) {
  // The numbers agree with a picture of 640 x 400 at scale 1: 1080 rows hold 400 twice, and 2560 x
  // 1600 holds it exactly four times. The result stays within 1 and 8, so 320 x 200 still gives 1
  // and 10000 x 10000 stops at 8.
  const struct {
    int width, height, scale;
  } cases[] = {{1920, 1080, 2}, {2560, 1600, 4}, {3840, 2160, 5},
               {800, 600, 1},   {320, 200, 1},   {10000, 10000, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(display::fittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace Sablewind
