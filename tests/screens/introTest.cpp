#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/gameData.h"
#include "engine/engine.h"
#include "graphics/graphicTextScreen.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "screens/screenDataSet.h"

namespace Sablewind {
namespace {

using testing::fadedColour;
using testing::rawColour;
using testing::screenDataSet;

enum class kind { fadeIn, hold, fadeOut, hudFadeIn, idle };
struct phase {
  kind what;
  int passes;
};

struct sequenceCase {
  const char* fileName;
  std::function<std::unique_ptr<logoSequence>(engine*)> build;
  uint16_t* fadeLevel;
  paletteColour logoColour;
  std::vector<phase> phases;
  int totalPasses;  // the finishing pass included
};

const std::vector<sequenceCase>& sequences() {
  static const std::vector<sequenceCase> cases = {
      {"Tessary",
       [](engine* owner) { return std::make_unique<introTessary>(owner); },
       &introTessary::fadeLevel,
       screenDataSet::kTessaryColour,
       {{kind::fadeIn, 8}, {kind::hold, 100}, {kind::fadeOut, 8}, {kind::hold, 100}},
       217},
      {"Corvane",
       [](engine* owner) { return std::make_unique<intro>(owner); },
       &intro::fadeLevel,
       screenDataSet::kCorvaneColour,
       {{kind::fadeIn, 8},
        {kind::hold, 100},
        {kind::fadeOut, 8},
        {kind::hold, 100},
        {kind::hudFadeIn, 8},
        {kind::hold, 100},
        {kind::idle, 1}},
       326},
  };
  return cases;
}

std::vector<uint32_t> copyOf(const graphicSurface& surface) {
  const auto pixels = surface.pixels();
  return {pixels.begin(), pixels.end()};
}

class introTest : public ::testing::Test {
 protected:
  void SetUp() override {
    introTessary::resetFadeLevel();
    intro::resetFadeLevel();
  }
  uint32_t screenAt(int row, int column) const { return machine->screen->pixelAt(column, row); }

