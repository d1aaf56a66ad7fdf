#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "authoring/packer.h"
#include "graphics/pngFile.h"
#include "support/fileSizeLimit.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::programResult;
using testing::runTool;
using testing::temporaryDirectory;

const std::vector<uint8_t> kOld{'o', 'l', 'd'};

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

// Noisy bytes that pack to several kilobytes.
std::vector<uint8_t> noise(std::size_t length) {
  std::vector<uint8_t> bytes(length);
  uint32_t state = 12345;
  for (auto& byte : bytes) byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
  return bytes;
}

// A command that writes one file, with its input prepared in a folder.
struct writerCase {
  const char* command;
  fs::path (*input)(const temporaryDirectory& inputs);
};

fs::path packedInput(const temporaryDirectory& inputs) {
  const packLayer lz[] = {packLayer::lz};
  return inputs.write("packed", writePackedFile(noise(20000), lz, packTail::mayPad));
}
fs::path rawInput(const temporaryDirectory& inputs) {
  return inputs.write("raw", noise(20000));
}
fs::path pngInput(const temporaryDirectory& inputs) {
  rgbPicture picture{320, 200, {}};
  picture.rgb = noise(320 * 200 * 3);
  writePng(inputs.path() / "picture.png", picture);
  return inputs.path() / "picture.png";
}

const writerCase kWriters[] = {
    {"unpack", packedInput}, {"pack", rawInput}, {"import-picture", pngInput}};

std::vector<std::string> commandLine(const writerCase& writer, const fs::path& input,
                                     const fs::path& output) {
  std::vector<std::string> command{SABLEWIND_TOOL, writer.command, input.string(), output.string()};
  // Noise has no LZ stream that decodes in place unless it may be padded.
  if (std::string(writer.command) == "pack") command.push_back("--pad");
  return command;
}

// A write that fails (here a file size limit, as a full disk does) leaves the output that was
// there, leaves no temporary file, and says so in one line that names the output and the
// system's reason. Without the limit the same command writes an output of the longest name a
// file system takes.
TEST(outputSafety, aFailedWriteKeepsTheOldOutputAndNamesIt) {
  for (const writerCase& writer : kWriters) {
    SCOPED_TRACE(writer.command);
    temporaryDirectory inputs;
    temporaryDirectory outputs;
    const fs::path input = writer.input(inputs);
    const fs::path output = outputs.write(std::string(255, 'o'), kOld);
    const programResult failed =
        testing::runWithFileSizeLimit(commandLine(writer, input, output), 1);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err,
              "sablewind-tool: " + output.string() + ": cannot be written: File too large\n");
    EXPECT_EQ(fileBytes(output), kOld);
    EXPECT_EQ(namesIn(outputs.path()), std::vector<std::string>{output.filename().string()});

    const programResult written = testing::runProgram(commandLine(writer, input, output));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_GT(fileBytes(output).size(), kOld.size());
    EXPECT_EQ(namesIn(outputs.path()), std::vector<std::string>{output.filename().string()});
  }
}

