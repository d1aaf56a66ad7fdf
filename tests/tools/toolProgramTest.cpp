/*
 * Runs the command-line tool the way a user would and checks its exit code and what it prints on
 * its two output streams. The exit codes tell the outcomes apart: 0 for success, 1 for a problem
 * with the data or a failed run, 2 for a command line the tool cannot take. Folders and data come
 * from temporary directories and demo copies, so each test starts from its own state.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

using testing::programResult;
using testing::runProgram;
using testing::runTool;
using testing::temporaryDirectory;

// getline drops the newline, and a closing newline adds no empty entry: "a\nb\n" gives two lines,
// and empty text gives none. Callers can therefore take back() as the last line printed, once they
// know the list is not empty.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(toolProgram, versionHelpAndUnknownCommands) {
  for (const char* option : {"-v", "--version"}) {
    const programResult version = runTool({option});
    EXPECT_EQ(version.exitCode, 0) << option;
    EXPECT_EQ(version.out, "sablewind-tool " SABLEWIND_VERSION "\n") << option;
  }
  const programResult help = runTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const auto& line : linesOf(help.out)) EXPECT_LE(line.size(), 80u) << line;
  // The newline and two spaces in front tie each name to the start of a line of the command list,
  // so a mention in running text does not count. The space after it keeps "import" from being
  // satisfied by "import-picture".
  for (const char* command : {"\n  export ", "\n  import ", "\n  info ", "\n  unpack "})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  EXPECT_NE(help.out.find("9-bit palette"), std::string::npos);
  const programResult unknown = runTool({"-x"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err,
            "sablewind-tool: unknown command '-x' (sablewind-tool --help lists the commands)\n");
}

// Without --data the tool looks where the engine does, the demo data set last, and says so.
TEST(toolProgram, withoutDataTheDemoDataSetIsTakenAsTheEngineTakesIt) {
  temporaryDirectory folder;
  // The environment variable and the last argument both name the fresh, empty folder, so that game
  // data installed for the user who runs the tests is not found before the demo.
  const programResult result =
      runProgram({SABLEWIND_TOOL, "info"}, {"XDG_DATA_HOME=" + folder.path().string()},
                 folder.path().string());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("no problems found\n"), std::string::npos) << result.out;
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The places listed after "or" are left unchecked.
  EXPECT_EQ(result.err.rfind("sablewind-tool: no game image in data/Game or ", 0), 0u)
      << result.err;
  EXPECT_NE(result.err.find("; showing the demo data set in "), std::string::npos) << result.err;
}

TEST(toolProgram, aMissingDataFolderSaysWhatToDoWithTheTool) {
  temporaryDirectory folder;
  // info accepts a named folder without a game image, so only its absence is reported. export
  // needs the image and takes the longer search in locateData, which is why its message below
  // differs.
  const programResult result = runTool({"info", "--data", (folder.path() / "none").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("no such directory"), std::string::npos) << result.err;
  const programResult exported = runTool({"export", "--data", (folder.path() / "none").string(),
                                          "--native", (folder.path() / "out").string()});
  EXPECT_EQ(exported.exitCode, 1);
  EXPECT_NE(exported.err.find("(the folder does not exist); copy the game's data files into "
                              "that folder or name another with --data DIR\n"),
            std::string::npos)
      << exported.err;
  EXPECT_EQ(exported.err.find("point the engine"), std::string::npos) << exported.err;
}

// The tool's warnings about the data are its own, not the engine's ("sablewind: ...").
TEST(toolProgram, warningsAboutTheDataNameTheTool) {
  testing::demoCopy copy;
  copy.remove("Tessary");
  temporaryDirectory out;
  const programResult result =
      runTool({"export", "--data", copy.data().string(), (out.path() / "pictures").string()});
  // A missing file is only a warning here: the export carries on with the rest and still succeeds.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("sablewind-tool: warning: Tessary: missing\n"), std::string::npos)
      << result.err;
  for (const auto& line : linesOf(result.err))
    EXPECT_EQ(line.rfind("sablewind-tool: ", 0), 0u) << line;
}

// Short of memory, a command ends in one line and exit 1 (see the engine's test of the same).
TEST(toolProgram, shortOfMemoryACommandEndsInOneLineAndExitOne) {
#if defined(SABLEWIND_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
#endif
  temporaryDirectory folder;
  int outOfMemory = 0;
  // Thirteen limits, 16 to 64 MB in steps of 4, are tried because the point where memory runs out
  // is not fixed. Each run may succeed or fail, but in no other way than with exit 0 or 1.
  for (int megabytes = 16; megabytes <= 64; megabytes += 4) {
    // Each limit gets an output folder of its own, so what one run leaves behind cannot make the
    // next one refuse its folder.
    const auto out = folder.path() / std::to_string(megabytes);
    const auto run = testing::runWithMemoryLimit(
        megabytes,
        {SABLEWIND_TOOL, "export", "--data", testing::demoDataDirectory().string(), out.string()});
    if (!run) continue;
    const programResult& result = *run;
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1)
        << megabytes << " MB: exit " << result.exitCode << ", " << result.err;
    if (result.exitCode != 1) continue;
    const auto lines = linesOf(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("sablewind-tool: ", 0), 0u) << megabytes << " MB: " << result.err;
    // The comparison adds 1 or 0. Other errors with exit 1 are tolerated, so the count is needed
    // to show that the case under test came up at all.
    outOfMemory += lines.back() == "sablewind-tool: out of memory";
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran the tool out of memory";
}

}  // namespace
}  // namespace Sablewind
