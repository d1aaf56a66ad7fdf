#include <gtest/gtest.h>

#include "authoring/packer.h"
#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::programResult;
using testing::runProgram;
using testing::temporaryDirectory;

// A data directory whose game image is all zeros: every table is empty and every optional
// file is missing, so the engine runs on blank pictures.
class engineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    byteBuffer image(52000, 0);
    const packLayer lz[] = {packLayer::lz};
    folder.write("data/Game", writePackedFile(image, lz));
  }

  programResult run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), SABLEWIND_ENGINE);
    return runProgram(arguments,
                      {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.path().string()},
                      folder.path().string());
  }

  temporaryDirectory folder;
};

TEST_F(engineProgram, helpAndVersionExitZero) {
  auto help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: sablewind"), std::string::npos);
  auto version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("sablewind ", 0), 0u);
}

TEST_F(engineProgram, badArgumentsPrintOneLineAndTheUsageAndExitTwo) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--frames", "ten"}, {"--release", "5:nokey"}, {"--scale", "9"}}) {
    auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments[0];
    EXPECT_EQ(result.err.rfind("sablewind: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\nusage: sablewind"), std::string::npos) << result.err;
  }
}

TEST_F(engineProgram, missingGameImageNamesTheFolderAndExitsOne) {
  auto result = run({"--headless", "--data", "nowhere", "--frames", "1"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("nowhere/Game"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

TEST_F(engineProgram, headlessRunDumpsTheBackBuffer) {
  auto result = run({"--headless", "--frames", "3", "--dump", "out.png"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto picture = readPng(folder.path() / "out.png");
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
}

TEST_F(engineProgram, aCloseRequestEndsTheRun) {
  auto result = run({"--headless", "--close", "2", "--dump", "closed.png"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "closed.png"));
}

TEST_F(engineProgram, aWindowThatCannotOpenIsReportedWithoutACrash) {
  auto result = runProgram({SABLEWIND_ENGINE, "--frames", "1"},
                           {"SDL_VIDEODRIVER=nosuchdriver", "DISPLAY="}, folder.path().string());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace Sablewind

namespace Sablewind {
namespace {

// Runs the engine on the demo data set in a folder of its own.
programResult runOnDemo(const temporaryDirectory& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(),
                   {SABLEWIND_ENGINE, "--headless", "--data", SABLEWIND_DEMO_DATA});
  return runProgram(arguments, {"XDG_CONFIG_HOME=" + folder.path().string()},
                    folder.path().string());
}

rgbPicture onlyPngIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") found.push_back(entry.path());
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? rgbPicture{} : readPng(found.front());
}

TEST(engineOnDemoData, f12WritesTheBackBufferThatDumpShowsAfterThePassBefore) {
  temporaryDirectory folder;
  std::filesystem::create_directory(folder.path() / "shots");
  // Pass 700 shows the level's title; F12 is taken in the input step of pass 701.
  auto shot =
      runOnDemo(folder, {"--frames", "701", "--release", "701:f12", "--screenshots", "shots"});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  EXPECT_NE(shot.out.find("shots/sablewind-"), std::string::npos) << shot.out;
  auto dump = runOnDemo(folder, {"--frames", "700", "--dump", "dump.png"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  auto screenshot = onlyPngIn(folder.path() / "shots");
  auto dumped = readPng(folder.path() / "dump.png");
  EXPECT_EQ(screenshot.width, 640);
  EXPECT_TRUE(screenshot.rgb == dumped.rgb) << "the screenshot differs from the dump";
}

TEST(engineOnDemoData, aChosenFireKeyEndsTheTitleAndRightCtrlNoLongerDoes) {
  temporaryDirectory folder;
  auto frame = [&](const std::vector<std::string>& extra, const std::string& name) {
    std::vector<std::string> arguments = {"--frames", "601", "--dump", name};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto result = runOnDemo(folder, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return readPng(folder.path() / name).rgb;
  };
  auto title = frame({}, "title.png");
  auto spaceFired = frame({"--fire", "space", "--release", "600:space"}, "space.png");
  auto ctrlFired = frame({"--release", "600:fire"}, "ctrl.png");
  auto ctrlIgnored = frame({"--fire", "space", "--release", "600:rctrl"}, "ignored.png");
  // "fire" in --release is the chosen key, whichever option comes first.
  auto chosenFired = frame({"--release", "600:fire", "--fire", "SPACE"}, "chosen.png");
  EXPECT_TRUE(spaceFired == ctrlFired) << "space as fire key shows the first room";
  EXPECT_FALSE(spaceFired == title);
  EXPECT_TRUE(ctrlIgnored == title) << "right Ctrl is an ordinary key once another is chosen";
  EXPECT_TRUE(chosenFired == spaceFired) << "--release P:fire releases the chosen fire key";
}

}  // namespace
}  // namespace Sablewind
