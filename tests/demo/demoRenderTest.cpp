#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/demo/demoDataSet.h"
#include "graphics/pngFile.h"
#include "support/engineOutput.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

// FNV-1a (64 bits) of the RGB bytes of a picture.
uint64_t pixelHash(const rgbPicture& picture) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint8_t byte : picture.rgb) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex(uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

struct renderCase {
  const char* what;
  int level;
  uint32_t passes;
  std::vector<uint32_t> fireReleases;  // passes on which the fire key is released
  uint64_t expectedHash;
};

void PrintTo(const renderCase& render, std::ostream* out) {
  *out << render.what;
}

// The whole program on the demo data, headless: the back buffer after a number of passes. Each
// picture was looked at once and is pinned by the hash of its pixels; a change to the demo's
// art or to the engine's drawing shows up here, and the new pictures must be looked at again.
const renderCase kRenders[] = {
    {"first logo, holding at full colour", 1, 12, {}, 0x4727069c098620e5},
    {"second logo, holding at full colour", 1, 250, {}, 0xcd68554448ee2fa5},
    {"panel over the story page", 1, 460, {}, 0x2ecea3507e9ce145},
    {"title of level 1", 1, 560, {}, 0x3a8a8d1a48d1a2e5},
    {"title of level 4 with its strip", 4, 560, {}, 0x30ef58bcf3d4a405},
    {"level 1, room 2: gate, banners, key and goblin", 1, 660, {600, 610}, 0x183f7e4f04f59945},
    {"level 4, room 2: ice cave, hero facing left", 4, 660, {600, 610}, 0xaed2023fe849f8a5},
    {"level 6, room 8: the tower's top",
     6,
     700,
     {600, 610, 620, 630, 640, 650, 660, 670},
     0x337e982d4240bb45},
};

class demoRenderTest : public ::testing::TestWithParam<renderCase> {
 protected:
  static void SetUpTestSuite() {
    data_ = std::make_unique<testing::temporaryDirectory>();
    demo::writeDemoDataSet(data_->path());
  }
  static void TearDownTestSuite() { data_.reset(); }
  static std::unique_ptr<testing::temporaryDirectory> data_;
};

std::unique_ptr<testing::temporaryDirectory> demoRenderTest::data_;

TEST_P(demoRenderTest, showsThePinnedPicture) {
  const renderCase& render = GetParam();
  testing::temporaryDirectory output;
  const auto dump = output.path() / "pass.png";
  std::vector<std::string> command{SABLEWIND_ENGINE, "--headless",
                                   "--data",         data_->path().string(),
                                   "--frames",       std::to_string(render.passes),
                                   "--dump",         dump.string()};
  for (const uint32_t pass : render.fireReleases) {
    command.push_back("--release");
    command.push_back(std::to_string(pass) + ":fire");
  }
  command.push_back(std::to_string(render.level));
  const auto result = testing::runProgram(
      command, {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + output.path().string()},
      output.path().string());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(testing::withoutStartLines(result.err), "") << "no warnings";
  const rgbPicture picture = readPng(dump);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(hex(pixelHash(picture)), hex(render.expectedHash));
}

INSTANTIATE_TEST_SUITE_P(demoData, demoRenderTest, ::testing::ValuesIn(kRenders));

}  // namespace
}  // namespace Sablewind