// Given a FIFO (or a device) as its output, a command writes through it and leaves it what it
// was; it used to put a regular file in its place.
TEST(outputSafety, aFifoOutputIsWrittenThroughAndStaysAFifo) {
  for (const writerCase& writer : kWriters) {
    SCOPED_TRACE(writer.command);
    temporaryDirectory inputs;
    const fs::path input = writer.input(inputs);
    const fs::path fifo = inputs.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> received;
    std::thread reader([&] { received = fileBytes(fifo); });
    const programResult result = testing::runProgram(commandLine(writer, input, fifo));
    // Should the command not have opened the FIFO, the reader still waits: let it go.
    if (const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);
    reader.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(received.empty());
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

// The same file as input and output, by any spelling or through a link, is refused and the
// input stays as it was.
TEST(outputSafety, theInputFileIsNeverTheOutput) {
  for (const writerCase& writer : kWriters) {
    SCOPED_TRACE(writer.command);
    temporaryDirectory inputs;
    const fs::path input = writer.input(inputs);
    const std::vector<uint8_t> before = fileBytes(input);
    fs::create_symlink(input, inputs.path() / "link");
    for (const fs::path& output :
         {inputs.path() / "." / input.filename(), inputs.path() / "link"}) {
      const programResult result = testing::runProgram(commandLine(writer, input, output));
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.err, "sablewind-tool: " + output.string() +
                                ": is the input file itself; name another output\n");
      EXPECT_EQ(fileBytes(input), before);
    }
  }
}

// The commands that write a folder of files fail the same way: one line naming the file that
// could not be written, the files already there unchanged, no temporary file left.
TEST(outputSafety, folderWritersKeepTheirFilesWhenAWriteFails) {
  temporaryDirectory outputs;
  ASSERT_EQ(runTool({"make-demo", (outputs.path() / "demo").string()}).exitCode, 0);
  ASSERT_EQ(runTool({"export", "--data", testing::demoDataDirectory().string(),
                     (outputs.path() / "export").string()})
                .exitCode,
            0);
  const std::vector<std::string> before = namesIn(outputs.path());
  const std::vector<uint8_t> game = fileBytes(outputs.path() / "demo" / "Game");
  const std::vector<uint8_t> logo = fileBytes(outputs.path() / "export" / "logo-tessary.png");
  struct folderCase {
    std::vector<std::string> arguments;
    fs::path firstLargeFile;
  };
  const folderCase cases[] = {
      {{"make-demo", (outputs.path() / "demo").string()}, outputs.path() / "demo" / "Game"},
      {{"export", "--data", testing::demoDataDirectory().string(),
        (outputs.path() / "export").string()},
       outputs.path() / "export" / ".sablewind-export"},
  };
  for (const auto& [arguments, firstLargeFile] : cases) {
    SCOPED_TRACE(arguments[0]);
    std::vector<std::string> command{SABLEWIND_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const programResult result = testing::runWithFileSizeLimit(command, 1);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "sablewind-tool: " + firstLargeFile.string() +
                              ": cannot be written: File too large\n");
  }
  EXPECT_EQ(namesIn(outputs.path()), before);
  EXPECT_EQ(fileBytes(outputs.path() / "demo" / "Game"), game);
  EXPECT_EQ(fileBytes(outputs.path() / "export" / "logo-tessary.png"), logo);
}

// The names below the output folder of make-demo and make-icon are their own: a link there (to
// a file or a folder outside) is replaced, never written through, and a FIFO of a data file's
// name is replaced without waiting for a reader.
TEST(outputSafety, folderWritersReplaceWhatIsAtTheirOwnNames) {
  temporaryDirectory place;
  const fs::path demo = place.path() / "demo";
  const fs::path icons = place.path() / "icons";
  ASSERT_EQ(runTool({"make-demo", demo.string()}).exitCode, 0);
  const fs::path victim = place.write("victim/Game", kOld);
  const fs::path elsewhere = place.path() / "elsewhere";
  fs::create_directory(elsewhere);
  const fs::path iconName = icons / "hicolor" / "16x16" / "apps" / "sablewind.png";
  fs::create_directories(iconName.parent_path());
  fs::create_directories(icons / "hicolor" / "32x32");
  fs::remove(demo / "Game");
  fs::create_symlink(victim, demo / "Game");
  fs::remove_all(demo / "Disk1");
  fs::create_directory_symlink(elsewhere, demo / "Disk1");
  fs::remove(demo / "Tessary");
  ASSERT_EQ(mkfifo((demo / "Tessary").c_str(), 0600), 0);
  fs::create_symlink(victim, iconName);
  fs::create_directory_symlink(elsewhere, icons / "hicolor" / "32x32" / "apps");

  for (const std::string command : {"make-demo", "make-icon"}) {
    SCOPED_TRACE(command);
    const programResult result =
        testing::runProgram({"timeout", "20", SABLEWIND_TOOL, command,
                             (command == "make-demo" ? demo : icons).string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
  EXPECT_EQ(fileBytes(victim), kOld);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  for (const fs::path& file : {demo / "Game", demo / "Tessary", iconName})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(demo / "Disk1")));
  EXPECT_EQ(fileBytes(demo / "Game"), fileBytes(testing::demoDataDirectory() / "Game"));
  EXPECT_EQ(readPng(iconName).width, 16);
}

// A link named as make-demo's mark makes no folder its own.
TEST(outputSafety, aLinkNamedAsTheDemoMarkIsNoMark) {
  temporaryDirectory place;
  ASSERT_EQ(runTool({"make-demo", (place.path() / "demo").string()}).exitCode, 0);
  const fs::path game = place.write("game/Game", kOld);
  fs::create_symlink(place.path() / "demo" / ".sablewind-demo",
                     place.path() / "game" / ".sablewind-demo");
  const programResult result = runTool({"make-demo", game.parent_path().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(fileBytes(game), kOld);
}

// What the tool says of its inputs and of the places it cannot write: one line each, in the
// tool's own words (never the library's "filesystem error: ..."), exit 1 for a file's fault.
TEST(outputSafety, inputsAndPlacesItCannotUseGetOneLineAndExitOne) {
  temporaryDirectory scratch;
  const fs::path plain = scratch.write("plain", kOld);
  const fs::path fifo = scratch.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A PNG's signature and header that declare 8192 x 8192 pixels, and nothing else.
  const std::vector<uint8_t> hugeHeader = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1A, '\n', 0,    0,
                                           0,    13,  'I',  'H', 'D',  'R',  0,    0,    0x20, 0,
                                           0,    0,   0x20, 0,   8,    2,    0,    0,    0};
  const fs::path huge = scratch.write("huge.png", hugeHeader);
  const packLayer lz[] = {packLayer::lz};
  const fs::path packed =
      scratch.write("packed", writePackedFile(noise(100), lz, packTail::mayPad));
  const std::string out = (scratch.path() / "out").string();
  struct inputCase {
    std::vector<std::string> arguments;
    std::string line;
  };
  const inputCase cases[] = {
      {{"unpack", plain.string(), out},
       plain.string() + ": not a packed file (its bytes 1 to 3 are not \"LOB\")"},
      {{"import-picture", fifo.string(), out}, fifo.string() + ": not a regular file"},
      {{"pack", fifo.string(), out}, fifo.string() + ": not a regular file"},
      {{"import-picture", huge.string(), out},
       huge.string() +
           ": 8192 x 8192 pixels; a screen picture is 320 x 200 (export --native writes the "
           "game's pictures at their stored size)"},
      {{"export", "--data", testing::demoDataDirectory().string(), (plain / "below").string()},
       (plain / "below").string() + ": cannot be made: Not a directory"},
      {{"unpack", packed.string(), scratch.path().string()},
       scratch.path().string() + ": is a folder; name a file"},
  };
  for (const auto& [arguments, line] : cases) {
    SCOPED_TRACE(arguments[0] + " " + line);
    std::vector<std::string> command{SABLEWIND_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const programResult result = testing::runProgram(command);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "sablewind-tool: " + line + "\n");
  }
  EXPECT_EQ(namesIn(scratch.path()),
            (std::vector<std::string>{"fifo", "huge.png", "packed", "plain"}));
}

// A re-interleave layer holds whole 160-byte lines: a picture that is not is padded, and the
// tool says by how much on stderr, exit 0. Data that needs no padding gets no note.
TEST(outputSafety, packSaysWhenItPads) {
  temporaryDirectory scratch;
  const fs::path odd = scratch.write("odd", noise(1000));
  const fs::path whole = scratch.write("whole", noise(1600));
  const std::string out = (scratch.path() / "out").string();
  const programResult padded = runTool({"pack", "--layers", "reinterleave,lz", odd.string(), out});
  EXPECT_EQ(padded.exitCode, 0);
  EXPECT_EQ(padded.err, "sablewind-tool: note: " + odd.string() +
                            ": padded with 120 zero bytes; the file unpacks to 1120 bytes\n");
  const programResult exact = runTool({"pack", "--layers", "reinterleave", whole.string(), out});
  EXPECT_EQ(exact.exitCode, 0);
  EXPECT_EQ(exact.err, "");
}

}  // namespace
}  // namespace Sablewind
