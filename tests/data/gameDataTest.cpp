#include <gtest/gtest.h>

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
    gameData store(given, byteBuffer{});
    EXPECT_EQ(store.basePath, stored);
  }
}

TEST(gameData, numberedNamesAreDollarSixZerosAndLowercaseHex) {
  struct nameCase {
    uint32_t number;
    const char* name;
  };
  const nameCase cases[] = {
      {0, "$00000000"},  {10, "$0000000a"},  {15, "$0000000f"},   {16, "$00000010"},
      {22, "$00000016"}, {255, "$000000ff"}, {256, "$000000100"}, {0xFFFFFFFF, "$000000ffffffff"}};
  for (auto [number, name] : cases) EXPECT_EQ(numberedFileName(number), name) << number;
}

TEST(gameData, constructionUnpacksGameAndBuildsTheGlyphsAndTextScreens) {
  temporaryDirectory directory;
  const byteBuffer image = sampleImage();
  writeGame(directory, image);
  {
    gameData store(directory.path().string());
    EXPECT_EQ(dataStore, &store);
    EXPECT_EQ(store.unpackedLength, image.size());
    EXPECT_EQ(store.imageSize, static_cast<int32_t>(image.size() + gameImage::kExtraRoom));
    ASSERT_EQ(store.image.size(), static_cast<std::size_t>(store.imageSize));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), store.image.begin()));
    EXPECT_EQ(store.fonts.size(), gameImage::kGlyphCount);
    ASSERT_EQ(store.textScreens.size(), 8u);
    EXPECT_EQ(getTextScreen(7), store.textScreens[7].get());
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
  EXPECT_EQ(reader.u32At(image.size()), 0u);
  EXPECT_EQ(reader.u32At(reader.size() - 4), 0u);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.u16At(reader.size() - 1), 0u);
  EXPECT_FALSE(reader.ok());
}

TEST(gameData, aGameFileWithoutLayersIsTheImageItself) {
  temporaryDirectory directory;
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
    try {
      gameData store(directory.path().string());
      ADD_FAILURE() << "no error";
    } catch (const dataError& error) {
      EXPECT_EQ(error.file(), (directory.path() / "Game").string());
      EXPECT_NE(error.reason().find(reason), std::string::npos) << error.reason();
    }
    EXPECT_EQ(dataStore, nullptr);
  }
}

class fileLookup : public ::testing::Test {
 protected:
  void SetUp() override { writeGame(directory, sampleImage()); }
  temporaryDirectory directory;
};

TEST_F(fileLookup, readsAWholeFileAndAnEmptyOneAsNoBytes) {
  directory.write("Tessary", bytesOf("logo"));
  directory.write("Corvane", {});
  gameData store(directory.path().string());
  EXPECT_EQ(loadNamedFile("Tessary"), bytesOf("logo"));
  EXPECT_EQ(loadNamedFile("Corvane"), byteBuffer{});
  EXPECT_EQ(loadNamedFile("Nothing"), std::nullopt);
  EXPECT_EQ(loadNamedFile("Disk1"), std::nullopt) << "a folder is not a file";
}

TEST_F(fileLookup, theExactNameWinsOverOtherCase) {
  directory.write("Tessary", bytesOf("exact"));
  directory.write("TESSARY", bytesOf("upper"));
  directory.write("disk2/$00000016", bytesOf("lower folder"));
  gameData store(directory.path().string());
  EXPECT_EQ(loadNamedFile("Tessary"), bytesOf("exact"));
  EXPECT_EQ(loadNamedFile("tessary"), bytesOf("upper")) << "the first match in name order";
  EXPECT_EQ(loadNumberedFile(22), bytesOf("lower folder"));
  EXPECT_EQ(store.locate("Disk2\\$00000016"), directory.path() / "disk2" / "$00000016");
}

TEST_F(fileLookup, numberedFilesAreSearchedInTheDiskFoldersInOrder) {
  directory.write("$00000017", bytesOf("root"));
  directory.write("Disk2/$00000017", bytesOf("disk 2"));
  directory.write("Disk3/$0000000f", bytesOf("disk 3"));
  directory.write("Disk1/$000000100", bytesOf("disk 1"));
  gameData store(directory.path().string());
  EXPECT_EQ(loadNumberedFile(23), bytesOf("root"));
  EXPECT_EQ(loadNumberedFile(15), bytesOf("disk 3"));
  EXPECT_EQ(loadNumberedFile(256), bytesOf("disk 1"));
  EXPECT_EQ(loadNumberedFile(16), std::nullopt);
}

TEST(gameData, lookupsWithoutAStoreFindNothing) {
  ASSERT_EQ(dataStore, nullptr);
  EXPECT_EQ(loadNamedFile("Game"), std::nullopt);
  EXPECT_EQ(loadNumberedFile(22), std::nullopt);
  EXPECT_EQ(getTextScreen(0), nullptr);
}

}  // namespace
}  // namespace Sablewind
