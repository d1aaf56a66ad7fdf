/*
 * Feeds argument lists to parseCommandLine and checks the options that come back, mostly through
 * tables of cases run in a loop. Some results take a second step: the level goes through
 * levelFromArgument and engine::clampLevel, the pacing through pacingOf, which fills in a default
 * when none was chosen. Refused input must throw std::invalid_argument, and one table also checks
 * the words of the message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/commandLine.h"
#include "engine/engine.h"

namespace Sablewind {
namespace {

// One argument list and the level that must come out once reading and clamping are both done.
struct levelCase {
  std::vector<std::string> arguments;
  int32_t level;
};

TEST(levelArgument, isReadWithAtoiAndClampedToOneToSix) {
  // A number out of range falls back to 1 and not to the nearest bound, so 7 gives 1, not 6. Text
  // is read up to its first non-digit: 3abc is 3, while word is 0 and so ends as 1. In --data 4 3
  // the 4 belongs to --data, and of two free words the first counts.
  const levelCase cases[] = {
      {{}, 1},
      {{"6"}, 6},
      {{"0"}, 1},
      {{"7"}, 1},
      {{"-2"}, 1},
      {{"word"}, 1},
      {{"3abc"}, 3},
      {{"  4"}, 4},
      {{"2", "5"}, 2},
      {{"--headless", "5", "--frames", "3"}, 5},
      {{"--data", "4", "3"}, 3},
      {{"--", "--help"}, 1},
      {{"--", "-3"}, 1},
      {{"-4"}, 1},
      {{"--", "5", "6"}, 5},
  };
  for (const auto& c : cases) {
    auto options = parseCommandLine(c.arguments);
    // With no level word the argument is an empty optional, which levelFromArgument must accept;
    // the empty list still ends as level 1.
    EXPECT_EQ(engine::clampLevel(levelFromArgument(options.levelArgument)), c.level)
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(commandLine, readsEveryOption) {
  auto options =
      parseCommandLine({"--data", "dir", "--headless", "--frames", "12", "--release", "3:fire",
                        "--release=4:left", "--close", "9", "--dump", "out.png"});
  EXPECT_EQ(options.dataDirectory, "dir");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12u);
  // Releases and the close request share one list; the assertion stops the test before the
  // indexing below could run past a shorter one.
  ASSERT_EQ(options.events.size(), 3u);
  EXPECT_EQ(options.events[0].pass, 3u);
  // No --fire was given, so the name fire stands for the default, right Ctrl.
  EXPECT_EQ(options.events[0].key, SDLK_RCTRL);
  EXPECT_EQ(options.events[1].key, SDLK_LEFT);
  EXPECT_TRUE(options.events[2].close);
  EXPECT_EQ(options.events[2].pass, 9u);
  EXPECT_EQ(options.dumpPath, "out.png");
  // Each free word above belongs to an option, so none is left over as the level.
  EXPECT_FALSE(options.levelArgument.has_value());
}

TEST(commandLine, shortFormsWindowedAndTheEndOfTheOptions) {
  EXPECT_TRUE(parseCommandLine({"-h"}).help);
  EXPECT_TRUE(parseCommandLine({"-v"}).version);
  auto ended = parseCommandLine({"--", "--help", "-v"});
  EXPECT_FALSE(ended.help);
  EXPECT_FALSE(ended.version);
  // The word --help holds no number and so reads as 0; an empty optional would not equal 0, so
  // this proves the word was taken.
  EXPECT_EQ(ended.levelArgument, 0) << "after -- an option is the level argument";
  // Of two opposite switches the later one wins.
  EXPECT_FALSE(parseCommandLine({"--fullscreen", "--windowed"}).fullscreen);
  EXPECT_TRUE(parseCommandLine({"--windowed", "--fullscreen"}).fullscreen);
}

// --aspect takes a mode when a word follows; a level number after it stays the level.
TEST(commandLine, aspectWithOrWithoutItsModeAndThePacing) {
  // A number or an option after --aspect is not taken as its mode: in --aspect -2 the -2 stays the
  // level. After -- even smooth is a level word and reads as 0, whereas nullopt means there was no
  // level word at all.
  const struct {
    std::vector<std::string> arguments;
    aspectMode aspect;
    std::optional<int32_t> level;
  } cases[] = {
      {{}, aspectMode::square, std::nullopt},
      {{"--aspect"}, aspectMode::nearestRows, std::nullopt},
      {{"--aspect", "3"}, aspectMode::nearestRows, 3},
      {{"--aspect", "-2"}, aspectMode::nearestRows, -2},
      {{"--aspect", "smooth", "4"}, aspectMode::smooth, 4},
      {{"--aspect=smooth"}, aspectMode::smooth, std::nullopt},
      {{"--aspect", "nearest"}, aspectMode::nearestRows, std::nullopt},
      {{"--aspect", "--headless"}, aspectMode::nearestRows, std::nullopt},
      {{"--aspect", "smooth", "--aspect", "off"}, aspectMode::square, std::nullopt},
      {{"--aspect", "--", "smooth"}, aspectMode::nearestRows, 0},
  };
  for (const auto& c : cases) {
    auto options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.aspect, c.aspect) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(options.levelArgument, c.level) << ::testing::PrintToString(c.arguments);
  }

  // Without --pacing: the fixed sleep, or none at all when headless; a chosen rule wins.
  EXPECT_EQ(pacingOf(parseCommandLine({})), pacingRule::fixedSleep);
  EXPECT_EQ(pacingOf(parseCommandLine({"--headless"})), pacingRule::none);
  EXPECT_EQ(pacingOf(parseCommandLine({"--pacing", "clock"})), pacingRule::clock);
  EXPECT_EQ(pacingOf(parseCommandLine({"--headless", "--pacing=clock"})), pacingRule::clock);
  // The last --pacing counts, and a chosen sleep stays in force although headless alone would mean
  // none.
  EXPECT_EQ(pacingOf(parseCommandLine({"--pacing", "clock", "--pacing", "sleep", "--headless"})),
            pacingRule::fixedSleep);
  EXPECT_EQ(parseCommandLine({"--dump-shown", "shown.png"}).dumpShownPath, "shown.png");
}

TEST(commandLine, keyNamesInAnyCaseLettersAndFireAsTheChosenKey) {
  // The second case puts --fire after the release that names fire and still expects q, so the name
  // can be resolved only once the later arguments have been read.
  const struct {
    std::vector<std::string> arguments;
    SDLKey fire;
    SDLKey released;
  } cases[] = {
      {{"--fire", "SPACE", "--release", "5:fire"}, SDLK_SPACE, SDLK_SPACE},
      {{"--release", "5:Fire", "--fire", "q"}, SDLK_q, SDLK_q},
      {{"--fire", "RCtrl", "--release", "5:LCTRL"}, SDLK_RCTRL, SDLK_LCTRL},
      {{"--fire", "Z", "--release", "5:escape"}, SDLK_z, SDLK_ESCAPE},
      {{"--release", "5:F12"}, SDLK_RCTRL, SDLK_F12},
      {{"--fire", "tab", "--release", "5:Up"}, SDLK_TAB, SDLK_UP},
  };
  for (const auto& c : cases) {
    auto options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.fireKey, c.fire) << ::testing::PrintToString(c.arguments);
    ASSERT_EQ(options.events.size(), 1u);
    EXPECT_EQ(options.events[0].key, c.released) << ::testing::PrintToString(c.arguments);
  }
}

// The one-line message says what is wrong and, for keys, what would be right.
TEST(commandLine, refusalsSayWhatIsWrong) {
  // The field says holds a fragment the message must contain. Limits go by value, not by length:
  // 4294967296 is one above the 32-bit maximum, and leading zeros do not change that 9999999999 is
  // too large.
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--fire", "bogus"}, "unknown key 'bogus'; the keys are rctrl, lctrl, space, return"},
      {{"--fire", "up"}, "up is an arrow key"},
      {{"--fire", "LEFT"}, "left is an arrow key"},
      {{"--fire", "f12"}, "f12 takes screenshots; the fire key can be rctrl"},
      {{"--fire", "Escape"}, "escape quits"},
      {{"--fire", "fire"}, "unknown key 'fire'"},
      {{"--release", "3:nokey"}, "the keys are fire (the fire key), rctrl"},
      {{"--frames", "99999999999"}, "--frames 99999999999 is too large (at most 4294967295)"},
      {{"--frames", "4294967296"}, "too large"},
      {{"--close", "00000000000000000000009999999999"}, "too large"},
      {{"--frames", "1e3"}, "--frames needs a whole number, not '1e3'"},
      {{"--scale", "-1"}, "--scale must be 1 to 8 or auto, not '-1'"},
      {{"--scale", "0"}, "must be 1 to 8"},
      {{"--scale", "99999999999"}, "must be 1 to 8"},
      {{"--data", ""}, "--data needs a name"},
      {{"--dump="}, "--dump needs a name"},
      {{"--screenshots", ""}, "--screenshots needs a name"},
      {{"--aspect", "smoth"}, "--aspect must be nearest, smooth or off, not 'smoth'"},
      {{"--aspect="}, "--aspect must be nearest, smooth or off, not ''"},
      {{"--pacing", "fast"}, "--pacing must be sleep or clock, not 'fast'"},
      {{"--pacing"}, "--pacing needs a value"},
      {{"--dump-shown", ""}, "--dump-shown needs a name"},
      {{"-x"}, "unknown option '-x'"},
      {{"--bogus\x01"}, "unknown option '--bogus\\x01'"},
  };
  for (const auto& c : cases) {
    // Caught by hand because the text matters too; another type of exception would leave the loop
    // and fail the test.
    try {
      parseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.arguments);
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // The largest 32-bit value itself is still accepted.
  EXPECT_EQ(parseCommandLine({"--frames", "4294967295"}).frames, 4294967295u);
  EXPECT_EQ(parseCommandLine({"--frames", "0007"}).frames, 7u);
}

TEST(commandLine, rejectsMalformedOptionsWithAMessage) {
  // Passes count from 1, so 0:up is refused. A switch such as --headless takes no value, while
  // --frames and --data at the end of the list lack theirs.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "x"},
      {"--frames", "-1"},
      {"--release", "3"},
      {"--release", "0:up"},
      {"--release", "3:nokey"},
      {"--close", "abc"},
      {"--headless=yes"},
      {"--data"},
  };
  for (const auto& arguments : cases)
    EXPECT_THROW(parseCommandLine(arguments), std::invalid_argument)
        << ::testing::PrintToString(arguments);
}

}  // namespace
}  // namespace Sablewind
