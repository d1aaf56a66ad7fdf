/*
 * Checks that edited exports of the demo game's pictures and text pages go back into its data
 * files, and that edits the data cannot hold are refused without leaving output. A typical test
 * takes an exported picture, changes some pixels, puts it in an editedFolder and imports it; it
 * then compares the output with the demo data file by file, or exports the output again to see
 * what it shows. Refusals are read through the same folder class, which turns the exception into
 * its list of problems. Output goes to temporary directories, and tests that need altered game
 * data prepare a demoCopy first. Within one editedFolder a refused import has to come before a
 * successful one, because the refusal check expects no output to exist.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "authoring/demo/demoPalettes.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "graphics/graphicSurface.h"
#include "graphics/graphicTextScreen.h"
#include "graphics/pngFile.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetImport.h"
#include "toolkit/demoCopy.h"
#include "toolkit/importTesting.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using testing::demoCopy;
using testing::demoDataDirectory;
using testing::demoExport;
using testing::exportedPictures;
using testing::filesBelow;
using testing::otherColour;
using testing::pixelAt;
using testing::putNumber;
using testing::setPixel;
using testing::temporaryDirectory;
using testing::transparentAt;
using testing::unpackedBytes;

// Packs a palette colour as 0xRRGGBB, the form pixelAt and setPixel work with. Each component is
// scaled by 32, so 7 becomes 224 (0xE0) and a red of 7 gives 0xE00000; a component above 7 would
// spill into its neighbour.
uint32_t rawColour(const paletteColour& colour) {
  return uint32_t{colour.red} * 32 << 16 | uint32_t{colour.green} * 32 << 8 | colour.blue * 32u;
}

// A folder holding only the edited pictures (a file that is not there counts as unchanged) and
// a place for the output.
class editedFolder {
 public:
  // The data directory is only read from; a test that alters the game data first passes the
  // directory of its own copy here.
  explicit editedFolder(fs::path data = demoDataDirectory()) : data_(std::move(data)) {}
  // The folder is created on demand, so several pictures can be added in any order.
  void add(const std::string& name, const rgbPicture& picture) const {
    fs::create_directories(pictures());
    writePng(pictures() / name, picture);
  }
  // The string is written as raw bytes, zero bytes included, so it can also carry a damaged PNG
  // and not just text.
  void addText(const std::string& name, const std::string& text) const {
    directory_.write("pictures/" + name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  fs::path pictures() const { return directory_.path() / "pictures"; }
  fs::path out() const { return directory_.path() / "out"; }
  importReport import(const importOptions& options = {}) const {
    // With nothing added yet there would be no folder of pictures, so an import without edits
    // still gets an empty one to read.
    fs::create_directories(pictures());
    return importAssets(data_, pictures(), out(), options);
  }
  // The problems an import that must be refused gives.
  std::vector<std::string> refusals(const importOptions& options = {}) const {
    // Only importRefused is caught: another exception escapes and fails the test, so a crash on
    // bad input cannot pass for a refusal.
    try {
      import(options);
    } catch (const importRefused& refused) {
      // This also means the folder must not have been imported successfully before, since that
      // output would still be there.
      EXPECT_FALSE(fs::exists(out())) << "a refused import wrote its output";
      return refused.problems();
    }
    // The empty list returned after this failure makes the callers' size assertions stop the test
    // before they index into it.
    ADD_FAILURE() << "the import was not refused";
    return {};
  }

 private:
  fs::path data_;
  temporaryDirectory directory_;
};

// Returns the picture by value, so a test can edit it freely; a name the export does not have
// throws from at.
rgbPicture exported(const std::string& name) {
  return demoExport().at(name);
}

// The data files that differ between the demo and a folder.
std::set<std::string> changedFiles(const fs::path& out) {
  // Compares in both directions, because a loop over the output alone would overlook files that
  // were not written. Those get the suffix " (missing)", so a test that expects just {"Game"}
  // fails on a lost Game file too.
  const auto before = filesBelow(demoDataDirectory());
  const auto after = filesBelow(out);
  std::set<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) || before.at(name) != bytes) changed.insert(name);
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.insert(name + " (missing)");
  return changed;
}

// Counts the surplus bytes of the longer vector as differing, then adds one for each position
// where the common part differs. Lengths 5 and 3 with one mismatch in the first three give 3.
std::size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // The larger size comes first in either branch, since an unsigned subtraction the other way
  // round would wrap to a huge number.
  std::size_t differing = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  return differing;
}

// The base case for the other tests: with every picture present and none edited, the report must
// stay empty and the output must equal the demo data byte for byte.
TEST(assetImport, anUnchangedExportGivesTheDataBackFileForFile) {
  temporaryDirectory pictures;
  for (const auto& [name, picture] : demoExport()) writePng(pictures.path() / name, picture);
  // The import is pointed at a "data" folder inside this directory that does not exist yet,
  // because an output place that is already there can be refused.
  temporaryDirectory out;
  const importReport report =
      importAssets(demoDataDirectory(), pictures.path(), out.path() / "data", {});
  EXPECT_TRUE(report.editedFiles.empty());
  EXPECT_TRUE(report.changedFiles.empty());
  EXPECT_EQ(filesBelow(out.path() / "data"), filesBelow(demoDataDirectory()));
}

// A picture's file name as a part of a test's name: "level-1-title.png" is "level_1_title".
std::string testName(const std::string& picture) {
  // Googletest accepts only letters, digits and underscores in the name of a parameter, so the
  // extension is cut at the first dot and the hyphens are replaced.
  std::string name = picture.substr(0, picture.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// One edit and the one data file it may touch. The file is given relative to the data directory,
// in the same form as the keys of filesBelow.
struct pixelCase {
  std::string picture;
  int x;
  int y;
  std::string dataFile;
};

// Googletest finds this by the type's namespace and uses it in failure messages; without it a
// parameter would be shown as raw bytes.
void PrintTo(const pixelCase& edit, std::ostream* out) {
  *out << edit.picture;
}

class onePixelOfEachKind : public ::testing::TestWithParam<pixelCase> {};

TEST_P(onePixelOfEachKind, changesOnlyItsBytes) {
  const auto& [name, x, y, dataFile] = GetParam();
  rgbPicture edited = exported(name);
  setPixel(edited, x, y, otherColour(edited, x, y));
  editedFolder folder;
  folder.add(name, edited);
  const importReport report = folder.import();
  EXPECT_EQ(report.editedFiles, std::vector<std::string>{name});
  // An assertion rather than an expectation, because the lines below look this file up in the
  // output and would throw if it were missing.
  ASSERT_EQ(changedFiles(folder.out()), std::set<std::string>{dataFile});
  const auto before = filesBelow(demoDataDirectory()).at(dataFile);
  const auto after = filesBelow(folder.out()).at(dataFile);
  // Four planes give at most four changed bytes: going from entry 5 (0101) to entry 10 (1010)
  // flips a bit in each plane. The data is compared unpacked because one changed pixel can alter
  // far more of a packed stream.
  EXPECT_LE(differingBytes(unpackedBytes(before), unpackedBytes(after)), 4u);
  EXPECT_EQ(unpackedBytes(before).size(), unpackedBytes(after).size());
  // A sheet may show the frame again: only that frame's same pixel may differ there.
  const rgbPicture again = exportedPictures(folder.out()).at(name);
  for (int row = 0; row < again.height; ++row)
    for (int column = 0; column < again.width; ++column)
      if (pixelAt(again, column, row) != pixelAt(edited, column, row)) {
        // Frames in a sheet are 32 pixels wide, so a repeat of the frame differs in the same row
        // at a column with the same remainder. An edit at (12, 20) may therefore also show at (44,
        // 20) or (76, 20), but not at (45, 20).
        EXPECT_TRUE(name.find("-group-") != std::string::npos && row == y && column % 32 == x % 32)
            << column << ", " << row;
      }
  // The loop above would let the edited pixel itself differ in a sheet, as its row and remainder
  // match, so it is checked on its own.
  EXPECT_EQ(pixelAt(again, x, y), pixelAt(edited, x, y));
}

// One pixel of each kind of picture changed to another colour of its picture: only the file
// that stores it changes, and there only the bytes of that pixel (one bit in each plane word at
// most); exported again, the picture is the edited one.
INSTANTIATE_TEST_SUITE_P(
    assetImport, onePixelOfEachKind,
    ::testing::Values(pixelCase{"level-2-room-1-background.png", 100, 50, "Disk1/$00000004"},
                      pixelCase{"level-1-room-2-overlay-1.png", 3, 2, "Disk1/$00000003"},
                      pixelCase{"level-1-room-2-item.png", 7, 5, "Game"},
                      pixelCase{"player-group-0-set-0.png", 12, 20, "Game"},
                      pixelCase{"enemy-group-2-set-1.png", 40, 30, "Game"},
                      pixelCase{"glyphs.png", 9, 3, "Game"},
                      pixelCase{"level-3-title.png", 60, 40, "Disk1/$00000017"},
                      pixelCase{"level-5-strip.png", 30, 20, "Disk1/$00000017"},
                      pixelCase{"panel.png", 200, 150, "$00000016"},
                      pixelCase{"logo-corvane.png", 160, 100, "Corvane"}),
    [](const ::testing::TestParamInfo<pixelCase>& info) { return testName(info.param.picture); });

// The levels' titles show one stored picture, so an edit to level 2's must be reported for the
// five others and appear in all six.
TEST(assetImport, aTitleEditShowsInEveryLevelsTitle) {
  rgbPicture edited = exported("level-2-title.png");
  setPixel(edited, 10, 10, otherColour(edited, 10, 10));
  editedFolder folder;
  folder.add("level-2-title.png", edited);
  const importReport report = folder.import();
  // The edited title itself is not in this list, and the order of the names is part of what is
  // checked.
  EXPECT_EQ(report.alsoChanged,
            (std::vector<std::string>{"level-1-title.png", "level-3-title.png", "level-4-title.png",
                                      "level-5-title.png", "level-6-title.png"}));
  const auto again = exportedPictures(folder.out());
  for (int level = 1; level <= 6; ++level)
    EXPECT_EQ(pixelAt(again.at("level-" + std::to_string(level) + "-title.png"), 10, 10),
              pixelAt(edited, 10, 10));
}

// A frame of a mirrored group is the mirror image of the real frame with its number: the edit
// of either lands in the same stored frame.
TEST(assetImport, aMirroredFrameEditChangesTheFrameItMirrors) {
  // Makes the same edit twice, in separate folders, once through the real frame and once through
  // its mirror image, and expects identical game files.
  const std::string real = "player-group-0-set-0.png";
  const std::string mirrored = "player-group-1-set-0.png";
  const uint32_t colour = otherColour(exported(real), 5, 10);
  editedFolder viaReal;
  rgbPicture edited = exported(real);
  setPixel(edited, 5, 10, colour);
  viaReal.add(real, edited);
  viaReal.import();
  editedFolder viaMirror;
  edited = exported(mirrored);
  // Mirroring a 32-pixel frame maps column x to 31 - x, so column 5 of the real frame is column 26
  // here. The row stays the same.
  setPixel(edited, 31 - 5, 10, colour);
  viaMirror.add(mirrored, edited);
  viaMirror.import();

  EXPECT_EQ(filesBelow(viaReal.out()).at("Game"), filesBelow(viaMirror.out()).at("Game"));
  const auto again = exportedPictures(viaReal.out());
  // The import through the real frame must show in the mirrored sheet as well, which ties the two
  // views together within one output.
  EXPECT_EQ(pixelAt(again.at(mirrored), 26, 10), colour);
  EXPECT_EQ(pixelAt(again.at(real), 5, 10), colour);
}

// Frames 0 and 4 of the walking sets show the same stored frame.
TEST(assetImport, twoPixelsThatShowOneStoredPixelMustAgree) {
  const std::string sheet = "player-group-0-set-0.png";
  const rgbPicture original = exported(sheet);
  // Frame 4 starts at column 4 * 32 = 128, so column 133 shows the same stored pixel as column 5.
  // If the demo sheet did not repeat the frame, the rest of the test would prove nothing.
  ASSERT_EQ(pixelAt(original, 5, 10), pixelAt(original, 128 + 5, 10));
  const uint32_t first = otherColour(original, 5, 10);
  // Looks along row 20 for an opaque colour that is neither the original one at (5, 10) nor the
  // first replacement. Equality with first means "not found yet" and keeps the loop going. Taking
  // the colour from the sheet itself keeps it storable, so the later refusal can only come from
  // the disagreement.
  uint32_t second = first;
  for (int x = 0; x < original.width && second == first; ++x)
    if (!transparentAt(original, x, 20) && pixelAt(original, x, 20) != pixelAt(original, 5, 10))
      second = pixelAt(original, x, 20) == first ? second : pixelAt(original, x, 20);
  ASSERT_NE(first, second);

  rgbPicture agreeing = original;
  setPixel(agreeing, 5, 10, first);
  setPixel(agreeing, 133, 10, first);
  editedFolder agreed;
  agreed.add(sheet, agreeing);
  // Two edits of one stored pixel are accepted as long as they agree.
  EXPECT_NO_THROW(agreed.import());

  rgbPicture disagreeing = agreeing;
  setPixel(disagreeing, 133, 10, second);
  editedFolder disagreed;
  disagreed.add(sheet, disagreeing);
  const auto problems = disagreed.refusals();
  // The clash is one problem, not one for each of the two pixels.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("show one stored pixel, but in different colours"), std::string::npos)
      << problems[0];
}

// A transparent pixel, and one of pure blue (the fill value), stand for the sprites' key colour.
TEST(assetImport, aTransparentSpritePixelBecomesTheKeyColour) {
  const std::string name = "level-1-room-2-overlay-1.png";
  rgbPicture edited = exported(name);
  // Finds the first two opaque pixels of row 2, since turning an already transparent pixel
  // transparent would show nothing. The search has no bound and relies on the overlay having two
  // such pixels in that row.
  int x = 0;
  while (transparentAt(edited, x, 2)) ++x;
  int second = x + 1;
  while (transparentAt(edited, second, 2)) ++second;
  // The last argument is the alpha: the first pixel is cleared by alpha 0, the second by an opaque
  // fill colour, so both ways of marking transparency are tried in one import.
  setPixel(edited, x, 2, 0, 0);
  setPixel(edited, second, 2, kFillColour);
  editedFolder folder;
  folder.add(name, edited);
  folder.import();
  const rgbPicture again = exportedPictures(folder.out()).at(name);
  EXPECT_TRUE(transparentAt(again, x, 2));
  EXPECT_TRUE(transparentAt(again, second, 2));
  // The colour given with alpha 0 is not kept: after the round trip the pixel carries the key's
  // light grey beneath its transparency.
  EXPECT_EQ(pixelAt(again, x, 2), kLightGrey);
}

// The colour of an entry of the shared palette.
uint32_t shared(uint8_t entry) {
  return rawColour(demo::sharedPalette()[entry]);
}

// An edit applied to the exported picture in place, and a piece of the message the import must
// give for it.
struct refusalCase {
  std::string picture;
  std::function<void(rgbPicture&)> edit;
  std::string reason;
};

void PrintTo(const refusalCase& refusal, std::ostream* out) {
  *out << refusal.picture << ": " << refusal.reason;
}

class aPictureThatDoesNotFit : public ::testing::TestWithParam<refusalCase> {};

// Exactly one problem is expected for each case, so a single bad pixel must not bring further
// complaints with it. The message has to start with the file name.
TEST_P(aPictureThatDoesNotFit, isRefusedWithItsFileAndTheReason) {
  const auto& [name, edit, reason] = GetParam();
  rgbPicture edited = exported(name);
  edit(edited);
  editedFolder folder;
  folder.add(name, edited);
  const auto problems = folder.refusals();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with(name + ": ")) << problems[0];
  EXPECT_NE(problems[0].find(reason), std::string::npos) << problems[0];
}

// The plane limits follow from the entry numbers: three planes hold entries 0 to 7, while red is
// entry 9 (1001 in binary) and needs a fourth. The same foreign colour is used on a background and
// on the panel, whose message also offers --palette.
INSTANTIATE_TEST_SUITE_P(
    assetImport, aPictureThatDoesNotFit,
    ::testing::Values(
        refusalCase{"level-1-room-1-background.png",
                    [](rgbPicture& p) {
                      // The pixel bytes are cut to match the new size, 16 * 16 * 3 = 768, so the
                      // file written is a consistent PNG and is refused for its dimensions alone.
                      p.width = p.height = 16;
                      p.rgb.resize(16 * 16 * 3);
                    },
                    "16 x 16 pixels; the picture is 240 x 144"},
        refusalCase{"level-1-room-1-background.png",
                    [](rgbPicture& p) { setPixel(p, 3, 4, 0xFF00FF); },
                    "the colour #FF00FF at (3, 4) is not in the picture's palette"},
        refusalCase{"level-1-room-1-background.png", [](rgbPicture& p) { setPixel(p, 3, 4, 0, 0); },
                    "the pixel at (3, 4) is transparent, but the picture has no key colour"},
        refusalCase{"panel.png", [](rgbPicture& p) { setPixel(p, 3, 4, 0xFF00FF); },
                    "--palette lets the picture take a new one"},
        refusalCase{"level-1-room-2-item.png",
                    [](rgbPicture& p) { setPixel(p, 3, 4, 0x808080, 128); },
                    "the pixel at (3, 4) is partly transparent (alpha 128)"},
        refusalCase{"level-2-strip.png",
                    [](rgbPicture& p) { setPixel(p, 3, 39, shared(demo::shared::kRed)); },
                    "the pixel at (3, 39) shows nothing the data stores"},
        refusalCase{"player-group-0-set-0.png",
                    [](rgbPicture& p) { setPixel(p, 3, 4, shared(demo::shared::kRed)); },
                    "is palette entry 9, which a picture of 3 planes cannot hold"},
        refusalCase{"glyphs.png",
                    [](rgbPicture& p) { setPixel(p, 3, 4, shared(demo::shared::kRed)); },
                    "is palette entry 9, which a picture of 3 planes cannot hold"},
        refusalCase{"enemy-group-0-set-0.png",
                    [](rgbPicture& p) { setPixel(p, 3, 4, shared(demo::shared::kBlack)); },
                    "which a sprite cannot hold (its all-zero pixels draw entry 13)"}),
    [](const ::testing::TestParamInfo<refusalCase>& info) {
      // The index is added because a picture can appear in several cases and googletest needs
      // unique names: the first one becomes "level_1_room_1_background_0".
      return testName(info.param.picture) + "_" + std::to_string(info.index);
    });

// The composed rooms and the text pages are drawn from other files: an edit there is left out
// with a warning that says where to make it.
TEST(assetImport, picturesDrawnFromOtherFilesAreLeftOutWithAWarning) {
  // Each pair is a picture and the advice its warning must contain.
  const std::pair<std::string, std::string> cases[] = {
      {"level-1-room-1.png", "edit its background, overlays or item instead"},
      {"text-screen-6.png", "edit text-screen-6.txt instead"},
  };
  for (const auto& [name, advice] : cases) {
    SCOPED_TRACE(name);
    rgbPicture edited = exported(name);
    setPixel(edited, 100, 40, otherColour(edited, 100, 40));
    editedFolder folder;
    folder.add(name, edited);
    const importReport report = folder.import();
    EXPECT_TRUE(report.editedFiles.empty());
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_TRUE(report.warnings[0].starts_with(name + ": ")) << report.warnings[0];
    EXPECT_NE(report.warnings[0].find(advice), std::string::npos) << report.warnings[0];
    // Unlike a refusal, a warning does not stop the import: the output is written in full and
    // equals the demo data.
    EXPECT_EQ(filesBelow(folder.out()), filesBelow(demoDataDirectory()));
  }
}

// Bytes that do not decode must surface as a problem naming the file, in the same list as other
// refusals, rather than as an exception of another kind.
TEST(assetImport, aFileThatIsNoPictureIsRefused) {
  editedFolder folder;
  folder.addText("panel.png", "not a picture");
  const auto problems = folder.refusals();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("panel.png: "), std::string::npos);
  EXPECT_NE(problems[0].find("not a readable PNG"), std::string::npos) << problems[0];
}

// A PNG whose header declares 8192 x 8192 pixels (a few hundred kilobytes of zlib can hold
// such rows) is refused by the size its header gives, before a row is decoded: here its rows are
// cut short, so decoding would only fail as unreadable.
TEST(assetImport, aPictureIsMeasuredByItsHeaderBeforeItIsDecoded) {
  rgbPicture small{16, 16, std::vector<uint8_t>(16 * 16 * 3, 0)};
  std::vector<uint8_t> png = encodePng(small);
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // so its data begins at 16 with width and height. That data is 13 bytes long, which puts the
  // checksum at 29.
  constexpr std::size_t kHeaderData = 16, kHeaderCrc = 29;
  putNumber(png, kHeaderData, 8192, 4);
  putNumber(png, kHeaderData + 4, 8192, 4);
  // Has to follow both size changes. The checksum covers the chunk's type and data, 4 + 13 = 17
  // bytes from offset 12; with a stale one the file could be rejected as damaged before its size
  // is looked at.
  putNumber(png, kHeaderCrc, static_cast<uint32_t>(crc32(0, png.data() + kHeaderData - 4, 17)), 4);
  editedFolder folder;
  folder.addText("level-1-room-1-background.png", std::string(png.begin(), png.end()));
  EXPECT_EQ(folder.refusals(),
            std::vector<std::string>{"level-1-room-1-background.png: 8192 x 8192 pixels; the "
                                     "picture is 240 x 144 (import takes the stored sizes that "
                                     "export --native writes)"});
}

// A logo keeps a palette of its own: with --palette it may take new colours, each one a
// palette can make, sixteen at most.
TEST(assetImport, aLogoTakesANewPaletteWhenAllowed) {
  const std::string name = "logo-tessary.png";
  rgbPicture edited = exported(name);
  // The components must be ones a palette can make: 15 * 16 = 0xF0, 14 * 16 = 0xE0 and 6 * 32 =
  // 0xC0.
  for (int x = 0; x < 40; ++x) setPixel(edited, x, 0, 0xF0E0C0);  // red 15, green 14, blue 6
  editedFolder folder;
  folder.add(name, edited);
  const auto problems = folder.refusals();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("--palette"), std::string::npos);

  // The same folder is used again, now with the option set, which works because the refused import
  // left no output behind.
  folder.import({.newPalettes = true});
  EXPECT_EQ(changedFiles(folder.out()), std::set<std::string>{"Tessary"});
  // Comparing the whole picture shows that the old colours survived the new palette along with the
  // added one.
  EXPECT_EQ(exportedPictures(folder.out()).at(name).rgb, edited.rgb);

  rgbPicture unmakeable = exported(name);
  // None of these components is a multiple of 16, so even a new palette cannot hold the colour.
  setPixel(unmakeable, 0, 0, 0x010203);
  editedFolder refused;
  refused.add(name, unmakeable);
  const auto reasons = refused.refusals({.newPalettes = true});
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("is not one a palette can make"), std::string::npos) << reasons[0];

  rgbPicture crowded = exported(name);
  for (int x = 0; x < 17; ++x) setPixel(crowded, x, 0, static_cast<uint32_t>(x) << 4 << 16);
  editedFolder tooMany;
  tooMany.add(name, crowded);
  const auto crowdedReasons = tooMany.refusals({.newPalettes = true});
  ASSERT_EQ(crowdedReasons.size(), 1u);
  EXPECT_NE(crowdedReasons[0].find("colours; a picture holds 16"), std::string::npos)
      << crowdedReasons[0];
}

// A background whose picture no longer fits its 512-byte units moves the pictures after it;
// the size entry of its room grows, and every room still shows its own background. The last
// room's entry grows too, so that no room after it starts inside its picture.
TEST(assetImport, aBackgroundThatGrowsMovesThePicturesAfterIt) {
  for (const std::string name :
       {"level-1-room-2-background.png", "level-1-room-5-background.png"}) {
    SCOPED_TRACE(name);
    rgbPicture edited = exported(name);
    // Collects the different colours of row 100, so that the noise below uses only colours the
    // background's palette already has and the import has no reason to refuse it.
    std::vector<uint32_t> colours;
    for (int x = 0; x < edited.width; ++x)
      if (std::find(colours.begin(), colours.end(), pixelAt(edited, x, 100)) == colours.end())
        colours.push_back(pixelAt(edited, x, 100));
    // A fixed seed makes the picture the same on every run, and the unsigned arithmetic may wrap
    // without harm. Noise packs badly, which is what makes the stored picture outgrow its units.
    uint32_t noise = 12345;
    for (int y = 0; y < edited.height; ++y)
      for (int x = 0; x < edited.width; ++x) {
        noise = noise * 1103515245 + 12345;
        // The low bits of such a generator repeat after a short cycle, so the colour is picked
        // from the higher ones.
        setPixel(edited, x, y, colours[(noise >> 16) % colours.size()]);
      }
    editedFolder folder;
    folder.add(name, edited);
    folder.import();
    // Two files change: the one with the level's pictures, and the game image with the size
    // entries.
    EXPECT_EQ(changedFiles(folder.out()), (std::set<std::string>{"Disk1/$00000002", "Game"}));
    EXPECT_GT(filesBelow(folder.out()).at("Disk1/$00000002").size(),
              filesBelow(demoDataDirectory()).at("Disk1/$00000002").size());
    const auto again = exportedPictures(folder.out());
    std::size_t backgrounds = 0;
    for (const auto& [picture, shown] : again) {
      // Leaves out the composed rooms, overlays and items, so just the stored backgrounds are
      // compared.
      if (!picture.starts_with("level-1-room-") || !picture.ends_with("-background.png")) continue;
      SCOPED_TRACE(picture);
      ++backgrounds;
      EXPECT_EQ(shown.rgb, picture == name ? edited.rgb : exported(picture).rgb);
    }
    // Guards against a loop that matched nothing and so checked nothing.
    EXPECT_EQ(backgrounds, 5u);
  }
}

TEST(assetImport, aTextPageComesBackFromItsTextFile) {
  editedFolder folder;
  // The text also exercises the reader: a comment line and a blank line that must not count as
  // lines of the page, and a last line ending in a carriage return that must not reach its text.
  folder.addText("text-screen-6.txt",
                 "# the story, shorter\n8 8 |* SABLEWIND *|\n\n40 2 |A NEW TALE|\r\n");
  folder.import();
  EXPECT_EQ(changedFiles(folder.out()), std::set<std::string>{"Game"});
  headlessGame game(folder.out());
  const auto& lines = game.store().textScreens.at(6)->lines;
  ASSERT_EQ(lines.size(), 2u);
  // The record takes the two numbers in the opposite order from the text file, where the line
  // begins "40 2".
  EXPECT_EQ(lines[1], (textRecord{"A NEW TALE", 2, 40}));
  EXPECT_EQ(lines[0].text, "* SABLEWIND *");
  // The page is shorter: the bytes after its end mark stay as they were.
  const auto before = unpackedBytes(filesBelow(demoDataDirectory()).at("Game"));
  const auto after = unpackedBytes(filesBelow(folder.out()).at("Game"));
  // Each line takes two bytes before its codes and one after them, three in all, so lines of 13
  // and 10 characters use 3 + 13 + 3 + 10 = 29 bytes. The last of these is the page's end mark.
  const std::size_t end = gameImage::kTextScreens[6] + 3 + 13 + 3 + 10;
  EXPECT_EQ(after[end - 1], 0xFE);
  // The comparison runs up to the start of page 7, so it covers everything left over from the old,
  // longer page.
  EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(end),
                         after.begin() + static_cast<std::ptrdiff_t>(gameImage::kTextScreens[7]),
                         before.begin() + static_cast<std::ptrdiff_t>(end)));
}

// The same glyph has codes with other high bits; a line whose text is unchanged keeps its own.
TEST(assetImport, anUnchangedLineOfAnEditedPageKeepsItsCodes) {
  demoCopy copy;
  auto image = copy.gameImage();
  const std::size_t page = gameImage::kTextScreens[6];
  const std::size_t firstCode = page + 2;
  const std::size_t lineLength = std::string("* SABLEWIND *").size();
  // Setting the top bit turns an A stored as 0x41 into 0xC1, a code that an import writing the
  // text afresh would not produce.
  for (std::size_t code = firstCode; code < firstCode + lineLength; ++code) image[code] |= 0x80;
  copy.writeGameImage(image);

  // The import has to read the altered copy, since the demo data does not have these codes.
  editedFolder folder(copy.data());
  folder.addText("text-screen-6.txt", "8 8 |* SABLEWIND *|\n28 2 |A NEW LINE|\n");
  folder.import();
  const auto stored = unpackedBytes(filesBelow(folder.out()).at("Game"));
  // The range is the first line complete: its two leading bytes, its 13 codes and the byte after
  // them, 16 in all.
  EXPECT_EQ(std::vector<uint8_t>(
                stored.begin() + static_cast<std::ptrdiff_t>(page),
                stored.begin() + static_cast<std::ptrdiff_t>(firstCode + lineLength + 1)),
            std::vector<uint8_t>(
                image.begin() + static_cast<std::ptrdiff_t>(page),
                image.begin() + static_cast<std::ptrdiff_t>(firstCode + lineLength + 1)));
  // Skips the byte that closes the first line and the two that lead the second, then takes the 10
  // codes of "A NEW LINE".
  const std::string second(
      stored.begin() + static_cast<std::ptrdiff_t>(firstCode + lineLength + 3),
      stored.begin() + static_cast<std::ptrdiff_t>(firstCode + lineLength + 13));
  EXPECT_EQ(second, "A NEW LINE");
}

// Pictures whose bytes overlap (here a group's frames laid 100 bytes into another group's):
// a change to one changes the other, which the check of the data written finds.
TEST(assetImport, dataWrittenThatDoesNotShowWhatWasMeantIsNotPutInPlace) {
  demoCopy copy;
  auto image = copy.gameImage();
  // A descriptor is 8 bytes long and holds the address of its frames, high byte first, in its last
  // four; group 2's is therefore 2 * 8 bytes further on.
  const std::size_t group0 = gameImage::kPlayerDescriptors + 4;
  const std::size_t group2 = gameImage::kPlayerDescriptors + 2 * 8 + 4;
  const uint32_t frames = uint32_t{image[group0]} << 24 | uint32_t{image[group0 + 1]} << 16 |
                          uint32_t{image[group0 + 2]} << 8 | image[group0 + 3];
  // From here group 2 reads group 0's frames shifted by 100 bytes, so the two groups share almost
  // all their data.
  putNumber(image, group2, frames + 100, 4);
  copy.writeGameImage(image);

  // Frame 6 of group 0's set 1 is frame number 7, whose first 100 bytes the moved group shows
  // as the end of its frame number 6.
  const std::string sheet = "player-group-0-set-1.png";
  // Exported from the altered copy, so that the one pixel changed next is the only difference the
  // import sees.
  rgbPicture edited = exportedPictures(copy.data()).at(sheet);
  // Column 6 * 32 + 5 = 197 lies in frame 6, and row 3 is near its top: the edit must fall within
  // the frame's first 100 bytes for the other group to show it at this place.
  setPixel(edited, 6 * 32 + 5, 3, otherColour(edited, 6 * 32 + 5, 3));
  editedFolder folder(copy.data());
  folder.add(sheet, edited);
  const auto problems = folder.refusals();
  // The number of problems is left open, as the shared bytes may appear in more than one of group
  // 2's sheets.
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("player-group-2-set-"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("the data written stores it otherwise"), std::string::npos)
      << problems[0];
  // The check happens on data already written under a temporary name beside the output, so a
  // refusal must clear that away too.
  for (const auto& entry : fs::directory_iterator(folder.out().parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".out.partial"), std::string::npos);
}

TEST(assetImport, aTextPageThatDoesNotFitOrHasOtherCharactersIsRefused) {
  // The first case is a well-formed line of 400 spaces that fails on length alone. The last is a
  // single long comment, which would otherwise be refused for holding no line, so its message
  // shows that the size is checked first.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(400, ' ').insert(0, "8 8 |") + "|\n", "bytes; the game image holds"},
      {"8 8 |lower case|\n", "line 1: 'l' is not in the font's code page"},
      {"8 |NO COLUMN|\n", "line 1: the column must be a number from 0 to 255"},
      {"# only a comment\n", "a text page holds at least one line"},
      {std::string(70000, '#'), "larger than a text page file can be (65536 bytes)"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(reason);
    editedFolder folder;
    folder.addText("text-screen-6.txt", text);
    const auto problems = folder.refusals();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("text-screen-6.txt: ")) << problems[0];
    EXPECT_NE(problems[0].find(reason), std::string::npos) << problems[0];
  }
}

TEST(assetImport, theOutputMayNotLieInOrAroundWhatItReads) {
  demoCopy copy;
  temporaryDirectory pictures;
  // The first output would lie inside the data, the second contains it, and the third is the
  // folder of pictures itself.
  const std::pair<fs::path, std::string> cases[] = {
      {copy.data() / "new", "lies in or around the data directory"},
      {copy.data().parent_path(), "already there"},
      {pictures.path(), "lies in or around the folder of pictures"},
  };
  for (const auto& [out, reason] : cases) {
    SCOPED_TRACE(out.string());
    try {
      // Called directly, because editedFolder always puts its output in a place of its own beside
      // the pictures.
      importAssets(copy.data(), pictures.path(), out, {});
      ADD_FAILURE() << "not refused";
    } catch (const importRefused& refused) {
      EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos) << refused.what();
    }
  }
  // The refused path inside the data directory must not have been created on the way to the
  // refusal.
  EXPECT_FALSE(fs::exists(copy.data() / "new"));
}

// With changedFilesOnly the output is a mod folder: the changed files alone, laid over the data.
TEST(assetImport, theChangedFilesAloneMakeAModFolder) {
  const std::string name = "level-1-room-2-item.png";
  rgbPicture edited = exported(name);
  setPixel(edited, 7, 5, otherColour(edited, 7, 5));
  editedFolder folder;
  folder.add(name, edited);
  const importReport report = folder.import({.changedFilesOnly = true});
  EXPECT_EQ(report.changedFiles, std::vector<std::string>{"Game"});
  EXPECT_EQ(filesBelow(folder.out()).size(), 1u);
  // The mod folder holds a single file, so it is exported as a layer over the demo data, which
  // supplies the rest.
  const auto shown = exportedPictures(dataFolders(demoDataDirectory(), {folder.out()}));
  EXPECT_EQ(shown.at(name).rgb, edited.rgb);
}

}  // namespace
}  // namespace Sablewind
