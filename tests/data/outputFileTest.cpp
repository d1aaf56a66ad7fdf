#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "data/outputFile.h"
#include "support/fileSizeLimit.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::namesIn;
using testing::temporaryDirectory;

const std::vector<uint8_t> kOld{'o', 'l', 'd'};
const std::vector<uint8_t> kNew(4096, 'n');

// A new name and a regular file get the bytes, with nothing else left in the folder; a file
// that was there keeps its permissions. A name of 255 bytes, the longest a file system takes,
// still has room for the temporary name beside it.
TEST(outputFile, writesNewNamesAndReplacesRegularFilesLeavingNothingElse) {
  const std::string longest(255, 'x');
  for (const std::string& name : {std::string("out.bin"), longest}) {
    SCOPED_TRACE(name.size());
    temporaryDirectory folder;
    const fs::path path = folder.path() / name;
    ASSERT_TRUE(writeOutputFile(path, kOld).ok());
    EXPECT_EQ(fileBytes(path), kOld);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const writeResult result = writeOutputFile(path, kNew);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(fileBytes(path), kNew);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{name});
  }
}

// A full disk (here a process file size limit) makes the write fail: the message names the
// output and the system's reason, the file that was there is unchanged, and no temporary file
// is left.
TEST(outputFile, aFailedWriteLeavesWhatWasThere) {
  temporaryDirectory folder;
  const fs::path path = folder.path() / "kept";
  ASSERT_TRUE(writeOutputFile(path, kOld).ok());
  writeResult result;
  {
    testing::scopedFileSizeLimit full(100);
    result = writeOutputFile(path, kNew);
  }
  EXPECT_EQ(result.error, path.string() + ": cannot be written: File too large");
  EXPECT_EQ(fileBytes(path), kOld);
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"kept"});
}

TEST(outputFile, placesThatCannotTakeAFileAreRefusedAndLeftAlone) {
  temporaryDirectory folder;
  fs::create_directory(folder.path() / "folder");
  fs::create_symlink(folder.path() / "nothing", folder.path() / "dangling");
  struct refusal {
    fs::path path;
    std::string message;
  };
  const refusal cases[] = {
      {folder.path() / "folder", "is a folder; name a file"},
      {folder.path() / "dangling", "is a link to a file that does not exist"},
      {folder.path() / "missing" / "out", "cannot be written: No such file or directory"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(writeOutputFile(path, kNew).error, path.string() + ": " + message);
  }
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"dangling", "folder"}));
  EXPECT_TRUE(fs::is_empty(folder.path() / "folder"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling"));
}

// A FIFO is written through to its reader and stays a FIFO; a character device (a node like
// /dev/null, made where the test may) takes the bytes and stays a device.
TEST(outputFile, devicesAndPipesAreWrittenThroughNeverReplaced) {
  temporaryDirectory folder;
  const fs::path fifo = folder.path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> received;
  std::thread reader([&] { received = fileBytes(fifo); });
  const writeResult toPipe = writeOutputFile(fifo, kNew);
  reader.join();
  EXPECT_TRUE(toPipe.ok()) << toPipe.error;
  EXPECT_EQ(received, kNew);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path device = folder.path() / "null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  const writeResult toDevice = writeOutputFile(device, kNew);
  EXPECT_TRUE(toDevice.ok()) << toDevice.error;
  EXPECT_TRUE(fs::is_character_file(device));
}

// /dev/stdout in a pipeline is a link to "/proc/self/fd/1", which names "pipe:[N]": a path
// that does not resolve, yet the pipe takes the bytes.
TEST(outputFile, aLinkToAnOpenPipeIsWrittenThrough) {
  temporaryDirectory folder;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const fs::path link = folder.path() / "stdout";
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), link);
  const std::vector<uint8_t> bytes{'p', 'n', 'g'};
  const writeResult result = writeOutputFile(link, bytes);
  close(ends[1]);
  std::vector<uint8_t> received(16);
  const ssize_t count = read(ends[0], received.data(), received.size());
  close(ends[0]);
  EXPECT_TRUE(result.ok()) << result.error;
  received.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(fs::is_symlink(link));
}

// Followed, a link keeps its place and the file it names gets the bytes; replaced, the link
// itself becomes the new file and the file it named is not touched.
TEST(outputFile, aLinkIsFollowedOrReplacedAsAsked) {
  for (const outputLinks links : {outputLinks::follow, outputLinks::replace}) {
    temporaryDirectory folder;
    const fs::path target = folder.path() / "target";
    const fs::path link = folder.path() / "link";
    ASSERT_TRUE(writeOutputFile(target, kOld).ok());
    fs::create_symlink(target, link);
    ASSERT_TRUE(writeOutputFile(link, kNew, links).ok());
    EXPECT_EQ(fileBytes(link), kNew);
    EXPECT_EQ(fs::is_symlink(link), links == outputLinks::follow);
    EXPECT_EQ(fileBytes(target), links == outputLinks::follow ? kNew : kOld);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"link", "target"}));
  }
}

}  // namespace
}  // namespace Sablewind
