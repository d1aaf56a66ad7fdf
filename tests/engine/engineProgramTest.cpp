#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "authoring/packer.h"
#include "data/gameImage.h"
#include "graphics/graphicTextScreen.h"
#include "graphics/pngFile.h"
#include "support/engineOutput.h"
#include "support/fileSizeLimit.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::programResult;
using testing::runProgram;
using testing::temporaryDirectory;

// A data directory whose game image is all zeros but for each text page's end mark (a page of
// one empty line): every table is empty and every optional file is missing, so the engine runs
// on blank pictures.
class engineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    byteBuffer image(52000, 0);
    for (const std::size_t page : gameImage::kTextScreens)
      image[page + 2] = graphicTextScreen::kLastLine;
    const packLayer lz[] = {packLayer::lz};
    folder.write("data/Game", writePackedFile(image, lz));
  }

  programResult run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), SABLEWIND_ENGINE);
    // The user's own configuration must not change a result, so XDG_CONFIG_HOME leads into the
    // temporary folder. The dummy driver lets SDL start without a display.
    return runProgram(arguments,
                      {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.path().string()},
                      folder.path().string());
  }

  // GoogleTest builds a new fixture for each test, so no test sees the files another one wrote.
  temporaryDirectory folder;
};

TEST_F(engineProgram, helpAndVersionExitZero) {
  auto help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: sablewind"), std::string::npos);
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  auto version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("sablewind ", 0), 0u);
}