  screenDataSet data;
  std::unique_ptr<engine> machine = data.startEngine();
};

constexpr paletteColour kGrey{7, 7, 7};
// Screen spots: the logo's and the panel's colour part; their black bands (rows 0-19 once
// magnified), over which the text page lies in rows 0-15, black in columns 16c to 16c + 7 and
// grey in columns 16c + 8 to 16c + 15; rows 16-19 of the page are not drawn.
constexpr int kPictureRow = 300;
constexpr int kBandRow = 5;
constexpr int kTextBlackColumn = 100;
constexpr int kTextGreyColumn = 108;
constexpr int kBelowTextRow = 17;

TEST_F(introTest, sequencesRunPassByPass) {
  for (const auto& sequence : sequences()) {
    SCOPED_TRACE(sequence.fileName);
    auto logo = sequence.build(machine.get());
    int bandChannel = 7;
    uint16_t level = 0x888;
    uint32_t state = 0;
    int pass = 0;
    for (const phase& step : sequence.phases) {
      for (int i = 0; i < step.passes; ++i) {
        SCOPED_TRACE(++pass);
        if (i == 0 && (step.what == kind::fadeIn || step.what == kind::fadeOut)) {
          // Grey under the logo's black band: the band is not copied, so the grey only
          // darkens further with every pass of the fade.
          machine->screen->fill(rawColour(kGrey));
          bandChannel = 7;
        }
        // Grey before every HUD pass shows what that pass repaints: the whole text page but
        // its undrawn part, then the panel but its black band.
        if (step.what == kind::hudFadeIn) machine->screen->fill(rawColour(kGrey));
        const auto before = copyOf(*machine->screen);
        ASSERT_TRUE(logo->tick());
        if (step.what == kind::fadeIn || step.what == kind::hudFadeIn) level -= 0x111;
        if (step.what == kind::fadeOut) level += 0x111;
        ASSERT_EQ(*sequence.fadeLevel, level);
        const int steps = level / 0x111;
        bandChannel = std::max(bandChannel - steps, 0);
        switch (step.what) {
          case kind::fadeIn:
          case kind::fadeOut:
            EXPECT_EQ(screenAt(kPictureRow, 320), fadedColour(sequence.logoColour, steps));
            EXPECT_EQ(
                screenAt(kBandRow, 320),
                rawColour({uint8_t(bandChannel), uint8_t(bandChannel), uint8_t(bandChannel)}));
            break;
          case kind::hudFadeIn:
            EXPECT_EQ(screenAt(kPictureRow, 320), fadedColour(screenDataSet::kPanelColour, steps));
            EXPECT_EQ(screenAt(kBandRow, kTextGreyColumn),
                      fadedColour(screenDataSet::kTextColour, steps));
            EXPECT_EQ(screenAt(kBandRow, kTextBlackColumn), kBlack);
            EXPECT_EQ(screenAt(kBelowTextRow, 320), fadedColour(kGrey, steps));
            break;
          case kind::hold:
          case kind::idle:
            EXPECT_EQ(copyOf(*machine->screen), before);
            break;
        }
        if (i + 1 == step.passes) ++state;
        ASSERT_EQ(logo->state, state);
      }
    }
    const auto last = copyOf(*machine->screen);
    EXPECT_FALSE(logo->tick());
    EXPECT_EQ(++pass, sequence.totalPasses);
    EXPECT_EQ(copyOf(*machine->screen), last) << "the finishing pass draws nothing";
  }
}

TEST_F(introTest, eachClassKeepsItsOwnFadeLevel) {
  introTessary first(machine.get());
  for (int pass = 0; pass < 8; ++pass) first.tick();
  EXPECT_EQ(introTessary::fadeLevel, 0);
  intro second(machine.get());
  EXPECT_EQ(intro::fadeLevel, 0x888);
  second.tick();
  EXPECT_EQ(intro::fadeLevel, 0x777);
  EXPECT_EQ(introTessary::fadeLevel, 0);
}

TEST_F(introTest, missingTextScreenLetsTheHudFadeInAlone) {
  intro logo(machine.get());
  for (int pass = 0; pass < 216; ++pass) logo.tick();
  ASSERT_EQ(logo.state, 4u);
  machine->store->textScreens.resize(6);
  for (int pass = 0; pass < 8; ++pass) logo.tick();
  EXPECT_EQ(logo.state, 5u);
  EXPECT_EQ(screenAt(kPictureRow, 320), rawColour(screenDataSet::kPanelColour));
  // Under the panel's black band no text page is drawn: what was there has faded to black.
  EXPECT_EQ(screenAt(kBandRow, kTextGreyColumn), kBlack);
}

int passesToTheEnd(logoSequence& logo) {
  int passes = 1;
  while (logo.tick() && passes < 1000) ++passes;
  return passes;
}

// A logo file that is missing or bad leaves the logo blank with one warning naming it; the
// sequence keeps its timing.
TEST_F(introTest, unusableLogoFileGivesABlankPictureOneWarningAndTheSameTiming) {
  const std::vector<uint8_t> notPacked = {0, 1, 2, 3, 4, 5, 6, 7};
  for (const auto& sequence : sequences()) {
    for (bool missing : {true, false}) {
      SCOPED_TRACE(std::string(sequence.fileName) + (missing ? " missing" : " not packed"));
      if (missing) {
        data.removeFile(sequence.fileName);
      } else {
        data.writeFile(sequence.fileName, notPacked);
      }
      *sequence.fadeLevel = 0x888;
      ::testing::internal::CaptureStderr();
      auto logo = sequence.build(machine.get());
      const std::string warnings = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(warnings.rfind(std::string("sablewind: warning: ") + sequence.fileName + ": ", 0),
                0u)
          << warnings;
      EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
      EXPECT_EQ(logo->width, 640);
      EXPECT_EQ(logo->height, 400);
      const auto pixels = logo->pixels();
      EXPECT_TRUE(
          std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kFillColour; }));
      EXPECT_EQ(passesToTheEnd(*logo), sequence.totalPasses);
    }
  }
}

}  // namespace
}  // namespace Sablewind
