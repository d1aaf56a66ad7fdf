/*
 * Runs the tool's pack and unpack commands as a user would and judges them by exit code, stderr
 * and the files left on disk. Each test works in its own temporary directory: it writes an input
 * there, runs the tool, then reads the result back. Failures split in two: exit 1 with one line
 * for data that cannot be processed, exit 2 with a message and the usage for a bad command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "authoring/packer.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::namesIn;
using testing::programResult;
using testing::runTool;
using testing::temporaryDirectory;

// Counts newline characters, so a last line without its newline is not counted.
std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Compressible data in whole 160-byte lines, so a reinterleave layer has nothing to pad. The value
// changes by bands of 320 bytes: zeros, then 0 to 7 repeating, then the same doubled. Byte 645 is
// in band 2 and 645 % 8 is 5, so it holds 10.
byteBuffer picture(std::size_t lines) {
  byteBuffer bytes(lines * 160);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i / 320 % 3 * (i % 8));
  return bytes;
}

TEST(packCommand, packThenUnpackGivesBackTheFile) {
  struct chainCase {
    std::vector<std::string> options;
    uint8_t layers;
  };
  // The number is the layer count expected in the packed file's first byte; without options it is
  // 1, as for a single lz.
  const chainCase cases[] = {{{}, 1},
                             {{"--layers", "lz"}, 1},
                             {{"--layers", "reinterleave,lz"}, 2},
                             {{"--layers", "lz,lz,lz"}, 3}};
  const byteBuffer data = picture(100);
  for (const auto& [options, layers] : cases) {
    SCOPED_TRACE(layers);
    temporaryDirectory directory;
    auto in = directory.write("picture", data);
    std::vector<std::string> arguments = {"pack"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {in.string(), (directory.path() / "packed").string()});
    programResult packed = runTool(arguments);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(directory.read("packed")[0], layers);

    programResult unpacked = runTool(
        {"unpack", (directory.path() / "packed").string(), (directory.path() / "out").string()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    EXPECT_EQ(directory.read("out"), data);
    // The exact listing also catches a temporary file left behind by either command.
    EXPECT_EQ(namesIn(directory.path()), (std::vector<std::string>{"out", "packed", "picture"}));
  }
}

TEST(packCommand, unpackCopiesAFileWithoutLayers) {
  temporaryDirectory directory;
  // A valid signature with a layer count of 0: the output must keep all five bytes, header
  // included.
  const byteBuffer raw = {0, 'L', 'O', 'B', 42};
  auto in = directory.write("raw", raw);
  programResult result = runTool({"unpack", in.string(), (directory.path() / "out").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(directory.read("out"), raw);
}

TEST(packCommand, invalidDataFailsWithOneLineAndLeavesNoOutput) {
  temporaryDirectory directory;
  // One layer is declared, and the byte after the signature, 7, is the method the error must name.
  auto in = directory.write("broken", byteBuffer{1, 'L', 'O', 'B', 7, 0, 0, 16, 0, 0, 0, 0});
  auto out = directory.path() / "out";
  programResult result = runTool({"unpack", in.string(), out.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(lineCount(result.err), 1u);
  EXPECT_NE(result.err.find(in.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("unknown packing method 7"), std::string::npos) << result.err;
  EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"broken"});

  directory.write("out", byteBuffer{'o', 'l', 'd'});
  EXPECT_EQ(runTool({"unpack", in.string(), out.string()}).exitCode, 1);
  EXPECT_EQ(directory.read("out"), (byteBuffer{'o', 'l', 'd'})) << "an earlier output stays";
}

TEST(packCommand, dataThatCannotDecodeInPlaceIsPackedOnlyWithPadding) {
  temporaryDirectory directory;
  std::mt19937 random(5);
  byteBuffer noisy(3000);
  // The fixed seed gives the same bytes on every run; the cast keeps the low 8 bits of each
  // number.
  for (auto& byte : noisy) byte = static_cast<uint8_t>(random());
  auto in = directory.write("noisy", noisy);
  auto packed = directory.path() / "packed";
  programResult refused = runTool({"pack", in.string(), packed.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(lineCount(refused.err), 1u) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(packed));

  ASSERT_EQ(runTool({"pack", "--pad", in.string(), packed.string()}).exitCode, 0);
  ASSERT_EQ(runTool({"unpack", packed.string(), (directory.path() / "out").string()}).exitCode, 0);
  byteBuffer out = directory.read("out");
  // Padding makes the output longer than the input. This must stop the test on failure, since the
  // comparison below reads 3000 bytes of out.
  ASSERT_GT(out.size(), noisy.size());
  EXPECT_TRUE(std::equal(noisy.begin(), noisy.end(), out.begin()));
}

TEST(packCommand, badArgumentsPrintOneLineAndTheUsage) {
  temporaryDirectory directory;
  const std::string in = directory.write("in", picture(1)).string();
  const std::string out = (directory.path() / "out").string();
  // The input file is valid, so only the arguments can cause the failure.
  const std::vector<std::vector<std::string>> cases = {
      {"pack"},
      {"pack", in},
      {"pack", "--layers"},
      {"pack", "--layers", "lz,zip", in, out},
      {"pack", "--layers", "", in, out},
      {"pack", "--fast", in, out},
      {"unpack", in},
      {"unpack", in, out, out},
  };
  for (const auto& arguments : cases) {
    // The first case has no second argument to show.
    SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : arguments[0]);
    programResult result = runTool(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(lineCount(result.err), 2u) << result.err;
    EXPECT_NE(result.err.find("usage: sablewind-tool " + arguments[0]), std::string::npos)
        << result.err;
  }
  EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"in"});
}

}  // namespace
}  // namespace Sablewind
