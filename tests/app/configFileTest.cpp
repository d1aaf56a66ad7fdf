#include <gtest/gtest.h>

#include "app/commandLine.h"
#include "app/configFile.h"

namespace Sablewind {
namespace {

TEST(configFile, turnsSettingsIntoArgumentsAndReportsBadLinesByNumber) {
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
  ASSERT_EQ(result.warnings.size(), 4u);
  EXPECT_EQ(result.warnings[0].rfind("sablewind.cfg:8: ", 0), 0u) << result.warnings[0];
  EXPECT_NE(result.warnings[1].find(":9: unknown setting 'colour'"), std::string::npos);
  EXPECT_NE(result.warnings[2].find(":10: --scale must be 1 to 8"), std::string::npos);
  EXPECT_NE(result.warnings[3].find(":11: fullscreen must be"), std::string::npos);
}

TEST(configFile, theCommandLineWinsOverTheFile) {
  auto arguments = parseConfig("scale = 2\nfire = lctrl\ndata = fromfile\n", "cfg").arguments;
  for (const char* argument : {"--scale", "4", "--data", "fromcommandline", "5"})
    arguments.push_back(argument);
  auto options = parseCommandLine(arguments);
  EXPECT_EQ(options.scale, 4);
  EXPECT_EQ(options.fireKey, SDLK_LCTRL);
  EXPECT_EQ(options.dataDirectory, "fromcommandline");
  EXPECT_EQ(options.levelArgument, 5);
}

}  // namespace
}  // namespace Sablewind
