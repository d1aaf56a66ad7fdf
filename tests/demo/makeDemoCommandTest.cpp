#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "authoring/demo/demoDataSet.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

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

// The tool creates the folder (and its parents) and writes exactly the data set there.
TEST(makeDemoCommandTest, writesTheDataSetIntoANewFolderAndNothingElse) {
  testing::temporaryDirectory parent;
  const auto result = makeDemo({"games/demo"}, parent.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err.find("sablewind-tool: "), std::string::npos) << result.err;
  std::set<std::string> expected;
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
  const std::vector<std::vector<std::string>> refused = {{},    {"one", "two"}, {"--force"},
                                                         {"-"}, {""},           {"a-file"}};
  for (const auto& arguments : refused) {
    SCOPED_TRACE(arguments.empty() ? std::string("no argument") : "'" + arguments[0] + "'");
    const auto result = makeDemo(arguments, parent.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("usage: sablewind-tool make-demo OUTDIR"), std::string::npos)
        << result.err;
    EXPECT_EQ(filesBelow(parent.path()), std::set<std::string>{"a-file"});
  }
}

// Existing files of the folder that are not the data set's stay as they were; the data set's
// own files are replaced.
TEST(makeDemoCommandTest, replacesItsOwnFilesInAnExistingFolder) {
  testing::temporaryDirectory folder;
  const std::vector<uint8_t> stale{1, 2, 3};
  folder.write("Game", stale);
  folder.write("notes.txt", stale);
  const auto result = makeDemo({"."}, folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(folder.read("notes.txt"), stale);
  EXPECT_EQ(folder.read("Game"), demo::buildDemoDataSet().front().bytes);
}

}  // namespace
}  // namespace Sablewind
