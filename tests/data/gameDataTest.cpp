/*
 * Checks the store that unpacks the file Game, builds the glyphs and text screens from it, and
 * finds the other data files in the data directory and in mod folders. While a store lives,
 * dataStore points to it and the free functions such as loadNamedFile and getTextScreen answer
 * through it; its destructor clears the pointer. Tests that read from disk therefore fill a
 * temporary directory first and then build the store. A fault in Game or in a mod folder throws
 * dataError, while a failed lookup returns no bytes and a problem text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "authoring/packer.h"
#include "data/dataError.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicTextScreen.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::temporaryDirectory;

byteBuffer bytesOf(const std::string& text) {
  return byteBuffer(text.begin(), text.end());
}

// A compressible stand-in for the game image with a marker at both ends.
byteBuffer sampleImage() {
  byteBuffer image(60000, 0);
  image.front() = 0x11;
  image.back() = 0x22;
  return image;
}

void writeGame(const temporaryDirectory& directory, const byteBuffer& image) {
  // The constructor reads this file, so it must be written before a store is built on the
  // directory.
  const packLayer lz[] = {packLayer::lz};
  directory.write("Game", writePackedFile(image, lz));
}

TEST(gameData, aBasePathGainsOneBackslash) {
  struct pathCase {
    const char* given;
    const char* stored;
  };
  for (auto [given, stored] :
       {pathCase{"data", "data\\"}, pathCase{"data\\", "data\\"}, pathCase{"", "\\"}}) {
    // Given the image as bytes, the store needs no Game file, so the folder need not exist and an
    // empty image is accepted.
    gameData store(given, byteBuffer{});
    EXPECT_EQ(store.basePath, stored);
  }
}

TEST(gameData, numberedNamesAreDollarSixZerosAndLowercaseHex) {
  struct nameCase {
    uint32_t number;
    const char* name;
  };
  // The six zeros are a fixed part of the name, not padding to a width. At least two hex digits
  // follow: 1 gives 01 and eight digits in all, while 4096 is 0x1000 and gives ten.
  const nameCase cases[] = {{1, "$00000001"},      {11, "$0000000b"},
                            {23, "$00000017"},     {171, "$000000ab"},
                            {4096, "$0000001000"}, {0xABCDEF12, "$000000abcdef12"},
                            {0, "$00000000"}};
  for (auto [number, name] : cases) EXPECT_EQ(numberedFileName(number), name) << number;
}

TEST(gameData, constructionUnpacksGameAndBuildsTheGlyphsAndTextScreens) {
  temporaryDirectory directory;
  const byteBuffer image = sampleImage();
  writeGame(directory, image);
  {
    // The inner block ends the store's life, so that the pointer can be checked after its
    // destructor has run.
    gameData store(directory.path().string());
    EXPECT_EQ(dataStore, &store);
    EXPECT_EQ(store.unpackedLength, image.size());
    // The buffer is longer than the data by kExtraRoom; unpackedLength counts the data alone,
    // imageSize both.
    EXPECT_EQ(store.imageSize, static_cast<int32_t>(image.size() + gameImage::kExtraRoom));
    ASSERT_EQ(store.image.size(), static_cast<std::size_t>(store.imageSize));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), store.image.begin()));
    EXPECT_EQ(store.fonts.size(), gameImage::kGlyphCount);
    ASSERT_EQ(store.textScreens.size(), 8u);
    EXPECT_EQ(getTextScreen(7), store.textScreens[7].get());
    // Asking for a screen past the last gives null instead of reading outside the list.
    EXPECT_EQ(getTextScreen(8), nullptr);
  }
  EXPECT_EQ(dataStore, nullptr) << "the store's destructor clears the pointer to it";
  EXPECT_EQ(getTextScreen(0), nullptr);
}

TEST(gameData, imageReadsEndAtTheExtraRoom) {
  const byteBuffer image = sampleImage();
  gameData store("data", image);
  byteReader reader = store.imageReader();
  ASSERT_EQ(reader.size(), image.size() + gameImage::kExtraRoom);
  EXPECT_EQ(reader.u8At(image.size() - 1), 0x22);
  // Reads just after the data fall into the extra room and give zeros without an error. The error
  // starts only where the room ends, as with two bytes asked for at the last one.
  EXPECT_EQ(reader.u32At(image.size()), 0u);
  EXPECT_EQ(reader.u32At(reader.size() - 4), 0u);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.u16At(reader.size() - 1), 0u);
  EXPECT_FALSE(reader.ok());
}

TEST(gameData, aGameFileWithoutLayersIsTheImageItself) {
  temporaryDirectory directory;
  // The first byte counts the packing layers. With none, the four leading bytes belong to the
  // image as well, so its length is 7 and not 3.
  const byteBuffer raw = {0, 'L', 'O', 'B', 1, 2, 3};
  directory.write("Game", raw);
  gameData store(directory.path().string());
  EXPECT_EQ(store.unpackedLength, raw.size());
  EXPECT_EQ(store.imageSize, static_cast<int32_t>(raw.size() + gameImage::kExtraRoom));
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), store.image.begin()));
}

TEST(gameData, aMissingOrBrokenGameFileIsAnErrorNamingIt) {
  struct gameCase {
    const char* name;
    // No value means that no file is written, while an empty buffer writes a file of no bytes; the
    // two have different reasons.
    std::optional<byteBuffer> game;
    const char* reason;
  };
  const gameCase cases[] = {
      {"missing", std::nullopt, "missing"},
      {"empty", byteBuffer{}, "empty file"},
      {"unknown method", byteBuffer{1, 'L', 'O', 'B', 7, 0, 0, 9, 0, 0, 0, 1, 0},
       "unknown packing method 7"},
  };
  for (const auto& [name, game, reason] : cases) {
    SCOPED_TRACE(name);
    temporaryDirectory directory;
    if (game) directory.write("Game", *game);
    // The error is caught by hand because its file and reason are examined; the failure line is
    // reached only if nothing was thrown.
    try {
      gameData store(directory.path().string());
      ADD_FAILURE() << "no error";
    } catch (const dataError& error) {
      EXPECT_EQ(error.file(), (directory.path() / "Game").string());
      EXPECT_NE(error.reason().find(reason), std::string::npos) << error.reason();
    }
    // A constructor that throws gets no destructor call, so a pointer set before the failure would
    // be left dangling.
    EXPECT_EQ(dataStore, nullptr);
  }
}

class fileLookup : public ::testing::Test {
 protected:
  // Each test of this fixture starts with a valid Game file, so a failure can only come from the
  // files it adds.
  void SetUp() override { writeGame(directory, sampleImage()); }
  temporaryDirectory directory;
};

TEST_F(fileLookup, readsAWholeFileAndAnEmptyOneAsNoBytes) {
  directory.write("Tessary", bytesOf("logo"));
  directory.write("Corvane", {});
  gameData store(directory.path().string());
  EXPECT_EQ(loadNamedFile("Tessary").bytes, bytesOf("logo"));
  // A file of no bytes gives an empty buffer, which callers can tell from the missing value of a
  // file that is not there.
  EXPECT_EQ(loadNamedFile("Corvane").bytes, byteBuffer{});
  EXPECT_EQ(loadNamedFile("Nothing").bytes, std::nullopt);
  EXPECT_EQ(loadNamedFile("Disk1").bytes, std::nullopt) << "a folder is not a file";
}

TEST_F(fileLookup, theExactNameWinsOverOtherCase) {
  directory.write("Tessary", bytesOf("exact"));
  // The two names differ only in case, so this needs a file system that keeps them apart;
  // elsewhere the second write would replace the first.
  directory.write("TESSARY", bytesOf("upper"));
  directory.write("disk2/$00000016", bytesOf("lower folder"));
  gameData store(directory.path().string());
  EXPECT_EQ(loadNamedFile("Tessary").bytes, bytesOf("exact"));
  // No name matches exactly here, and capitals sort before small letters, so TESSARY comes first.
  EXPECT_EQ(loadNamedFile("tessary").bytes, bytesOf("upper")) << "the first match in name order";
  // 22 is 0x16; the folder is found although it is written disk2.
  EXPECT_EQ(loadNumberedFile(22).bytes, bytesOf("lower folder"));
  EXPECT_EQ(store.locate("Disk2\\$00000016"), directory.path() / "disk2" / "$00000016");
}

TEST_F(fileLookup, numberedFilesAreSearchedInTheDiskFoldersInOrder) {
  directory.write("$00000017", bytesOf("root"));
  directory.write("Disk2/$00000017", bytesOf("disk 2"));
  directory.write("Disk3/$0000000f", bytesOf("disk 3"));
  directory.write("Disk1/$000000100", bytesOf("disk 1"));
  gameData store(directory.path().string());
  // 23 is 0x17, which lies both in the directory itself and in Disk2; the directory is searched
  // first.
  EXPECT_EQ(loadNumberedFile(23).bytes, bytesOf("root"));
  EXPECT_EQ(loadNumberedFile(15).bytes, bytesOf("disk 3"));
  // 256 is 0x100, whose three digits make the name one longer than usual.
  EXPECT_EQ(loadNumberedFile(256).bytes, bytesOf("disk 1"));
  EXPECT_EQ(loadNumberedFile(16).bytes, std::nullopt);
}

// Mod folders lie over the data directory, the last given on top: a file is taken from the
// highest folder that holds it, a numbered file wherever in that folder's disk folders it lies.
TEST_F(fileLookup, modFoldersAreSearchedBeforeTheDataDirectoryTheLastFirst) {
  temporaryDirectory lower;
  temporaryDirectory upper;
  directory.write("Tessary", bytesOf("data"));
  directory.write("Corvane", bytesOf("data"));
  directory.write("Disk1/$00000016", bytesOf("data"));
  directory.write("Disk2/$00000017", bytesOf("data"));
  lower.write("Tessary", bytesOf("lower"));
  lower.write("CORVANE", bytesOf("lower"));
  upper.write("TESSARY", bytesOf("upper"));
  upper.write("disk3/$00000016", bytesOf("upper"));
  gameData store(directory.path().string(), {lower.path().string(), upper.path().string()});
  // The folder's rank counts before letter case: the upper mod's TESSARY is taken although the
  // lower mod and the data hold the exact name.
  EXPECT_EQ(loadNamedFile("Tessary").bytes, bytesOf("upper"));
  EXPECT_EQ(loadNamedFile("Corvane").bytes, bytesOf("lower"))
      << "letter case ignored as in the data";
  EXPECT_EQ(loadNumberedFile(22).bytes, bytesOf("upper"))
      << "a mod's Disk3 before the data's Disk1";
  // Neither mod has this number, so the search goes on down to the data directory.
  EXPECT_EQ(loadNumberedFile(23).bytes, bytesOf("data"));
  EXPECT_EQ(store.locateNumbered(22), upper.path() / "disk3" / "$00000016");
}

TEST_F(fileLookup, aModFolderThatIsNoFolderIsAnError) {
  directory.write("file", bytesOf("x"));
  for (const auto& mod : {directory.path() / "missing", directory.path() / "file"}) {
    // Game itself is valid here, so the error must come from the mod path, once absent and once a
    // plain file.
    EXPECT_THROW(gameData(directory.path().string(), {mod.string()}), dataError) << mod;
    EXPECT_EQ(dataStore, nullptr);
  }
}

TEST(gameData, lookupsWithoutAStoreFindNothing) {
  // A store left over from another test would answer the lookups below, so the test stops at once
  // if there is one.
  ASSERT_EQ(dataStore, nullptr);
  EXPECT_EQ(loadNamedFile("Game").bytes, std::nullopt);
  EXPECT_EQ(loadNumberedFile(22).bytes, std::nullopt);
  EXPECT_EQ(getTextScreen(0), nullptr);
}

// What stands at a data file's place decides what the store says: a folder or a FIFO is "not a
// regular file" (read without waiting for a writer), a file larger than a packed file can be is
// refused by its size before anything is read, even when it is a valid file with a long tail.
TEST(gameData, aGameImageThatIsNoFileOrTooLargeIsRefusedWithItsReason) {
  struct placeCase {
    const char* name;
    // Puts the entry under test at the path where the store expects Game.
    std::function<void(const std::filesystem::path& game)> make;
    std::string reason;
  };
  const placeCase cases[] = {
      {"folder", [](const auto& game) { std::filesystem::create_directory(game); },
       "not a regular file"},
      {"FIFO", [](const auto& game) { ASSERT_EQ(mkfifo(game.c_str(), 0600), 0); },
       "not a regular file"},
      {"valid file with a sparse tail",
       [](const auto& game) {
         const packLayer lz[] = {packLayer::lz};
         const byteBuffer packed = writePackedFile(sampleImage(), lz);
         std::ofstream(game, std::ios::binary)
             .write(reinterpret_cast<const char*>(packed.data()),
                    static_cast<std::streamsize>(packed.size()));
         // Growing the file adds zeros without writing them, so the case costs little disk space.
         // One byte over the limit is enough, and the packed data at the front stays valid, which
         // leaves the size as the only ground for refusal.
         std::filesystem::resize_file(game, kLargestDataFile + 1);
       },
       "16777228 bytes, more than the 16777227 that such a file can hold"},
  };
  for (const auto& [name, make, reason] : cases) {
    SCOPED_TRACE(name);
    temporaryDirectory directory;
    make(directory.path() / "Game");
    try {
      gameData store(directory.path().string());
      ADD_FAILURE() << "no error";
    } catch (const dataError& error) {
      // The whole text is compared, so the two sizes in the message are checked too.
      EXPECT_EQ(error.reason(), reason);
    }
  }
}

// A numbered file is read from the first disk folder that holds it as a regular file; when
// only other kinds of entries bear its name, that is the reason given.
TEST_F(fileLookup, aNumberedFileThatIsNoRegularFileIsPassedOverAndNamedSo) {
  std::filesystem::create_directories(directory.path() / "$00000016");
  // Opening a FIFO to read normally waits for a writer, so a lookup that did not check the kind of
  // entry first would hang here.
  ASSERT_EQ(mkfifo((directory.path() / "$00000017").c_str(), 0600), 0);
  directory.write("Disk2/$00000017", bytesOf("disk 2"));
  gameData store(directory.path().string());
  // 22 is 0x16, for which there is only a folder. For 23 the FIFO is passed over and the search
  // reaches Disk2, and for 24 no entry of any kind exists, hence the different reason.
  EXPECT_EQ(loadNumberedFile(22).problem, "not a regular file");
  EXPECT_EQ(loadNumberedFile(23).bytes, bytesOf("disk 2"));
  EXPECT_EQ(loadNumberedFile(24).problem, "missing");
}

// Only the names below the data directory are written with backslashes; the directory's own
// name may hold one.
TEST(gameData, aDataDirectoryWhoseNameHoldsABackslashIsUsedAsItStands) {
  temporaryDirectory parent;
  // On POSIX systems a backslash is an ordinary character in a name. Turning every one in the full
  // path into a slash would look for a folder games inside my.
  const std::string folder = "my\\games";
  const packLayer lz[] = {packLayer::lz};
  parent.write(folder + "/Game", writePackedFile(sampleImage(), lz));
  parent.write(folder + "/Disk1/$00000016", bytesOf("panel"));
  gameData store((parent.path() / folder).string());
  // The marker at the front of the sample image shows that the Game file in this folder was the
  // one read.
  EXPECT_EQ(store.image.front(), 0x11);
  EXPECT_EQ(loadNumberedFile(22).bytes, bytesOf("panel"));
}

}  // namespace
}  // namespace Sablewind
