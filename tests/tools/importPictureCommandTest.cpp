/*
 * Takes pictures through the import-picture command and checks what comes out. One test puts a
 * banded picture in place of a file in a private copy of the demo and reads the engine's screen;
 * another feeds a gradient that has to be reduced to 16 colours and unpacks the result. The last
 * lists inputs and arguments that must be refused without an output file.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/pngFile.h"
#include "toolkit/demoCopy.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::demoCopy;
using testing::programResult;
using testing::runProgram;
using testing::runTool;
using testing::temporaryDirectory;

// Colours the palette holds exactly (each channel a multiple of 32), none of them black.
constexpr std::array<std::array<uint8_t, 3>, 4> kBands = {
    {{224, 32, 64}, {96, 192, 32}, {32, 64, 160}, {224, 224, 96}}};
// Four bands of 80 fill a picture 320 wide exactly.
constexpr int kBandWidth = 80;

// Appends the pixels row by row in the order rgb expects, and leaves the alpha plane empty. The
// 100 x 60 picture of the refusal test holds only the first band and 20 columns of the second.
rgbPicture bandedPicture(int width, int height) {
  rgbPicture picture{width, height, {}};
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // Column 90 falls in band 1; the remainder starts the bands again from column 320, so no
      // width can index past the table.
      const auto& colour = kBands[static_cast<std::size_t>(column / kBandWidth) % kBands.size()];
      picture.rgb.insert(picture.rgb.end(), colour.begin(), colour.end());
    }
  return picture;
}

// The first logo fades in over passes 1 to 8: after pass 8 it shows in its own colours.
TEST(importPictureCommand, theEngineShowsAnImportedLogo) {
  // Both layer lists have to give the same screen, so the engine must undo whichever was used.
  for (const char* layers : {"lz", "reinterleave,lz"}) {
    SCOPED_TRACE(layers);
    // A fresh copy for each round, because the import overwrites a file in it.
    demoCopy copy;
    temporaryDirectory scratch;
    const auto png = scratch.path() / "logo.png";
    writePng(png, bandedPicture(320, 200));
    const programResult import = runTool(
        {"import-picture", png.string(), copy.file("Tessary").string(), "--layers", layers});
    ASSERT_EQ(import.exitCode, 0) << import.err;
    // The four bands are the only colours in the picture, and all four must survive.
    EXPECT_NE(import.out.find("4 colours at 3 bits a channel; "), std::string::npos) << import.out;

    const auto dumpPath = scratch.path() / "pass-8.png";
    const programResult run =
        runProgram({SABLEWIND_ENGINE, "--headless", "--data", copy.data().string(), "--frames", "8",
                    "--dump", dumpPath.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The exit code alone is not enough here: the run must also not mention the file in its error
    // output.
    EXPECT_EQ(run.err.find("Tessary"), std::string::npos) << run.err;
    const rgbPicture dump = readPng(dumpPath);
    ASSERT_EQ(dump.width, 640);
    for (int row = 0; row < dump.height; ++row) {
      for (std::size_t band = 0; band < kBands.size(); ++band) {
        // Samples the middle of each band, away from its edges. The screen is twice as wide as the
        // picture, so band 1 is read at 2 * (80 + 40) = 240.
        const int column = 2 * (static_cast<int>(band) * kBandWidth + kBandWidth / 2);
        const std::size_t at = (static_cast<std::size_t>(row) * dump.width + column) * 3;
        ASSERT_TRUE(std::equal(kBands[band].begin(), kBands[band].end(), &dump.rgb[at]))
            << "row " << row << ", band " << band;
      }
    }
  }
}

TEST(importPictureCommand, aPictureOfManyColoursIsDitheredToSixteen) {
  temporaryDirectory scratch;
  rgbPicture picture{320, 200, {}};
  // Red runs from 0 to 255 across the columns and green down the rows, while blue stays at 128. At
  // 3 bits a channel that makes 8 x 8 x 1 = 64 colours, the count expected below.
  for (int row = 0; row < 200; ++row)
    for (int column = 0; column < 320; ++column)
      picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(column * 255 / 319),
                                             static_cast<uint8_t>(row * 255 / 199), 128});
  writePng(scratch.path() / "gradient.png", picture);
  const programResult result =
      runTool({"import-picture", (scratch.path() / "gradient.png").string(),
               (scratch.path() / "out").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("64 colours at 3 bits a channel, reduced to 16 with ordered dithering"),
            std::string::npos)
      << result.out;
  // Unpacking with the tool shows that the written file can be read back, not just that the import
  // reported success.
  const programResult unpacked = runTool(
      {"unpack", (scratch.path() / "out").string(), (scratch.path() / "unpacked").string()});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  // A lower bound only, so a longer unpacked file passes too.
  EXPECT_GE(scratch.read("unpacked").size(), 32128u);
}

TEST(importPictureCommand, refusesWhatItCannotImport) {
  temporaryDirectory scratch;
  writePng(scratch.path() / "small.png", bandedPicture(100, 60));
  scratch.write("text.png", std::vector<uint8_t>{'n', 'o'});
  const std::string out = (scratch.path() / "out").string();
  struct refusalCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // Pictures that cannot be used exit with 1, a faulty command line with 2. The file in.png is
  // never created, so the bad layer list must be reported ahead of the missing picture.
  const refusalCase cases[] = {
      {{"import-picture", (scratch.path() / "small.png").string(), out},
       1,
       "small.png: 100 x 60 pixels; a screen picture is 320 x 200"},
      {{"import-picture", (scratch.path() / "text.png").string(), out}, 1, "text.png"},
      {{"import-picture", (scratch.path() / "missing.png").string(), out}, 1, "missing.png"},
      {{"import-picture", "in.png", out, "--layers", "reinterleave"},
       2,
       "bad layer list 'reinterleave'"},
      {{"import-picture", "in.png"}, 2, "takes a PNG picture and an output file"},
  };
  for (const auto& [arguments, exitCode, message] : cases) {
    SCOPED_TRACE(message);
    const programResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
  // The cases that name an output share this path, so one check after the loop covers them all.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace Sablewind
