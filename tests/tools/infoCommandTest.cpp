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
// A page without its end mark is read no further than its room (724 bytes for page 7) and 128
// lines, however far its lines run on in the image; the report shows 100 lines at most.
TEST(infoCommand, aTextPageWithoutItsEndMarkIsCutAndSaysSo) {
  struct pageCase {
    std::size_t codes;   // of each line
    std::size_t runsTo;  // the bytes of lines from the page on; the image goes on after them
    std::string lines;   // as shown: one line for each line of the page shown, then the note
    std::string problem;
  };
  const std::string longLine = "    row 0, column 0: \"" + std::string(200, 'A') + "\"\n";
  const std::string emptyLine = "    row 0, column 0: \"\"\n";
  std::string hundredEmpty;
  for (int line = 0; line < 100; ++line) hundredEmpty += emptyLine;
  const pageCase cases[] = {
      {300, 2u << 20,
       longLine + longLine + "    row 0, column 0: \"" + std::string(116, 'A') + "\"\n" +
           "    (not shown: 0 more lines and 200 more codes of the lines above)\n",
       "text screen 7 has no end mark 0xFE within the 724 bytes the image holds for it"},
      {0, 724,
       hundredEmpty + "    (not shown: 28 more lines and 0 more codes of the lines above)\n",
       "text screen 7 has more than 128 lines, more than a page shows"},
  };
  for (const auto& [codes, runsTo, lines, problem] : cases) {
    SCOPED_TRACE(problem);
    demoCopy copy;
    std::vector<uint8_t> image = copy.gameImage();
    const std::size_t screen7 = gameImage::kTextScreens[7];
    std::vector<uint8_t> line(2, 0);
    line.insert(line.end(), codes, 'A');
    line.push_back(0xFF);
    std::vector<uint8_t> page;
    while (page.size() < runsTo) page.insert(page.end(), line.begin(), line.end());
    page.resize(runsTo);
    if (image.size() < screen7 + runsTo) image.resize(screen7 + runsTo);
    std::copy(page.begin(), page.end(), image.begin() + screen7);
    copy.writeGameImage(image);
    const programResult result = runTool({"info", "--data", copy.data().string()});
    EXPECT_LT(result.out.size(), 100000u);
    EXPECT_NE(result.out.find("  screen 7:\n" + lines), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Game, offset 41168: " + problem + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace Sablewind
