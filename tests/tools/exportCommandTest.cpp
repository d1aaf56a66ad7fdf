#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoDataDirectory;
using testing::programResult;
using testing::runProgram;
using testing::runTool;
using testing::temporaryDirectory;

// The engine's back buffer after a headless run with fire released before the given passes.
rgbPicture engineDump(const temporaryDirectory& out, int level, uint32_t frames,
                      const std::vector<uint32_t>& firePasses) {
  // The level and the number of fires go into the name, so the runs of this suite keep separate
  // dumps: level 2 with three fires gives dump-2-3.png.
  const auto dump = out.path() / ("dump-" + std::to_string(level) + "-" +
                                  std::to_string(firePasses.size()) + ".png");
  std::vector<std::string> command = {
      SABLEWIND_ENGINE, "--headless",           "--data", demoDataDirectory().string(),
      "--frames",       std::to_string(frames), "--dump", dump.string()};
  for (uint32_t pass : firePasses) command.push_back("--release=" + std::to_string(pass) + ":fire");
  command.push_back(std::to_string(level));
  const programResult run = runProgram(command);
  // An ASSERT cannot be used here, because it returns without a value and this function returns a
  // picture. After a failed run the code therefore still goes on to readPng.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return readPng(dump);
}

// The export is shared by the suite's tests, which only read from it; a test that changed a file
// under "shown" would affect those after it. Engine dumps go beside that folder, not into it.
class exportCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new temporaryDirectory;
    const programResult result = runTool(
        {"export", "--data", demoDataDirectory().string(), (out_->path() / "shown").string()});
    // On failure this returns before output_ is set, so the pointer stays null, which the delete
    // in TearDownTestSuite accepts.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    output_ = new std::string(result.out);
  }
  static void TearDownTestSuite() {
    delete out_;
    delete output_;
  }
  static rgbPicture exported(const std::string& name) {
    return readPng(out_->path() / "shown" / name);
  }

  static temporaryDirectory* out_;
  static std::string* output_;
};

temporaryDirectory* exportCommand::out_ = nullptr;
std::string* exportCommand::output_ = nullptr;

// The title shows from pass 544 for 256 passes; fire ends it and the room phase starts on the
// next pass, each further fire stepping a room. By 40 passes into a room the player's bar is
// full, as the export composes it.
TEST_F(exportCommand, aComposedRoomIsTheEngineScreenOfThatRoom) {
  struct roomCase {
    int level;
    int room;
    std::vector<uint32_t> firePasses;
  };
  // The number of fires equals the room number. For level 2, the fire at 600 enters room 1 and
  // those at 610 and 620 step to room 3; the run then lasts 620 + 40 = 660 passes.
  const roomCase cases[] = {
      {1, 1, {600}}, {2, 3, {600, 610, 620}}, {6, 8, {560, 570, 580, 590, 600, 610, 620, 630}}};
  for (const auto& [level, room, firePasses] : cases) {
    SCOPED_TRACE("level " + std::to_string(level) + " room " + std::to_string(room));
    const rgbPicture dump = engineDump(*out_, level, firePasses.back() + 40, firePasses);
    const rgbPicture composed =
        exported("level-" + std::to_string(level) + "-room-" + std::to_string(room) + ".png");
    // The sizes must agree first, since equal byte counts alone would not prove equal shapes.
    ASSERT_EQ(composed.width, dump.width);
    ASSERT_EQ(composed.height, dump.height);
    EXPECT_TRUE(composed.rgb == dump.rgb);
  }
}

// During the title phase the title picture lies over the panel; where the picture has data it
// is what the screen shows.
TEST_F(exportCommand, theTitleIsWhatTheTitlePhaseShows) {
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    // Pass 560 is 16 passes into the title, and with no fire given nothing ends it early.
    const rgbPicture dump = engineDump(*out_, level, 560, {});
    const rgbPicture title = exported("level-" + std::to_string(level) + "-title.png");
    std::size_t shown = 0;
    for (int row = 0; row < title.height; ++row) {
      for (int column = 0; column < title.width; ++column) {
        // Each picture needs its own index, as the rows may differ in width. Both count from the
        // top left corner, with three bytes a pixel.
        const std::size_t at = (static_cast<std::size_t>(row) * title.width + column) * 3;
        const std::size_t screenAt = (static_cast<std::size_t>(row) * dump.width + column) * 3;
        // Pure blue marks the places where the title has no data; the panel shows there, so they
        // are not compared.
        const bool blank = title.rgb[at] == 0 && title.rgb[at + 1] == 0 && title.rgb[at + 2] == 255;
        if (blank) continue;
        ++shown;
        ASSERT_TRUE(std::equal(&title.rgb[at], &title.rgb[at] + 3, &dump.rgb[screenAt]))
            << "row " << row << ", column " << column;
      }
    }
    // Without this a title that was blank throughout would pass with nothing compared.
    EXPECT_GT(shown, 0u);
  }
}