// One line that names the fault and where the options are told; the whole usage was 31 lines
// that buried it.
TEST_F(engineProgram, badArgumentsPrintOneLineThatPointsToTheHelpAndExitTwo) {
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--release", "5:nokey"}, "unknown key 'nokey'"},
      {{"--scale", "9"}, "--scale must be 1 to 8"},
      {{"--dump", "frame.jpg"}, "--dump 'frame.jpg': the picture is a PNG"},
      {{"--dump-shown", "shown"}, "--dump-shown 'shown': the picture is a PNG"},
      {{"--dump", "-", "--dump-shown", "-"}, "cannot both write to standard output"},
  };
  for (const auto& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments[0];
    EXPECT_EQ(result.err.rfind("sablewind: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("sablewind --help"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "frame.jpg"));
}

TEST_F(engineProgram, missingGameImageNamesTheFolderAndExitsOne) {
  auto result = run({"--headless", "--data", "nowhere", "--frames", "1"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("nowhere/Game"), std::string::npos) << result.err;
  // If the first line break is also the last character, there is exactly one line. An empty text
  // would pass this comparison as well, since npos equals size() - 1 when the size is 0; the
  // search for the file name above rules that out.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

// A folder named in the settings file is reported with the file's name and line, never as the
// command-line option it was read as.
TEST_F(engineProgram, aMissingDataFolderOfTheSettingsFileNamesItsFileAndLine) {
  folder.write("sablewind/sablewind.cfg", std::vector<uint8_t>{});
  std::ofstream(folder.path() / "sablewind" / "sablewind.cfg") << "scale = 2\ndata = nowhere\n";
  auto result = run({"--headless", "--frames", "1"});
  EXPECT_EQ(result.exitCode, 1);
  const std::string expected = "sablewind: " + folder.path().string() +
                               "/sablewind/sablewind.cfg:2: data = 'nowhere': no game image found: "
                               "nowhere/Game (the folder does not exist); copy the game's data "
                               "files into that folder or change that setting\n";
  EXPECT_EQ(result.err, expected);
  auto overridden = run({"--headless", "--frames", "1", "--data", "elsewhere"});
  EXPECT_EQ(overridden.exitCode, 1);
  EXPECT_EQ(overridden.err.rfind("sablewind: no game image found: elsewhere/Game", 0), 0u)
      << "the command line's --data wins, and its message is the option's: " << overridden.err;
  EXPECT_NE(overridden.err.find("or name another with --data DIR"), std::string::npos);
}

// The settings file is read as every input is: a regular file of bounded size, opened without
// waiting. A FIFO there blocked the start for ever, a link to /dev/zero ended in an abort and
// a sparse file of 1 GiB took gigabytes.
TEST_F(engineProgram, aSettingsFileThatIsNoSmallRegularFileIsOneWarningAndTheDefaults) {
  const auto settings = folder.path() / "sablewind" / "sablewind.cfg";
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path&);
    const char* says;
  } cases[] = {
      {"a FIFO", [](const auto& path) { mkfifo(path.c_str(), 0600); }, "not a regular file"},
      {"a link to /dev/zero",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "not a regular file"},
      {"a sparse file of 1 GiB",
       [](const auto& path) {
         std::ofstream{path};
         std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
       },
       "1073741824 bytes, more than the 262144"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder.path() / "sablewind");
    std::filesystem::create_directories(settings.parent_path());
    c.make(settings);
    auto arguments = std::vector<std::string>{"timeout",  "60", SABLEWIND_ENGINE, "--headless",
                                              "--frames", "1",  "--dump",         "/dev/null"};
    auto result = runProgram(arguments,
                             {"SDL_VIDEODRIVER=dummy", "XDG_CONFIG_HOME=" + folder.path().string()},
                             folder.path().string());
    EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.err;
    const std::string warning = "sablewind: warning: " + settings.string() + ": " + c.says;
    EXPECT_EQ(testing::withoutStartLines(result.err).rfind(warning, 0), 0u)
        << c.what << ": " << result.err;
    EXPECT_EQ(result.err.find("sablewind.cfg", warning.size()), std::string::npos)
        << c.what << ": one warning: " << result.err;
  }
}

TEST_F(engineProgram, headlessRunDumpsTheBackBuffer) {
  auto result = run({"--headless", "--frames", "3", "--dump", "out.png"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto picture = readPng(folder.path() / "out.png");
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
}

TEST_F(engineProgram, aCloseRequestEndsTheRun) {
  // No --frames is given, so the close request in pass 2 is what ends the run. The dump must still
  // be written on this way out.
  auto result = run({"--headless", "--close", "2", "--dump", "closed.png"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "closed.png"));
}

TEST_F(engineProgram, withoutARealDisplayAWindowIsAnErrorThatNamesHeadless) {
  // SDL falls back to a driver that draws into memory where there is no display; a run
  // must not go on invisibly.
  const std::vector<std::vector<std::string>> environments = {
      {"SDL_VIDEODRIVER=dummy"},
      {"SDL_VIDEODRIVER=offscreen"},
      {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY="},
      {"SDL_VIDEODRIVER=", "DISPLAY=:4711", "WAYLAND_DISPLAY="},
  };
  for (auto environment : environments) {
    environment.push_back("XDG_CONFIG_HOME=" + folder.path().string());
    auto result =
        runProgram({SABLEWIND_ENGINE, "--frames", "50"}, environment, folder.path().string());
    EXPECT_EQ(result.exitCode, 1) << environment[0];
    // Libraries SDL tries may add lines of their own (a Wayland library without
    // XDG_RUNTIME_DIR); the engine says one.
    const auto err = testing::withoutStartLines(result.err);
    auto ours = err.find("sablewind: ");
    ASSERT_NE(ours, std::string::npos) << result.err;
    auto line = err.substr(ours, err.find('\n', ours) - ours);
    EXPECT_NE(line.find("run with --headless"), std::string::npos) << line;
    EXPECT_EQ(err.find("sablewind: ", ours + 1), std::string::npos) << result.err;
  }
}

TEST_F(engineProgram, placesARunWritesToAreCheckedBeforeItStarts) {
  folder.write("file", std::vector<uint8_t>{1});
  std::filesystem::create_directory(folder.path() / "folder");
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--dump", "missing/out.png"}, "does not exist"},
      {{"--dump", "file/out.png"}, "is not a folder"},
      {{"--dump", "folder"}, "is a folder"},
      {{"--dump-shown", "missing/shown.png"}, "--dump-shown 'missing/shown.png': the folder"},
      {{"--dump-shown", "folder"}, "is a folder"},
  };
  for (const auto& c : cases) {
    auto arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--headless", "--frames", "1000000"});
    auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 1) << c.arguments[1];
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
  }
  EXPECT_EQ(run({"--headless", "--frames", "1", "--dump", "/dev/null"}).exitCode, 0)
      << "a device is written through";
  EXPECT_EQ(
      run({"--headless", "--frames", "1", "--dump", "/dev/null", "--dump-shown", "-"}).exitCode, 0)
      << "a device (a name without .png) and standard output are written through";
  EXPECT_EQ(run({"--headless", "--frames", "1", "--screenshots", "new/shots"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "new" / "shots"))
      << "a missing screenshot folder is made at start";
}

TEST_F(engineProgram, aWindowThatCannotOpenIsReportedWithoutACrash) {
  // No window can open with a driver of this name. The exit code 1 shows that the engine ended by
  // itself with an error, which must still point to --headless.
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
  // The fixed options go in front of those of the test. This helper sets no SDL_VIDEODRIVER, so
  // --headless alone has to do without a display.
  arguments.insert(arguments.begin(),
                   {SABLEWIND_ENGINE, "--headless", "--data", SABLEWIND_DEMO_DATA});
  return runProgram(arguments, {"XDG_CONFIG_HOME=" + folder.path().string()},
                    folder.path().string());
}

// Finds the screenshot by its extension, as the tests know only the beginning of its name. A
// function that returns a value cannot use ASSERT, so a missing file is reported with EXPECT and
// an empty picture is returned.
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
  EXPECT_NE(shot.err.find("\nsablewind: screenshot: shots/sablewind-"), std::string::npos)
      << shot.err;
  auto dump = runOnDemo(folder, {"--frames", "700", "--dump", "dump.png"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  auto screenshot = onlyPngIn(folder.path() / "shots");
  auto dumped = readPng(folder.path() / "dump.png");
  EXPECT_EQ(screenshot.width, 640);
  EXPECT_TRUE(screenshot.rgb == dumped.rgb) << "the screenshot differs from the dump";
}

// Engines taking screenshots in one folder in the same second each keep theirs (they all wrote
// the same name, and one file was left), and each names its file as the user would type it.
TEST(engineOnDemoData, screenshotsOfEnginesRunningAtOnceAllStay) {
  temporaryDirectory folder;
  constexpr int kEngines = 4;
  std::vector<programResult> results(kEngines);
  std::vector<std::thread> engines;
  for (int index = 0; index < kEngines; ++index)
    engines.emplace_back([&, index] {
      results[index] = runOnDemo(
          folder, {"--frames", "705", "--release", "701:f12", "--release", "702:f12", "--release",
                   "703:f12", "--release", "704:f12", "--release", "705:f12"});
    });
  for (auto& engine : engines) engine.join();
  std::set<std::string> named;
  for (const auto& result : results) {
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("sablewind: screenshot: ", 0) == 0) {
        EXPECT_EQ(line.rfind("sablewind: screenshot: sablewind-", 0), 0u) << line;
        named.insert(line.substr(line.find("sablewind-")));
      }
  }
  EXPECT_EQ(named.size(), std::size_t{kEngines * 5});
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_TRUE(named.count(entry.path().filename().string())) << entry.path();
    EXPECT_EQ(readPng(entry.path()).width, 640) << entry.path();
    ++pictures;
  }
  EXPECT_EQ(pictures, std::size_t{kEngines * 5});
}

// Short of memory, the run ends in one line and exit 1 wherever an allocation fails (it said
// "std::bad_alloc", and ended in an abort where main did not catch it). Below some limit the
// SDL library cannot be loaded before the engine's main runs: such runs, in SDL's own words,
// are left out. The sanitizers need far more address space than any limit here.
TEST(engineOnDemoData, shortOfMemoryTheRunEndsInOneLineAndExitOne) {
#if defined(SABLEWIND_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
#endif
  temporaryDirectory folder;
  int outOfMemory = 0;
  for (int megabytes = 16; megabytes <= 64; megabytes += 2) {
    const auto run = testing::runWithMemoryLimit(
        megabytes,
        {SABLEWIND_ENGINE, "--headless", "--data", SABLEWIND_DEMO_DATA, "--frames", "800", "--dump",
         "/dev/null"},
        {"XDG_CONFIG_HOME=" + folder.path().string()}, folder.path().string());
    if (!run) continue;
    const programResult& result = *run;
    const auto err = testing::withoutStartLines(result.err);
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1)
        << megabytes << " MB: exit " << result.exitCode << ", " << result.err;
    if (result.exitCode != 1) continue;
    EXPECT_EQ(err.rfind("sablewind: ", 0), 0u) << megabytes << " MB: " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << megabytes << " MB: one line: " << err;
    outOfMemory += err == "sablewind: out of memory\n";
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran the engine out of memory";
}

// One 8-bit RGB row of a picture.
std::vector<uint8_t> rowOf(const rgbPicture& picture, int row) {
  // A pixel is 3 bytes, so row 2 of a picture 640 wide starts at byte 2 * 640 * 3 = 3840. The row
  // must lie inside the picture, since nothing here checks it.
  const auto start = picture.rgb.begin() + static_cast<std::ptrdiff_t>(row) * picture.width * 3;
  return {start, start + picture.width * 3};
}

// Each shown row of the 640 x 480 picture is a whole row of the back buffer, in order: every
// 5 rows are 6, one of the 5 shown twice.
std::string rowFault(const rgbPicture& shown, const rgbPicture& backBuffer) {
  if (shown.width != 640 || shown.height != 480) return "not 640 x 480";
  // 480 / 6 and 400 / 5 both give 80 groups.
  for (int group = 0; group < 80; ++group) {
    bool matched = false;
    // Tries each of the 5 rows as the doubled one. Which row it is stays open and may differ from
    // group to group.
    for (int twice = 0; twice < 5 && !matched; ++twice) {
      matched = true;
      // Past the doubled row the source lags by one: with twice = 2 the shown rows 0 to 5 come
      // from rows 0, 1, 2, 2, 3, 4.
      for (int i = 0; i < 6 && matched; ++i)
        matched = rowOf(shown, group * 6 + i) == rowOf(backBuffer, group * 5 + i - (i > twice));
    }
    if (!matched)
      return "shown rows " + std::to_string(group * 6) + " to " + std::to_string(group * 6 + 5) +
             " are not back-buffer rows " + std::to_string(group * 5) + " to " +
             std::to_string(group * 5 + 4);
  }
  return {};
}

TEST(engineOnDemoData, theShownPictureInProportionIsTheDumpWithEveryFifthRowTwice) {
  temporaryDirectory folder;
  // Pass 1100 shows a room of the level; --dump-shown writes the same frame as shown.
  auto run = runOnDemo(folder, {"--frames", "1100", "--release", "700:fire", "--aspect", "--dump",
                                "dump.png", "--dump-shown", "shown.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dump = readPng(folder.path() / "dump.png");
  const auto shown = readPng(folder.path() / "shown.png");
  EXPECT_EQ(dump.width, 640);
  EXPECT_EQ(dump.height, 400) << "--dump stays the back buffer";
  EXPECT_EQ(rowFault(shown, dump), "");

  // Square and scaled, the shown picture is the dump with every pixel a 2 x 2 square.
  auto square = runOnDemo(folder, {"--frames", "1100", "--release", "700:fire", "--scale", "2",
                                   "--dump-shown", "square.png"});
  ASSERT_EQ(square.exitCode, 0) << square.err;
  const auto magnified = readPng(folder.path() / "square.png");
  // The sizes must be right before the loop below computes byte positions from them.
  ASSERT_EQ(magnified.width, 1280);
  ASSERT_EQ(magnified.height, 800);
  bool same = true;
  // Here x counts bytes: 6 bytes of a magnified row are two pixels, hence one pixel of the dump,
  // and x % 3 is the colour channel. Byte 10 is channel 1 of pixel 3 and is compared with byte 1 *
  // 3 + 1 = 4 of the dump's row.
  for (int y = 0; y < 800 && same; ++y)
    for (int x = 0; x < 1280 * 3 && same; ++x)
      same = magnified.rgb[y * 1280 * 3 + x] == dump.rgb[(y / 2) * 640 * 3 + (x / 6) * 3 + x % 3];
  EXPECT_TRUE(same) << "the square picture is not the dump magnified twice";
}

// Without the logos (217 + 326 passes on the demo data set) pass N is the default run's pass
// 543 + N: the first frame drawn is the level's title, and key releases count from it.
TEST(engineOnDemoData, skippedLogosStartTheRunAtTheLevelsTitle) {
  temporaryDirectory folder;
  const struct {
    std::vector<std::string> skipped;
    std::vector<std::string> whole;
  } cases[] = {
      {{"--skip-logos", "--frames", "1"}, {"--frames", "544"}},
      {{"4", "--skip-logos", "--frames", "300", "--release", "100:fire", "--release", "200:fire"},
       {"4", "--frames", "843", "--release", "643:fire", "--release", "743:fire"}},
  };
  auto dump = [&](std::vector<std::string> arguments, const std::string& name) {
    arguments.insert(arguments.end(), {"--dump", name});
    auto result = runOnDemo(folder, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return readPng(folder.path() / name).rgb;
  };
  for (const auto& [skipped, whole] : cases)
    EXPECT_TRUE(dump(skipped, "skipped.png") == dump(whole, "whole.png")) << skipped[0];
  const auto title = dump({"--skip-logos", "--frames", "1"}, "title.png");
  EXPECT_FALSE(title == dump({"--frames", "1"}, "black.png")) << "the default run starts black";
  const std::string setting = "skip-logos = true\n";
  folder.write("sablewind/sablewind.cfg", std::vector<uint8_t>(setting.begin(), setting.end()));
  EXPECT_TRUE(dump({"--frames", "1"}, "set.png") == title) << "skip-logos in the settings file";
}

TEST(engineOnDemoData, releasingEscEndsTheRunAfterThatPass) {
  temporaryDirectory folder;
  auto quit = runOnDemo(folder, {"--frames", "5000", "--release", "800:escape", "--dump", "a.png"});
  ASSERT_EQ(quit.exitCode, 0) << quit.err;
  // The limit of this run is the pass in which the other one released Esc, so both dumps should
  // show the state after pass 800.
  auto stopped = runOnDemo(folder, {"--frames", "800", "--dump", "b.png"});
  ASSERT_EQ(stopped.exitCode, 0) << stopped.err;
  EXPECT_TRUE(readPng(folder.path() / "a.png").rgb == readPng(folder.path() / "b.png").rgb);
}

// Information goes to stderr: stdout is kept for a dump written there.
TEST(engineOnDemoData, theFireKeyAndTheDataFolderAreNamedOnStandardErrorAtStart) {
  temporaryDirectory folder;
  for (const auto& [argument, name] :
       {std::pair{"rctrl", "fire is right Ctrl"}, std::pair{"Space", "fire is Space"},
        std::pair{"q", "fire is Q"}, std::pair{"enter", "fire is Enter"}}) {
    auto result = runOnDemo(folder, {"--frames", "1", "--fire", argument});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("\nsablewind: " + std::string(name) + " ("), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.rfind("sablewind: the game's data: " SABLEWIND_DEMO_DATA "\n", 0), 0u)
        << result.err;
  }
}

// "--dump -" is the PNG on stdout and nothing else, so that it can be piped; it used to write a
// file named "-", after the fire key's line on stdout.
TEST(engineOnDemoData, aDumpToStandardOutputIsThePngAlone) {
  temporaryDirectory folder;
  auto piped = runOnDemo(folder, {"--frames", "700", "--dump", "-"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  auto file = runOnDemo(folder, {"--frames", "700", "--dump", "dump.png"});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "-"));
  const auto bytes = folder.read("dump.png");
  EXPECT_TRUE(piped.out == std::string(bytes.begin(), bytes.end()))
      << "stdout holds " << piped.out.size() << " bytes, the dump " << bytes.size();
  auto shown = runOnDemo(folder, {"--frames", "700", "--scale", "2", "--dump-shown", "-"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const std::vector<uint8_t> shownBytes(shown.out.begin(), shown.out.end());
  EXPECT_EQ(decodePng(shownBytes).width, 1280);
}

// The screenshot's line names the file as every message names one: a terminal control in the
// folder's name is shown escaped, not sent to the terminal.
TEST(engineOnDemoData, theScreenshotLineShowsControlsInTheFolderNameEscaped) {
  temporaryDirectory folder;
  const std::string shots = "shots\x1B]0;T\x07\xC2\x9BJ";
  std::filesystem::create_directory(folder.path() / shots);
  auto shot = runOnDemo(folder, {"--frames", "2", "--release", "2:f12", "--screenshots", shots});
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  EXPECT_NE(shot.err.find("\nsablewind: screenshot: shots\\x1B]0;T\\x07\\xC2\\x9BJ/sablewind-"),
            std::string::npos)
      << shot.err;
  EXPECT_EQ(shot.err.find_first_of("\x1B\x07\x9B"), std::string::npos) << shot.err;
}

// A screenshot folder that cannot be written is a warning at start; the run goes on, and F12
// says why it takes no screenshot. From the settings file, the warning names its file and line.
TEST(engineOnDemoData, anUnwritableScreenshotFolderIsAWarningAndF12SaysWhy) {
  temporaryDirectory folder;
  folder.write("file", std::vector<uint8_t>{1});
  const std::string option = "--screenshots 'file/shots': cannot create the folder (";
  auto given =
      runOnDemo(folder, {"--frames", "2", "--release", "2:f12", "--screenshots", "file/shots"});
  EXPECT_EQ(given.exitCode, 0) << given.err;
  const auto warnings = testing::withoutStartLines(given.err);
  EXPECT_EQ(warnings.rfind("sablewind: warning: " + option, 0), 0u) << warnings;
  EXPECT_NE(warnings.find("); F12 cannot take screenshots\nsablewind: warning: no screenshot: "
                          "cannot write into 'file/shots' (Not a directory)\n"),
            std::string::npos)
      << warnings;

  const auto settings = folder.path() / "sablewind" / "sablewind.cfg";
  folder.write("sablewind/sablewind.cfg", std::vector<uint8_t>{});
  std::ofstream(settings) << "# mine\nscreenshots = file/shots\n";
  auto fromFile = runOnDemo(folder, {"--frames", "1"});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_NE(fromFile.err.find("sablewind: warning: " + settings.string() +
                              ":2: screenshots = 'file/shots': cannot create the folder ("),
            std::string::npos)
      << fromFile.err;
  EXPECT_EQ(fromFile.err.find("--screenshots"), std::string::npos) << fromFile.err;
}

TEST(engineOnDemoData, withoutGameDataTheDemoDataSetBesideTheProgramIsShownAndNamed) {
  temporaryDirectory folder;
  auto result = runProgram(
      {SABLEWIND_ENGINE, "--headless", "--frames", "1"},
      {"XDG_CONFIG_HOME=" + folder.path().string(), "XDG_DATA_HOME=" + folder.path().string()},
      folder.path().string());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto demo = std::filesystem::path(SABLEWIND_DEMO_DATA).lexically_normal().string();
  EXPECT_NE(result.err.find("no game image in data/Game or "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("showing the demo data set in " + demo), std::string::npos)
      << result.err;
  auto given = runProgram({SABLEWIND_ENGINE, "--headless", "--frames", "1", "--data", "data"},
                          {"XDG_CONFIG_HOME=" + folder.path().string()}, folder.path().string());
  EXPECT_EQ(given.exitCode, 1) << "a folder that is asked for is never replaced by the demo";
}

TEST(engineOnDemoData, aChosenFireKeyEndsTheTitleAndRightCtrlNoLongerDoes) {
  temporaryDirectory folder;
  // Runs to pass 601 with the extra options and returns the pixels. A key released in pass 600
  // thus has one more pass in which to take effect.
  auto frame = [&](const std::vector<std::string>& extra, const std::string& name) {
    std::vector<std::string> arguments = {"--frames", "601", "--dump", name};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto result = runOnDemo(folder, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return readPng(folder.path() / name).rgb;
  };
  // With no key released the title still stands at pass 601. This picture is the measure for a key
  // that was ignored, and ctrlFired the one for a key that worked.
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

// On a full disk (here a file size limit) the dump and the screenshot fail with one line each
// that names the file and the system's reason. The dump that was there stays as it was (it used
// to be left cut short) and no part of the screenshot is left (it used to be an empty file).
TEST(engineOnDemoData, aDumpOrScreenshotThatCannotBeWrittenLeavesWhatWasThere) {
  temporaryDirectory folder;
  std::filesystem::create_directory(folder.path() / "shots");
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  folder.write("dump.png", old);
  const programResult result = testing::runWithFileSizeLimit(
      {SABLEWIND_ENGINE, "--headless", "--data", SABLEWIND_DEMO_DATA, "--frames", "701",
       "--release", "701:f12", "--screenshots", "shots", "--dump", "dump.png"},
      1, {"XDG_CONFIG_HOME=" + folder.path().string()}, folder.path().string());
  EXPECT_EQ(result.exitCode, 1);
  const std::string screenshotLine =
      "sablewind: warning: no screenshot: cannot write into 'shots' (File too large)\n";
  EXPECT_EQ(testing::withoutStartLines(result.err).rfind(screenshotLine, 0), 0u) << result.err;
  const std::string dumpLine = "\nsablewind: dump.png: cannot be written: File too large\n";
  ASSERT_GE(result.err.size(), dumpLine.size());
  EXPECT_EQ(result.err.substr(result.err.size() - dumpLine.size()), dumpLine) << result.err;
  EXPECT_NE(result.err.find(".png: cannot be written: File too large\n"), std::string::npos);
  EXPECT_EQ(folder.read("dump.png"), old);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "shots"));
  EXPECT_EQ(testing::namesIn(folder.path()), (std::vector<std::string>{"dump.png", "shots"}));
}

}  // namespace
}  // namespace Sablewind
