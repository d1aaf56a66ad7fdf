#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gameImage.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

using testing::demoCopy;
using testing::demoDataDirectory;
using testing::programResult;
using testing::runTool;

TEST(infoCommand, reportsTheDemoAsValid) {
  const programResult result = runTool({"info", "--data", demoDataDirectory().string()});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  // The first two end at the bracket, so what the report puts inside it is not pinned here.
  for (const char* line : {"title pictures: $00000017 at Disk1/$00000017 (",
                           "  room pictures: $0000000c at Disk3/$0000000c (", "level 6:\n",
                           "    row 8, column 8: \"* SABLEWIND *\"\n", "no problems found\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
}

TEST(infoCommand, aBrokenCopyExitsOneWithALinePerProblem) {
  demoCopy copy;
  copy.truncate("Disk1/$00000003", 100);
  copy.remove("Disk3/$0000000a");
  const programResult result = runTool({"info", "--data", copy.data().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find("2 problems:\n"), std::string::npos) << result.out;
  // The newline and two spaces tie the match to the start of a problem's line; the reason at its
  // end is left open.
  EXPECT_NE(
      result.out.find("\n  Disk1/$00000003, offset 0: level 1's room data: does not unpack: "),
      std::string::npos);
  EXPECT_NE(
      result.out.find("\n  $0000000a, offset 0: level 5: the room pictures file is missing\n"),
      std::string::npos);
}

TEST(infoCommand, badArgumentsExitTwo) {
  struct argumentCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // The last case is well formed but names a directory that does not exist, so it gives 1, not 2.
  const argumentCase cases[] = {
      {{"info", "--data"}, 2, "--data needs a directory"},
      {{"info", "extra"}, 2, "unexpected argument 'extra'"},
      {{"info", "--data", "/nonexistent/sablewind"},
       1,
       "/nonexistent/sablewind: no such directory"},
  };
  for (const auto& [arguments, exitCode, message] : cases) {
    SCOPED_TRACE(arguments.back());
    const programResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
  const programResult help = runTool({"info", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: sablewind-tool info [--data DIR]"), std::string::npos);
}

// A text page without its end mark runs on to the end of the image: here 2 MB of 300-code
// lines, which the report used to print whole. It shows the first 100 lines of 200 codes and
// says how much it left out.
TEST(infoCommand, aTextPageWithoutItsEndMarkIsCutAndSaysSo) {
  demoCopy copy;
  std::vector<uint8_t> image = copy.gameImage();
  const std::size_t screen7 = gameImage::kTextScreens[7];
  // One line is 2 zero bytes, 300 codes and 0xFF: 303 bytes.
  std::vector<uint8_t> line(2, 0);
  line.insert(line.end(), 300, 'A');
  line.push_back(0xFF);
  // Cut where screen 7 starts, so that nothing stored after it can end the page.
  image.resize(screen7);
  while (image.size() < (2u << 20)) image.insert(image.end(), line.begin(), line.end());
  copy.writeGameImage(image);
  const programResult result = runTool({"info", "--data", copy.data().string()});
  EXPECT_LT(result.out.size(), 100000u);
  const std::string shown = "    row 0, column 0: \"" + std::string(200, 'A') + "\"\n";
  const std::size_t page = result.out.find("  screen 7:\n" + shown);
  ASSERT_NE(page, std::string::npos);
  const std::size_t cut = result.out.find(shown + "    (not shown: ", page);
  ASSERT_EQ(cut, page + 12 + 99 * shown.size()) << "100 lines are shown";
  const std::size_t noteStart = cut + shown.size();
  const std::string note =
      result.out.substr(noteStart, result.out.find('\n', noteStart) - noteStart);
  // Each of the 100 shown lines loses 300 - 200 = 100 codes, 10000 together.
  const std::string noteEnd = " more lines and 10000 more codes of the lines above)";
  // With a shorter note the subtraction below would wrap and substr would throw.
  ASSERT_GT(note.size(), noteEnd.size());
  EXPECT_EQ(note.substr(note.size() - noteEnd.size()), noteEnd) << note;
  EXPECT_NE(result.out.find("text screen 7: only the first 100 of its "), std::string::npos);
}

}  // namespace
}  // namespace Sablewind
