/*
 * Checks which folders an export may write into by running exports of a copied demo data set. Each
 * table row prepares a folder in a fresh place and names the refusal it expects, or none; the test
 * records the folder and the data before the export and compares them afterwards. Two further
 * tests cover a mod folder given as the output and an export broken off part way and then
 * repeated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetExportFolder.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoCopy;
using testing::demoDataDirectory;
using testing::filesBelow;
using testing::temporaryDirectory;

const std::string kBackground = "level-1-room-1-background.png";

// The screens alone: enough of an export to show where it may write, in a fraction of the time.
constexpr exportOptions kScreens{.only = exportPart::screens};

// A scratch place with the demo copied in, so that the data folder can be named as an output.
struct place {
  demoCopy copy;
  temporaryDirectory scratch;
  // Only the path: nothing creates the folder here, so a case that needs it to exist makes it
  // itself.
  fs::path out() const { return scratch.path() / "out"; }
};

// With replace left false, a changed file in out makes this throw exportRefused.
void exportInto(const place& at, const fs::path& out, bool replace = false) {
  exportOptions options = kScreens;
  options.replace = replace;
  exportAssets(at.copy.data(), out, options);
}

// Changes one byte of a file, keeping its size and its modification time.
void editKeepingTime(const fs::path& path) {
  const auto time = fs::last_write_time(path);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // The middle byte is read and put back at the same offset, 50 in a file of 101 bytes. The second
  // seek is needed because get has moved on by one, and a stream must seek between reading and
  // writing.
  file.seekg(static_cast<std::streamoff>(fs::file_size(path) / 2));
  // Flipping the lowest bit gives a different value whatever the byte was.
  const char byte = static_cast<char>(file.get() ^ 1);
  file.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
  file.put(byte);
  // Closing flushes the byte first; a write after the time is restored would set a new time again.
  file.close();
  fs::last_write_time(path, time);
}

// One row of the table below. prepare runs inside the test on that test's own place and may return
// a path that does not exist yet; refusal is a part of the expected message, not the whole of it.
struct folderCase {
  std::string what;
  std::function<fs::path(const place&)> prepare;  // the folder to export into
  bool replace;
  std::string refusal;  // empty: written
};

// GoogleTest finds this by argument-dependent lookup and prints the description in failure
// messages instead of the object's raw bytes.
void PrintTo(const folderCase& folder, std::ostream* out) {
  *out << folder.what;
}

class anExportFolder : public ::testing::TestWithParam<folderCase> {};

// Export writes into a new or empty folder, or into one it exported whose files are as it wrote
// them. Anything else is refused with one line naming what is in the way, and left as it was.
TEST_P(anExportFolder, isWrittenOnlyWhenNothingInItWouldBeLost) {
  const folderCase& given = GetParam();
  place at;
  const fs::path folder = given.prepare(at);
  // Asked after prepare, since some rows return a folder that is still to be created.
  const bool existed = fs::exists(folder);
  // A missing folder is not walked; the decltype only yields an empty value of the type filesBelow
  // returns.
  const auto before = existed ? filesBelow(folder) : decltype(filesBelow(folder)){};
  const auto data = filesBelow(at.copy.data());
  exportOptions options = kScreens;
  options.replace = given.replace;
  try {
    exportAssets(at.copy.data(), folder, options);
    EXPECT_TRUE(given.refusal.empty()) << "written";
    EXPECT_TRUE(fs::is_regular_file(folder / "panel.png"));
    // Written again without a change, it is an export as written.
    EXPECT_NO_THROW(exportAssets(at.copy.data(), folder, kScreens));
  } catch (const exportRefused& refused) {
    // An unexpected refusal ends the test here and shows its message.
    ASSERT_FALSE(given.refusal.empty()) << refused.what();
    const std::string line = refused.what();
    EXPECT_NE(line.find(given.refusal), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // A refused folder must hold just what prepare left in it, its edited and foreign files
    // included.
    EXPECT_EQ(existed ? filesBelow(folder) : decltype(before){}, before);
    // A refusal must not leave a newly created folder behind either.
    EXPECT_EQ(fs::exists(folder), existed);
  }
  // Reached after a written export and after an expected refusal: neither may touch the data it
  // reads.
  EXPECT_EQ(filesBelow(at.copy.data()), data);
}

fs::path anEarlierExport(const place& at) {
  exportInto(at, at.out());
  return at.out();
}

// Size and time stay as they were, so only the contents can give this edit away.
fs::path anEditedExport(const place& at) {
  anEarlierExport(at);
  editKeepingTime(at.out() / "panel.png");
  return at.out();
}

// Rows that set replace and still expect a refusal show its limits: it gives up changes to
// exported files, but not a folder in a file's place, files export did not write, a folder without
// a valid mark, or the data folder.
INSTANTIATE_TEST_SUITE_P(
    assetExport, anExportFolder,
    ::testing::Values(
        folderCase{"new", [](const place& at) { return at.out() / "new"; }, false, ""},
        folderCase{"empty",
                   [](const place& at) {
                     fs::create_directories(at.out());
                     return at.out();
                   },
                   false, ""},
        folderCase{"an earlier export", anEarlierExport, false, ""},
        folderCase{"an earlier export copied (new times, same bytes)",
                   [](const place& at) {
                     anEarlierExport(at);
                     // Without options fs::copy takes the files directly in the folder, the
                     // export's mark among them. The copies have new times, so this row fails if
                     // times alone count as a change.
                     fs::copy(at.out(), at.scratch.path() / "copy");
                     return at.scratch.path() / "copy";
                   },
                   false, ""},
        folderCase{"an edited export", anEditedExport, false,
                   "'panel.png' has changed since export wrote it; --replace gives the changes up"},
        folderCase{"an edited export, replaced", anEditedExport, true, ""},
        folderCase{"an edited text page",
                   [](const place& at) {
                     anEarlierExport(at);
                     // The write truncates the page, leaving this single byte as its whole
                     // content.
                     at.scratch.write("out/text-screen-6.txt", std::vector<uint8_t>{'8'});
                     return at.out();
                   },
                   false, "'text-screen-6.txt' has changed since export wrote it"},
        folderCase{"a link in a file's place",
                   [](const place& at) {
                     anEarlierExport(at);
                     fs::remove(at.out() / "panel.png");
                     // The link leads to another exported picture that is itself unchanged, so the
                     // link has to be noticed in its own right.
                     fs::create_symlink(at.out() / "glyphs.png", at.out() / "panel.png");
                     return at.out();
                   },
                   false, "'panel.png' has changed since export wrote it"},
        folderCase{"a folder in a file's place",
                   [](const place& at) {
                     anEarlierExport(at);
                     fs::remove(at.out() / "panel.png");
                     fs::create_directory(at.out() / "panel.png");
                     return at.out();
                   },
                   true, "panel.png: a folder now; export writes a file there"},
        folderCase{"an export with a file of the user's",
                   [](const place& at) {
                     anEarlierExport(at);
                     at.scratch.write("out/notes.txt", std::vector<uint8_t>{'n'});
                     return at.out();
                   },
                   true, "holds 'notes.txt', which export did not write"},
        folderCase{"a folder of the user's",
                   [](const place& at) {
                     // The name is one a full export uses, yet without a mark the file counts as
                     // the user's.
                     at.scratch.write("out/" + kBackground, std::vector<uint8_t>{'n'});
                     return at.out();
                   },
                   true, "holds '" + kBackground + "', and export wrote no mark here"},
        folderCase{"a mark of other text",
                   [](const place& at) {
                     anEarlierExport(at);
                     // The exported files are still intact here; the overwritten mark alone causes
                     // the refusal.
                     at.scratch.write("out/.sablewind-export", std::vector<uint8_t>{'x', '\n'});
                     return at.out();
                   },
                   true, "not a mark export writes"},
        folderCase{"the data folder", [](const place& at) { return at.copy.data(); }, false,
                   "is the data folder"},
        folderCase{"the data folder, spelt otherwise",
                   [](const place& at) { return at.copy.data() / "Disk1" / ".."; }, true,
                   "is the data folder"},
        folderCase{"the data folder through a link",
                   [](const place& at) {
                     // The path differs from the data folder's own, so the two match only once the
                     // link is resolved.
                     fs::create_directory_symlink(at.copy.data(), at.scratch.path() / "link");
                     return at.scratch.path() / "link";
                   },
                   false, "is the data folder"},
        folderCase{"a folder in the data folder",
                   [](const place& at) { return at.copy.data() / "pictures"; }, false,
                   "lies in the data folder"},
        folderCase{"a folder around the data folder",
                   [](const place& at) { return at.copy.data().parent_path(); }, false,
                   "holds the data folder"}),
    [](const ::testing::TestParamInfo<folderCase>& info) {
      // Test names may hold only letters, digits and underscores, which the descriptions do not
      // keep to, so the row's index is used: "new" runs as case0.
      return "case" + std::to_string(info.index);
    });

TEST(assetExport, aModFolderIsNoExportFolder) {
  place at;
  // An empty folder is accepted as an output otherwise, so the refusal must come from its being
  // listed as a mod folder.
  fs::create_directories(at.out());
  try {
    exportAssets(dataFolders(at.copy.data(), {at.out()}), at.out(), kScreens);
    FAIL() << "written";
  } catch (const exportRefused& refused) {
    EXPECT_NE(std::string(refused.what()).find("is the mod folder"), std::string::npos)
        << refused.what();
  }
}

// The mark stamps each file before it is written: an export stopped after any file leaves a
// folder that the next export writes into.
TEST(assetExport, anExportStoppedHalfWayMayBeRepeated) {
  place at;
  // A type of the test's own, so that the catch below takes only the deliberate stop and lets a
  // real export error fail the test.
  struct stopped {};
  std::size_t files = 0;
  try {
    // The count is stored before the throw, so files still holds 5 after the export has been
    // unwound.
    exportAssets(at.copy.data(), at.out(), kScreens, [&](std::size_t written, const std::string&) {
      files = written;
      if (written == 5) throw stopped{};
    });
  } catch (const stopped&) {
  }
  // Makes sure the export did stop at the fifth file; otherwise the steps below would run on a
  // finished one.
  ASSERT_EQ(files, 5u);
  // What a write stopped by a signal leaves: the output writer's temporary file.
  at.scratch.write("out/.sablewind-0a1b2c3d", std::vector<uint8_t>{'p'});
  // Repeated without replace: the partial folder and the leftover temporary file must both pass as
  // export's own.
  EXPECT_NO_THROW(exportInto(at, at.out()));
  EXPECT_FALSE(fs::exists(at.out() / ".sablewind-0a1b2c3d"));
  // Once repeated, the folder is guarded like any finished export, and an edit is refused again.
  editKeepingTime(at.out() / "glyphs.png");
  EXPECT_THROW(exportInto(at, at.out()), exportRefused);
}

}  // namespace
}  // namespace Sablewind
