/*
 * Runs the built program headless for a given number of passes, has it write the back buffer to a
 * PNG, and compares one pixel of that picture with the colour the generated data should give. Each
 * case is a run of its own from the first pass; the cases share only the data folder and the
 * output folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "screens/screenDataSet.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::fadedColour;
using testing::rawColour;
using testing::screenDataSet;

// Rows and columns count from 0 and are not checked against the picture's size; the result is
// 0xRRGGBB, the form rawColour gives.
uint32_t pixelOf(const rgbPicture& picture, int row, int column) {
  const auto at = static_cast<std::size_t>(3 * (row * picture.width + column));
  return uint32_t{picture.rgb[at]} << 16 | uint32_t{picture.rgb[at + 1]} << 8 | picture.rgb[at + 2];
}

// The program itself, headless, through both logo sequences: the back buffer after a number of
// passes.
TEST(introProgramTest, headlessRunShowsBothSequencesInTurn) {
  struct frameCase {
    uint32_t passes;
    const char* what;
    int row;
    int column;
    uint32_t expected;
  };
  // The first sequence takes 8 + 100 + 8 + 100 passes and one to finish, 217 in all. Pass 218 is
  // therefore the second sequence's first, with 7 of 8 fade steps left.
  const frameCase cases[] = {
      {8, "first logo in full colour", 300, 320, rawColour(screenDataSet::kTessaryColour)},
      {116, "first logo faded out", 300, 320, kBlack},
      {217, "first sequence finished", 300, 320, kBlack},
      {218, "second logo one step above black", 300, 320,
       fadedColour(screenDataSet::kCorvaneColour, 7)},
      {225, "second logo in full colour", 300, 320, rawColour(screenDataSet::kCorvaneColour)},
      {543, "panel over the text page", 300, 320, rawColour(screenDataSet::kPanelColour)},
      {543, "text page under the panel's black band", 5, 108,
       rawColour(screenDataSet::kTextColour)},
  };
  screenDataSet data;
  testing::temporaryDirectory output;
  for (const auto& frame : cases) {
    SCOPED_TRACE(frame.what);
    const auto dump = output.path() / ("pass" + std::to_string(frame.passes) + ".png");
    const auto result =
        testing::runProgram({SABLEWIND_ENGINE, "--headless", "--data", data.dataFolder().string(),
                             "--frames", std::to_string(frame.passes), "--dump", dump.string()},
                            {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + output.path().string()},
                            output.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // An unusable file is replaced by a blank picture and a warning naming it, so these names must
    // not appear.
    for (const char* file : {"Tessary", "Corvane", screenDataSet::kPanelName})
      EXPECT_EQ(result.err.find(file), std::string::npos) << result.err;
    EXPECT_EQ(pixelOf(readPng(dump), frame.row, frame.column), frame.expected);
  }
}

}  // namespace
}  // namespace Sablewind
