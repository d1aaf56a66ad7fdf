#include <gtest/gtest.h>

#include <stdexcept>

#include "app/commandLine.h"
#include "engine/engine.h"

namespace Sablewind {
namespace {

struct levelCase {
  std::vector<std::string> arguments;
  int32_t level;
};

TEST(levelArgument, isReadWithAtoiAndClampedToOneToSix) {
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
  };
  for (const auto& c : cases) {
    auto options = parseCommandLine(c.arguments);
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
  ASSERT_EQ(options.events.size(), 3u);
  EXPECT_EQ(options.events[0].pass, 3u);
  EXPECT_EQ(options.events[0].key, SDLK_RCTRL);
  EXPECT_EQ(options.events[1].key, SDLK_LEFT);
  EXPECT_TRUE(options.events[2].close);
  EXPECT_EQ(options.events[2].pass, 9u);
  EXPECT_EQ(options.dumpPath, "out.png");
  EXPECT_FALSE(options.levelArgument.has_value());
}

TEST(commandLine, rejectsMalformedOptionsWithAMessage) {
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
