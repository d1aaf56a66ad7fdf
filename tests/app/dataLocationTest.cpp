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
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(home.path());
    setenv("XDG_DATA_HOME", (home.path() / "share").c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    unsetenv("XDG_DATA_HOME");
  }
  temporaryDirectory home;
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

  home.write("share/sablewind/data/GAME", byte);
  EXPECT_EQ(findDataDirectory(std::nullopt).directory, userFolder);
  home.write("data/Game", byte);
  EXPECT_EQ(findDataDirectory(std::nullopt).directory, "data");
}

TEST(displayScale, largestWholeFactorThatFitsTheDesktop) {
  const struct {
    int width, height, scale;
  } cases[] = {{1920, 1080, 2}, {2560, 1600, 4}, {3840, 2160, 5},
               {800, 600, 1},   {320, 200, 1},   {10000, 10000, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(display::fittingScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace Sablewind
