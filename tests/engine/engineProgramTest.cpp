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
