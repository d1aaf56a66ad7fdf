/*
 * Feeds short settings texts to parseConfig, and a folder and files to readConfigFile, then checks
 * what comes back: arguments spelled as on the command line, warnings, and the origins of the
 * folders. Some tests pass the arguments on to parseCommandLine, so that a spelling the two
 * parsers do not share shows up here. A bad line costs a warning and adds no argument, while the
 * good lines around it still count.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/commandLine.h"
#include "app/configFile.h"
#include "data/printableText.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

TEST(configFile, turnsSettingsIntoArgumentsAndReportsBadLinesByNumber) {
  // Comment and blank lines count towards the line numbers, so the line without an equals sign is
  // the eighth. The refused scale = 12 leaves the earlier scale=3 in force, and fullscreen = true
  // becomes a bare switch with no value after it.
  auto result = parseConfig(
      "# my settings\n"
      "data = /games/data\n"
      "\n"
      "scale=3\n"
      "fullscreen = true\n"
      "fire = space\n"
      "screenshots = /tmp/shots\n"
      "this line has no equals sign\n"
      "colour = blue\n"
      "scale = 12\n"
      "fullscreen = maybe\n",
      "sablewind.cfg");
  const std::vector<std::string> arguments = {"--data", "/games/data",   "--scale",
                                              "3",      "--fullscreen",  "--fire",
                                              "space",  "--screenshots", "/tmp/shots"};
  EXPECT_EQ(result.arguments, arguments);
  // An assertion rather than an expectation: the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(result.warnings.size(), 4u);
  EXPECT_EQ(result.warnings[0].rfind("sablewind.cfg:8: ", 0), 0u) << result.warnings[0];
  EXPECT_NE(result.warnings[1].find(":9: unknown setting 'colour'"), std::string::npos);
  EXPECT_NE(result.warnings[2].find(":10: scale must be 1 to 8"), std::string::npos);
  EXPECT_NE(result.warnings[3].find(":11: fullscreen must be"), std::string::npos);
  // Whoever reads the warning wrote a settings file, so it must name the setting as written there
  // and not as a command-line option.
  for (const auto& warning : result.warnings)
    EXPECT_EQ(warning.find("--"), std::string::npos) << "told as an option: " << warning;
}

TEST(configFile, aspectAsASwitchOrAModeAndThePacing) {
  const struct {
    const char* line;
    aspectMode aspect;
  } cases[] = {
      {"aspect = true", aspectMode::nearestRows}, {"aspect = yes", aspectMode::nearestRows},
      {"aspect = smooth", aspectMode::smooth},    {"aspect = nearest", aspectMode::nearestRows},
      {"aspect = false", aspectMode::square},     {"aspect = off", aspectMode::square},
  };
  for (const auto& c : cases) {
    // The pacing line after each aspect line shows that the aspect argument does not swallow or
    // upset the one that follows.
    auto result = parseConfig(std::string(c.line) + "\npacing = clock\n", "cfg");
    EXPECT_TRUE(result.warnings.empty()) << c.line;
    auto options = parseCommandLine(result.arguments);
    EXPECT_EQ(options.aspect, c.aspect) << c.line;
    EXPECT_EQ(options.pacing, pacingRule::clock) << c.line;
  }
  auto bad = parseConfig("aspect = blurry\npacing = soon\n", "cfg");
  EXPECT_TRUE(bad.arguments.empty());
  ASSERT_EQ(bad.warnings.size(), 2u);
  EXPECT_NE(bad.warnings[0].find(":1: aspect must be nearest, smooth or off"), std::string::npos);
  EXPECT_NE(bad.warnings[1].find(":2: pacing must be sleep or clock"), std::string::npos);
  // The command line wins: --aspect off undoes the file's aspect = true.
  auto arguments = parseConfig("aspect = true\n", "cfg").arguments;
  // Appended after the file's arguments, because the later of two equal options wins; the bare 2
  // is the level.
  arguments.insert(arguments.end(), {"--aspect", "off", "2"});
  auto options = parseCommandLine(arguments);
  EXPECT_EQ(options.aspect, aspectMode::square);
  EXPECT_EQ(options.levelArgument, 2);
}

TEST(configFile, theCommandLineWinsOverTheFile) {
  auto arguments = parseConfig("scale = 2\nfire = lctrl\ndata = fromfile\n", "cfg").arguments;
  for (const char* argument : {"--scale", "4", "--data", "fromcommandline", "5"})
    arguments.push_back(argument);
  // Scale and data are given twice and take the later value. Fire is given only by the file, so
  // lctrl survives.
  auto options = parseCommandLine(arguments);
  EXPECT_EQ(options.scale, 4);
  EXPECT_EQ(options.fireKey, SDLK_LCTRL);
  EXPECT_EQ(options.dataDirectory, "fromcommandline");
  EXPECT_EQ(options.levelArgument, 5);
}

TEST(configFile, byteOrderMarkTrailingCommentsAndTheHomeFolderAsUsersExpect) {
  const char* home = std::getenv("HOME");
  // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
  // returned.
  const std::string previousHome = home != nullptr ? home : "";
  setenv("HOME", "/home/player", 1);
  auto result = parseConfig(
      "\xEF\xBB\xBFscale = 2   # twice as large\n"
      "data = ~/games/#1 data\t# a '#' inside a word stays\n"
      "screenshots = ~\n"
      "fire = space# no space before it: part of the value\n"
      "fullscreen = true\t#tab\r\n"
      "  # an indented comment\n",
      "cfg");
  // A # opens a comment only at the start of a line's text or after a space or tab: "/#1 data"
  // keeps its #, "\t#tab" is dropped. The byte order mark and the carriage return vanish too, and
  // ~ expands both alone and before a slash. Fire is missing because "space#..." names no key.
  const std::vector<std::string> arguments = {
      "--scale",      "2",           "--data", "/home/player/games/#1 data", "--screenshots",
      "/home/player", "--fullscreen"};
  EXPECT_EQ(result.arguments, arguments);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("cfg:4: fire: unknown key 'space#"), std::string::npos)
      << result.warnings[0];
  setenv("HOME", previousHome.c_str(), 1);
}

TEST(configFile, bytesThatWouldNotPrintAreEscapedInWarnings) {
  // The literal is split after \x01 because the a of "ale" is a hex digit and would be read as
  // part of the escape. The file name holds a tab, so it must come out escaped as well.
  auto result = parseConfig(
      "sc\x01"
      "ale = 2\nfire = \xFF\x1B[2J\ndata\x7F\n",
      "a\tb.cfg");
  ASSERT_EQ(result.warnings.size(), 3u);
  EXPECT_EQ(result.warnings[0], "a\\x09b.cfg:1: unknown setting 'sc\\x01ale' (line skipped)");
  EXPECT_NE(result.warnings[1].find("unknown key '\\xFF\\x1B[2J'"), std::string::npos)
      << result.warnings[1];
  EXPECT_NE(result.warnings[2].find("not 'data\\x7F'"), std::string::npos) << result.warnings[2];
}

TEST(configFile, aFolderOrAnUnreadableFileInItsPlaceIsOneWarning) {
  testing::temporaryDirectory home;
  std::filesystem::create_directories(home.path() / "folder.cfg");
  auto folder = readConfigFile(home.path() / "folder.cfg");
  EXPECT_TRUE(folder.arguments.empty());
  ASSERT_EQ(folder.warnings.size(), 1u);
  EXPECT_NE(folder.warnings[0].find("is a folder, not a settings file"), std::string::npos);
  EXPECT_TRUE(readConfigFile(home.path() / "none.cfg").warnings.empty()) << "no file, no word";
  // Seven bytes with no newline at the end: the last line counts even when nothing terminates it.
  const uint8_t text[] = {'s', 'c', 'a', 'l', 'e', '=', '4'};
  auto path = home.write("sablewind.cfg", text);
  EXPECT_EQ(readConfigFile(path).arguments, (std::vector<std::string>{"--scale", "4"}));
}

// A value pasted by mistake (a whole file on one line) is not echoed whole: the warning stays
// one short line that says how long the value was.
TEST(configFile, aLongValueIsCutInItsWarning) {
  const std::string value(100000, 'x');
  // The é takes two bytes in UTF-8, so the second value is 2 + 300 = 302 bytes long; the length
  // told is in bytes, not characters.
  auto result = parseConfig("fire = " + value + "\nscale = \xC3\xA9" + std::string(300, 'y'),
                            "sablewind.cfg");
  ASSERT_EQ(result.warnings.size(), 2u);
  for (const auto& warning : result.warnings) EXPECT_LT(warning.size(), 600u) << warning;
  EXPECT_NE(result.warnings[0].find("'" + std::string(kLongestQuoted, 'x') + "...' (100000 bytes)"),
            std::string::npos)
      << result.warnings[0];
  EXPECT_NE(result.warnings[1].find("(302 bytes)"), std::string::npos) << result.warnings[1];
}

// The folders the file names keep their line, for the messages when they are used.
TEST(configFile, foldersKeepTheLineThatNamedThem) {
  auto result = parseConfig("data = a\nscale = 2\nscreenshots = s\ndata = b\n", "my.cfg");
  EXPECT_EQ(result.origins, (std::map<std::string, std::string>{{"data", "my.cfg:4"},
                                                                {"screenshots", "my.cfg:3"}}));
}

}  // namespace
}  // namespace Sablewind
