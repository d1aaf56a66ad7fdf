/*
 * Runs the built tool and engine as separate programs to check import from end to end. The demo is
 * exported, a picture or the game image is altered, and the import is judged by its exit code, its
 * messages, the files it writes and the screen the engine then draws from them. The last tests
 * turn to the engine's own handling of mod folders. Tests of the importCommand fixture start from
 * a fresh export with one painted block, so no test sees another's edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/gameImage.h"
#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::filesBelow;
using testing::pixelAt;
using testing::programResult;
using testing::runProgram;
using testing::runTool;
using testing::setPixel;
using testing::temporaryDirectory;

const std::string kBackground = "level-1-room-1-background.png";
// The block of the background the edit paints, in picture pixels.
constexpr int kLeft = 40, kTop = 30, kSide = 12;

// The demo exported at its stored sizes, and a folder of pictures with the block of level 1's
// first background painted over in another colour of the background.
class importCommand : public ::testing::Test {
 protected:
  // A fatal failure in here makes gtest skip the test body, so no test runs on a half-made folder
  // of pictures.
  void SetUp() override {
    // Without --native the pictures come out at twice the stored size, and import refuses those.
    const programResult exported = runTool(
        {"export", "--native", "--data", demoDataDirectory().string(), pictures().string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    rgbPicture background = readPng(pictures() / kBackground);
    // The paint is taken from the picture itself, since import refuses a colour outside the
    // picture's palette. It must also differ from what it covers, at least at the block's corner:
    // if (200, 10) has the colour of (40, 30), the pixel at (5, 140) is used instead.
    const uint32_t colour = pixelAt(background, 200, 10) != pixelAt(background, kLeft, kTop)
                                ? pixelAt(background, 200, 10)
                                : pixelAt(background, 5, 140);
    for (int y = kTop; y < kTop + kSide; ++y)
      for (int x = kLeft; x < kLeft + kSide; ++x) setPixel(background, x, y, colour);
    writePng(pictures() / kBackground, background);
  }

  // These two only build paths. The folder out() names must not be created beforehand, as the
  // refused import is checked by its absence.
  fs::path pictures() const { return folder.path() / "pictures"; }
  fs::path out(const std::string& name) const { return folder.path() / name; }

  // The back buffer in room 1 of level 1 once the player's bar has filled.
  rgbPicture roomDump(const std::vector<std::string>& dataArguments,
                      const std::string& name) const {
    // Fire at pass 600 ends the title and starts room 1; the 40 passes up to 640 give the player's
    // bar time to fill. Both dumps of a comparison must use the same passes, or they would differ
    // by more than the data.
    std::vector<std::string> command = {
        SABLEWIND_ENGINE, "--headless", "--frames", "640",
        "--release",      "600:fire",   "--dump",   out(name).string()};
    command.insert(command.end(), dataArguments.begin(), dataArguments.end());
    const programResult run = runProgram(command);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a picture.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readPng(out(name));
  }

  temporaryDirectory folder;
};

TEST_F(importCommand, anEditedBackgroundShowsInTheEngineAndNothingElseChanges) {
  const programResult result = runTool({"import", "--data", demoDataDirectory().string(),
                                        pictures().string(), out("data").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("changed: " + kBackground + "\n"), std::string::npos) << result.out;
  // The line must end right after this name, so a second rewritten file would fail the test.
  EXPECT_NE(result.out.find("data files written new: Disk1/$00000002\n"), std::string::npos)
      << result.out;

  // The two runs differ only in the data folder, so a pixel that differs comes from the import.
  const rgbPicture before = roomDump({"--data", demoDataDirectory().string()}, "before.png");
  const rgbPicture after = roomDump({"--data", out("data").string()}, "after.png");
  ASSERT_EQ(before.width, after.width);
  int changed = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      // Equal pixels are passed over; those left must lie in the doubled block widened by one
      // picture pixel on each side. Across, the block covers 40 to 51, so 80 to 103 on the screen,
      // and 78 to 105 is allowed; down, 58 to 85 is allowed.
      if (pixelAt(before, x, y) == pixelAt(after, x, y)) continue;
      ++changed;
      // The room is drawn magnified from the top left corner; Scale2x may round the corners of
      // the pixels next to the block.
      EXPECT_TRUE(x >= 2 * (kLeft - 1) && x < 2 * (kLeft + kSide + 1) && y >= 2 * (kTop - 1) &&
                  y < 2 * (kTop + kSide + 1))
          << x << ", " << y;
    }
  // Drawn double, the block covers 24 * 24 = 576 screen pixels. Asking for more than 12 * 12 = 144
  // shows that it appears magnified, and leaves room for pixels that had the new colour already.
  EXPECT_GT(changed, kSide * kSide);
}

// A mod folder of the changed files alone, laid over the data with --mod, shows the same.
TEST_F(importCommand, theChangedFilesAloneMakeAModThatTheEngineLaysOverTheData) {
  // The full import comes first: its screen is what the mod's screen is measured against.
  ASSERT_EQ(runTool({"import", "--data", demoDataDirectory().string(), pictures().string(),
                     out("data").string()})
                .exitCode,
            0);
  const programResult result =
      runTool({"import", "--changed-only", "--data", demoDataDirectory().string(),
               pictures().string(), out("mod").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The edit touches one picture, so one data file is all the mod may hold.
  EXPECT_EQ(filesBelow(out("mod")).size(), 1u);
  const rgbPicture whole = roomDump({"--data", out("data").string()}, "whole.png");
  const rgbPicture modded = roomDump(
      {"--data", demoDataDirectory().string(), "--mod", out("mod").string()}, "modded.png");
  // The demo data under the mod still has the old background, so equal screens mean that the
  // engine took the mod's file first.
  EXPECT_EQ(modded.rgb, whole.rgb);

  const programResult info =
      runTool({"info", "--data", demoDataDirectory().string(), "--mod", out("mod").string()});
  EXPECT_NE(info.out.find("mod folder, searched before it: " + out("mod").string() + "\n"),
            std::string::npos)
      << info.out;
  // info names the folder each file is found in: the room pictures come from the mod, while the
  // game image's line below goes straight from the name to the bracket, with no mod between them.
  EXPECT_NE(info.out.find("  room pictures: $00000002 at Disk1/$00000002 from the mod " +
                          out("mod").string() + " ("),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("game image: Game ("), std::string::npos) << "from the data directory";
}

TEST_F(importCommand, aRefusedImportNamesEachProblemAndWritesNothing) {
  rgbPicture panel = readPng(pictures() / "panel.png");
  // Magenta is not in the panel's palette. The painted background in the same folder is a valid
  // edit, yet it must not be written either: one problem stops the whole import.
  setPixel(panel, 1, 1, 0xFF00FF);
  writePng(pictures() / "panel.png", panel);
  const programResult result = runTool({"import", "--data", demoDataDirectory().string(),
                                        pictures().string(), out("data").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("sablewind-tool: panel.png: the colour #FF00FF at (1, 1) is not in "
                            "the picture's palette"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("sablewind-tool: nothing written\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(out("data")));
}

// Pages cut at their bounds (page 6 without an end mark in its room, page 7 of more lines than a
// page shows) are exported as read, and the export imports back unchanged.
TEST(importRoundTrip, pagesCutAtTheirBoundsComeBackAsExported) {
  // The game image is about to be altered, so the test works on a copy and leaves the shared demo
  // data as it is.
  testing::demoCopy copy;
  std::vector<uint8_t> image = copy.gameImage();
  // Zeros from the start of page 6 up to the start of page 7 leave no end mark for page 6 to stop
  // at.
  std::fill(image.begin() + gameImage::kTextScreens[6], image.begin() + gameImage::kTextScreens[7],
            0);
  // Fills the space up to the shared palette with the bytes 00 00 FF over and over. Three bytes
  // are what a line without characters takes, so the page runs past the 128 lines named in the
  // warning below.
  for (std::size_t at = gameImage::kTextScreens[7]; at < gameImage::kSharedPalette; ++at)
    image[at] = (at - gameImage::kTextScreens[7]) % 3 == 2 ? 0xFF : 0x00;
  copy.writeGameImage(image);
  temporaryDirectory folder;
  const fs::path pictures = folder.path() / "pictures";
  const programResult exported =
      runTool({"export", "--native", "--data", copy.data().string(), pictures.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // A cut page stays small: 128 lines such as "0 0 ||" take 7 bytes each with their line end, 896
  // in all, plus the comment at the top.
  EXPECT_LT(fs::file_size(pictures / "text-screen-7.txt"), 4096u);
  const programResult imported = runTool({"import", "--data", copy.data().string(),
                                          pictures.string(), (folder.path() / "out").string()});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  // An import without edits succeeds and still writes its output folder; the message is how the
  // user learns that nothing differed.
  EXPECT_NE(imported.out.find("no picture or text page differs"), std::string::npos)
      << imported.out;
  // Read four times (the export, the catalogue, and both again from what was written), the data
  // is warned about once.
  const std::string cut = "Game: text screen 7: more than 128 lines";
  const std::size_t first = imported.err.find(cut);
  EXPECT_NE(first, std::string::npos) << imported.err;
  // The search goes on one character past the first hit, so a repeated warning would be found.
  EXPECT_EQ(imported.err.find(cut, first + 1), std::string::npos) << imported.err;
  // Without --changed-only the output is a whole data folder, so it must match the copy it was
  // made from.
  EXPECT_EQ(filesBelow(folder.path() / "out"), filesBelow(copy.data()));
}

// Names and text reach the terminal escaped: a file name that would set the window's title and
// the colour, a text page holding ESC and a NUL.
TEST(importMessages, namesAndTextAreEscapedAsTheEngineEscapesThem) {
  // The NUL is added as a single character, because inside the literal it would end the string and
  // drop the rest.
  const std::string page = std::string("8 8 |A\x1B[2J") + '\0' + "|\n";
  // Both files hold the same bytes; the name decides what happens. A name that export does not
  // write is left out with a warning and its content is not reported, while a text page is parsed
  // and refused at its first bad character, the ESC before the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"\x1B]0;TITLE\x07\x1B[31mred.png",
       "warning: \\x1B]0;TITLE\\x07\\x1B[31mred.png: not a file export writes; left out\n"},
      {"text-screen-6.txt", "text-screen-6.txt: line 1: U+001B is not in the font's code page"},
  };
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(shown);
    temporaryDirectory folder;
    folder.write("pictures/" + name, std::vector<uint8_t>(page.begin(), page.end()));
    const programResult result =
        runTool({"import", "--changed-only", "--data", demoDataDirectory().string(),
                 (folder.path() / "pictures").string(), (folder.path() / "out").string()});
    // Just line ends and printable ASCII may pass. A byte from 0x80 up fails whether char is
    // signed or not: it is either negative or not below 0x7F.
    for (const char byte : result.err)
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << "byte " << int(byte);
    EXPECT_NE(result.err.find("sablewind-tool: " + shown), std::string::npos) << result.err;
  }
}

// Exit code 2 means the command line itself is wrong; 1 means it was understood but a folder it
// names is not there.
TEST(importArguments, badArgumentsExitTwoAndMissingFoldersOne) {
  temporaryDirectory folder;
  struct argumentCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // The rows that expect 1 name the demo data, so the complaint cannot be about missing game data.
  const argumentCase cases[] = {
      {{"import", folder.path().string()}, 2, "import takes the folder of pictures and the output"},
      {{"import", "--colours", "a", "b"}, 2, "unknown option '--colours'"},
      {{"import", "--mod"}, 2, "--mod needs a folder"},
      {{"import", "--data", demoDataDirectory().string(), "--mod", "/nonexistent/mod", "a", "b"},
       1,
       "/nonexistent/mod: no such mod folder"},
      {{"import", "--data", demoDataDirectory().string(), "/nonexistent/pictures",
        (folder.path() / "out").string()},
       1,
       "/nonexistent/pictures: no such folder"},
  };
  for (const auto& [arguments, exitCode, message] : cases) {
    // The last argument labels the case in a failure message, so no row may have an empty argument
    // list.
    SCOPED_TRACE(arguments.back());
    const programResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
}

// The engine must refuse a missing mod folder in the same words as the tool's import, not run on
// without the mod. One headless frame keeps the run short should it start after all.
TEST(engineMods, aModFolderThatIsNotThereEndsTheRunWithOneLine) {
  const programResult result =
      runProgram({SABLEWIND_ENGINE, "--headless", "--frames", "1", "--data",
                  demoDataDirectory().string(), "--mod", "/nonexistent/mod"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("/nonexistent/mod: no such mod folder"), std::string::npos)
      << result.err;
}

// A mod may replace the game image, but the data directory is the folder that holds one.
TEST(engineMods, theDataDirectoryMustHoldTheGameImageEvenWhenAModHasOne) {
  temporaryDirectory folder;
  // The data folder exists and is not empty, so what the engine misses is the game image and not
  // the folder.
  folder.write("data/readme.txt", std::vector<uint8_t>{'x'});
  fs::create_directories(folder.path() / "mod");
  // The mod gets the demo's real Game, a file the engine could use if it accepted a mod's image in
  // place of the data folder's own.
  fs::copy_file(demoDataDirectory() / "Game", folder.path() / "mod" / "Game");
  const programResult result =
      runProgram({SABLEWIND_ENGINE, "--headless", "--frames", "1", "--data",
                  (folder.path() / "data").string(), "--mod", (folder.path() / "mod").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no game image"), std::string::npos) << result.err;
}

// A mod's Game that does not unpack is named as the mod's, by the engine as by info.
TEST(engineMods, aModsBrokenGameImageIsNamedAsTheMods) {
  temporaryDirectory mod;
  const fs::path broken = mod.write("Game", std::vector<uint8_t>{'L', 'O', 'B', 0, 0, 0, 9});
  // The element type is written out because a braced list of bare braced lists gives the loop no
  // type to deduce.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{SABLEWIND_ENGINE, "--headless", "--frames", "1"},
        std::vector<std::string>{SABLEWIND_TOOL, "info"}}) {
    SCOPED_TRACE(command[0]);
    // The elements of an initializer list are const, so the shared arguments are appended to a
    // copy.
    std::vector<std::string> run = command;
    run.insert(run.end(), {"--data", demoDataDirectory().string(), "--mod", mod.path().string()});
    const programResult result = runProgram(run);
    // Both streams are joined, so the checks hold whichever one a program reports on.
    const std::string said = result.out + result.err;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(said.find(broken.string()), std::string::npos) << said;
    EXPECT_NE(said.find(": layer 1"), std::string::npos) << said;
    // The demo's intact Game lies beneath the mod's; naming it would send the user to the wrong
    // file.
    EXPECT_EQ(said.find((demoDataDirectory() / "Game").string()), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace Sablewind