// The fixture captures the output, so it does not go to a terminal: no carriage return may appear,
// and the only line end is that of the summary.
TEST_F(exportCommand, offATerminalItPrintsOneLine) {
  EXPECT_EQ(output_->find('\r'), std::string::npos);
  EXPECT_EQ(std::count(output_->begin(), output_->end(), '\n'), 1);
  EXPECT_NE(output_->find(" files written to "), std::string::npos);
}

TEST(exportArguments, badArgumentsAndOutputsAreRefused) {
  temporaryDirectory scratch;
  const auto file = scratch.write("plain-file", std::vector<uint8_t>{1});
  struct argumentCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  const std::string data = demoDataDirectory().string();
  const argumentCase cases[] = {
      {{"export"}, 2, "needs an output directory"},
      {{"export", "--data"}, 2, "--data needs a directory"},
      {{"export", "--fast", "out"}, 2, "unknown option '--fast'"},
      {{"export", "a", "b"}, 2, "one output directory"},
      {{"export", "--data", data, file.string()}, 1, "plain-file: not a directory"},
      {{"export", "--data", (scratch.path() / "none").string(), "out"}, 1, "no game image found"},
  };
  for (const auto& [arguments, exitCode, message] : cases) {
    SCOPED_TRACE(arguments.back());
    const programResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
  const programResult help = runTool({"export", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find(
                "usage: sablewind-tool export [--data DIR] [--mod DIR]... [--native] [--opaque] "
                "[--replace] OUTDIR"),
            std::string::npos);
}

// Exported again into a folder whose pictures and text were edited, export refuses with one line
// and keeps the edits; --replace gives them up. The data folder is never an output.
TEST(exportFolder, anEditedExportIsKeptUnlessReplaced) {
  temporaryDirectory scratch;
  const std::string data = demoDataDirectory().string();
  const fs::path out = scratch.path() / "pictures";
  ASSERT_EQ(runTool({"export", "--data", data, out.string()}).exitCode, 0);
  const std::vector<uint8_t> edited = {'8', ' ', '8', ' ', '|', 'A', '|', '\n'};
  scratch.write("pictures/text-screen-6.txt", edited);

  const programResult again = runTool({"export", "--native", "--data", data, out.string()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, "sablewind-tool: " + out.string() +
                           ": 'text-screen-6.txt' has changed since export wrote it; --replace "
                           "gives the changes up\n");
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(scratch.read("pictures/text-screen-6.txt"), edited);

  const programResult replaced =
      runTool({"export", "--native", "--replace", "--data", data, out.string()});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_NE(scratch.read("pictures/text-screen-6.txt"), edited);

  const programResult intoData = runTool({"export", "--native", "--data", data, data});
  EXPECT_EQ(intoData.exitCode, 1);
  EXPECT_EQ(intoData.err,
            "sablewind-tool: " + data + ": is the data folder; name another folder\n");
}

// An OUTDIR named with terminal controls (ESC, BEL and the 8-bit CSI) is printed escaped in the
// line that counts the files and in the line that refuses to write over a foreign file.
TEST(exportFolder, itsLinesShowTheFolderNameEscaped) {
  temporaryDirectory scratch;
  const std::string data = demoDataDirectory().string();
  const fs::path out = scratch.path() / "out\x1B]0;T\x07\xC2\x9BJ";
  const std::string shown = scratch.path().string() + "/out\\x1B]0;T\\x07\\xC2\\x9BJ";
  const programResult written = runTool({"export", "--native", "--data", data, out.string()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_TRUE(written.out.ends_with(" files written to " + shown + "\n")) << written.out;
  scratch.write(out.filename().string() + "/foreign.txt", std::vector<uint8_t>{'x'});
  const programResult refused = runTool({"export", "--native", "--data", data, out.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.starts_with("sablewind-tool: " + shown + ": ")) << refused.err;
  for (const std::string& text : {written.out, written.err, refused.out, refused.err})
    EXPECT_EQ(text.find_first_of("\x1B\x07\x9B"), std::string::npos) << text;
}

// Import reads the stored sizes that export --native writes: a folder of magnified pictures
// gets one line that says so, not one a picture.
TEST(exportFolder, importOfAMagnifiedExportSaysSoInOneLine) {
  temporaryDirectory scratch;
  const std::string data = demoDataDirectory().string();
  const fs::path shown = scratch.path() / "shown";
  ASSERT_EQ(runTool({"export", "--data", data, shown.string()}).exitCode, 0);
  const programResult result =
      runTool({"import", "--data", data, shown.string(), (scratch.path() / "out").string()});
  EXPECT_EQ(result.exitCode, 1);
  const std::string line = "sablewind-tool: " + shown.string() + ": ";
  ASSERT_TRUE(result.err.starts_with(line)) << result.err;
  EXPECT_NE(result.err.find("pictures are twice the stored size (logo-tessary.png, ...), as "
                            "export writes them without --native"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  EXPECT_FALSE(fs::exists(scratch.path() / "out"));
}

}  // namespace
}  // namespace Sablewind
