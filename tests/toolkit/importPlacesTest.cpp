#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "support/temporaryDirectory.h"
#include "toolkit/assetImport.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"
#include "toolkit/layeredFiles.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoCopy;
using testing::demoDataDirectory;
using testing::filesBelow;
using testing::temporaryDirectory;

const std::vector<uint8_t> kSecret{'s', 'e', 'c', 'r', 'e', 't'};

std::vector<std::string> refusalsOf(const std::function<void()>& import) {
  try {
    import();
  } catch (const importRefused& refused) {
    return refused.problems();
  }
  ADD_FAILURE() << "the import was not refused";
  return {};
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// An earlier import's staging name (the output's name and this process's number) that is a link
// to another folder, and a staging folder left by a killed import with a FIFO named like the game
// image: the import uses neither, writes nothing through them and names the stale one.
TEST(importStaging, aFolderOrLinkAlreadyThereIsNeverUsed) {
  temporaryDirectory place;
  temporaryDirectory pictures;
  const fs::path victim = place.path() / "victim";
  fs::create_directory(victim);
  fs::create_directory_symlink(victim, place.path() / (".out.partial-" + std::to_string(getpid())));
  const fs::path stale = place.path() / ".sablewind-import-Ab12Cd";
  place.write(".sablewind-import-Ab12Cd/readme.txt", kSecret);
  ASSERT_EQ(::mkfifo((stale / "Game").c_str(), 0600), 0);

  const importReport report = importAssets(demoDataDirectory(), pictures.path(),
                                           place.path() / "out", {.changedFilesOnly = false});
  EXPECT_TRUE(fs::is_empty(victim));
  EXPECT_EQ(filesBelow(place.path() / "out"), filesBelow(demoDataDirectory()));
  for (const fs::path& left : {stale, place.path() / (".out.partial-" + std::to_string(getpid()))})
    EXPECT_TRUE(mentions(report.warnings, left.string() + ": left by an import that did not end"))
        << ::testing::PrintToString(report.warnings);
  EXPECT_TRUE(fs::is_fifo(stale / "Game"));
  // Nothing of its own is left beside the output, and the output is a folder like any new one.
  EXPECT_EQ(namesIn(place.path()),
            (std::set<std::string>{"out", "victim", ".sablewind-import-Ab12Cd",
                                   ".out.partial-" + std::to_string(getpid())}));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(place.path() / "out").permissions(), static_cast<fs::perms>(0777 & ~mask));
}

TEST(importStaging, anOutputNameOfTheFullLengthAFileSystemAllowsIsWritten) {
  temporaryDirectory place;
  temporaryDirectory pictures;
  const fs::path out = place.path() / std::string(255, 'o');
  importAssets(demoDataDirectory(), pictures.path(), out, {});
  EXPECT_EQ(filesBelow(out), filesBelow(demoDataDirectory()));
}

TEST(importStaging, aLinkAtTheOutputsNameIsAlreadyThere) {
  temporaryDirectory place;
  temporaryDirectory pictures;
  fs::create_directory(place.path() / "empty");
  fs::create_directory_symlink(place.path() / "empty", place.path() / "out");
  const auto problems = refusalsOf(
      [&] { importAssets(demoDataDirectory(), pictures.path(), place.path() / "out", {}); });
  EXPECT_TRUE(mentions(problems, "out: already there")) << ::testing::PrintToString(problems);
  EXPECT_TRUE(fs::is_empty(place.path() / "empty"));
}

// A link in the data or in a mod folder, to a file or a folder, is refused with its name:
// nothing of what it names reaches the output.
TEST(importLinks, aLinkInTheDataOrAModIsRefusedByName) {
  struct linkCase {
    std::string where;  // "data" or "mod"
    std::string name;
    bool toFolder;
  };
  const linkCase cases[] = {
      {"mod", "readme.txt", false},
      {"data", "Disk1/notes.txt", false},
      {"data", "Disk2/more", true},
  };
  for (const auto& [where, name, toFolder] : cases) {
    SCOPED_TRACE(where + " " + name);
    demoCopy copy;
    temporaryDirectory mod;
    temporaryDirectory outside;
    temporaryDirectory pictures;
    const fs::path secret = outside.write("secret/secret.txt", kSecret);
    const fs::path link = (where == "mod" ? mod.path() : copy.data()) / name;
    if (toFolder)
      fs::create_directory_symlink(secret.parent_path(), link);
    else
      fs::create_symlink(secret, link);
    const fs::path out = outside.path() / "out";
    const auto problems = refusalsOf(
        [&] { importAssets(dataFolders(copy.data(), {mod.path()}), pictures.path(), out, {}); });
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], link.string() +
                               ": a symbolic link; import copies no links (put the file itself "
                               "there)");
    EXPECT_FALSE(fs::exists(out));
  }
}

// Runs check in a child process without the power to read what its owner alone may read (a
// test run as root reads every folder); true when the check held.
bool heldWithoutPrivileges(const std::function<bool()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(importLinks, aFolderOfTheDataThatCannotBeReadIsNamedAndTheOthersListed) {
  temporaryDirectory data;
  data.write("Game", kSecret);
  data.write("Disk1/$00000002", kSecret);
  data.write("Disk2/$00000003", kSecret);
  data.write("Disk3/$00000004", kSecret);
  for (const fs::path& folder : {data.path(), data.path() / "Disk1", data.path() / "Disk3"})
    fs::permissions(folder, fs::perms::all);
  for (const auto& file : filesBelow(data.path()))
    fs::permissions(data.path() / file.first, fs::perms::all);
  fs::permissions(data.path() / "Disk2", fs::perms::none);
  temporaryDirectory place;
  fs::create_directory(place.path() / "pictures");
  fs::permissions(place.path(), fs::perms::all);
  fs::permissions(place.path() / "pictures", fs::perms::all);
  const std::vector<std::string> unreadable{(data.path() / "Disk2").string() +
                                            ": cannot be read (Permission denied)"};
  const bool held = heldWithoutPrivileges([&] {
    const layeredListing listing = layeredFiles(dataFolders(data.path()));
    if (listing.unreadable != unreadable || listing.files.size() != 3) return false;
    // An import that would copy the data is refused with it, before it writes anything.
    try {
      importAssets(data.path(), place.path() / "pictures", place.path() / "out", {});
    } catch (const importRefused& refused) {
      return refused.problems() == unreadable && !fs::exists(place.path() / "out");
    }
    return false;
  });
  fs::permissions(data.path() / "Disk2", fs::perms::owner_all);
  EXPECT_TRUE(held);
}

// A second way to the data folder (a bind mount of it) is the data folder: the output may not
// lie in it.
TEST(importPlaces, aBindMountOfTheDataIsTheData) {
  if (::geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
  demoCopy copy;
  temporaryDirectory mountPoint;
  temporaryDirectory pictures;
  if (::mount(copy.data().c_str(), mountPoint.path().c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "bind mounts are not allowed here";
  const auto problems = refusalsOf(
      [&] { importAssets(copy.data(), pictures.path(), mountPoint.path() / "out", {}); });
  ::umount(mountPoint.path().c_str());
  EXPECT_TRUE(mentions(problems, "lies in or around the data directory"))
      << ::testing::PrintToString(problems);
  EXPECT_FALSE(fs::exists(copy.data() / "out"));
}

}  // namespace
}  // namespace Sablewind
