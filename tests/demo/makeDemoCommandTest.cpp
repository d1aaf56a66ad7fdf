#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "authoring/demo/demoDataSet.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

constexpr const char* kMarker = ".sablewind-demo";

std::set<std::string> filesBelow(const std::filesystem::path& folder) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      found.insert(std::filesystem::relative(entry.path(), folder).generic_string());
  return found;
}

testing::programResult makeDemo(const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingDirectory) {
  std::vector<std::string> command{SABLEWIND_TOOL, "make-demo"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return testing::runProgram(command, {}, workingDirectory.string());
}

// The tool creates the folder (and its parents) and writes exactly the data set there, with the
// mark that makes it its own.
TEST(makeDemoCommandTest, writesTheDataSetIntoANewFolderAndNothingElse) {
  testing::temporaryDirectory parent;
  const auto result = makeDemo({"games/demo"}, parent.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err.find("sablewind-tool: "), std::string::npos) << result.err;
  std::set<std::string> expected{std::string("games/demo/") + kMarker};
  for (const auto& file : demo::buildDemoDataSet()) {
    expected.insert("games/demo/" + file.path);
    EXPECT_EQ(parent.read("games/demo/" + file.path), file.bytes) << file.path;
  }
  EXPECT_EQ(filesBelow(parent.path()), expected);
}

TEST(makeDemoCommandTest, refusesBadArgumentsWithoutWritingAnything) {
  testing::temporaryDirectory parent;
  const std::vector<uint8_t> note{'x'};
  parent.write("a-file", note);
  const std::vector<std::vector<std::string>> refused = {
      {}, {"one", "two"}, {"--force"}, {"-"}, {""}};
  for (const auto& arguments : refused) {
    SCOPED_TRACE(arguments.empty() ? std::string("no argument") : "'" + arguments[0] + "'");
    const auto result = makeDemo(arguments, parent.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("usage: sablewind-tool make-demo OUTDIR"), std::string::npos)
        << result.err;
    EXPECT_EQ(filesBelow(parent.path()), std::set<std::string>{"a-file"});
  }
}

// A folder that holds anything but an earlier demo data set may hold a real game's files: it is
// refused with one line (exit 1) and left exactly as it was, as is a file in the folder's place.
TEST(makeDemoCommandTest, refusesAFolderOfFilesItDidNotWriteAndChangesNothing) {
  testing::temporaryDirectory folder;
  const std::vector<uint8_t> game{1, 2, 3};
  folder.write("game/Game", game);
  folder.write("game/Disk1/$00000016", game);
  folder.write("a-file", game);
  for (const char* place : {"game", "a-file"}) {
    SCOPED_TRACE(place);
    const auto result = makeDemo({place}, folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind(std::string("sablewind-tool: ") + place + ": ", 0), 0u)
        << result.err;
    EXPECT_EQ(filesBelow(folder.path()),
              (std::set<std::string>{"a-file", "game/Disk1/$00000016", "game/Game"}));
    EXPECT_EQ(folder.read("game/Game"), game);
  }
}

// Into its own earlier data set it writes again: its files are replaced, other files stay.
TEST(makeDemoCommandTest, writesAgainIntoAnEarlierDemoDataSet) {
  testing::temporaryDirectory folder;
  ASSERT_EQ(makeDemo({"demo"}, folder.path()).exitCode, 0);
  const std::vector<uint8_t> stale{1, 2, 3};
  folder.write("demo/Game", stale);
  folder.write("demo/notes.txt", stale);
  const auto result = makeDemo({"demo"}, folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(folder.read("demo/notes.txt"), stale);
  EXPECT_EQ(folder.read("demo/Game"), demo::buildDemoDataSet().front().bytes);
}

}  // namespace
}  // namespace Sablewind
