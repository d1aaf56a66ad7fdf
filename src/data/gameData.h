#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/byteReader.h"
#include "data/inputFile.h"
#include "data/packedFile.h"

namespace Sablewind {

class graphicFont;
class graphicTextScreen;

using byteBuffer = std::vector<uint8_t>;

// The names in each folder a store has searched for a name in other letter cases, listed once:
// the data folders do not change while the engine reads them, and every numbered file is looked
// for at the top and in the disk folders before its own, which would list those again for
// every file.
class folderListings {
 public:
  // The names in folder, in name order; none when it cannot be listed.
  const std::vector<std::string>& namesIn(const std::filesystem::path& folder);

 private:
  std::map<std::filesystem::path, std::vector<std::string>> names_;
};

// The data store. It knows the data directory, finds a file by its name or by its number
// (trying the disk folders in turn) and reads it whole, and keeps the unpacked game image with
// the glyphs and text screens drawn from it. Mod folders may be laid over the data directory:
// a file is looked for in each of them before the data directory itself.
class gameData {
 public:
  // Reads and unpacks "Game" (from the mod folders or basePath) and builds the glyphs and text
  // screens; sets dataStore. modPaths are in the order given: each is laid over the ones before
  // it, so the last is searched first. Throws dataError naming the folder when a mod folder is
  // not a folder, and naming the file when "Game" is missing or does not unpack.
  explicit gameData(std::string basePath, std::vector<std::string> modPaths = {});
  // A store over an image already in memory (the unpacked "Game" bytes), for tools and tests;
  // over an empty one it only finds files and has no glyphs or text screens.
  gameData(std::string basePath, byteBuffer unpackedImage);
  ~gameData();
  gameData(const gameData&) = delete;
  gameData& operator=(const gameData&) = delete;

  // name is a path below basePath with backslashes as separators ("Disk1\$00000016"). No
  // bytes when it is missing, not a regular file, larger than kLargestDataFile or unreadable;
  // the problem says which.
  fileRead readWholeFile(const std::string& name) const;
  // Where readWholeFile would read name from: in each folder of searchFolders in turn, the
  // exact name, else a case-insensitive match of every path component. None when there is no
  // such regular file.
  std::optional<std::filesystem::path> locate(const std::string& name) const;
  // The numbered file: each folder of searchFolders in turn is searched in the disk folders in
  // their order, so a mod's file wins wherever the data directory keeps its own.
  std::optional<std::filesystem::path> locateNumbered(uint32_t number) const;
  fileRead readNumberedFile(uint32_t number) const;
  // The folders a file is looked for in, in order: the mod folders, the last given first, then
  // the data directory.
  std::vector<std::filesystem::path> searchFolders() const;

  // A bounded reader over the image, extra room included (imageSize bytes).
  byteReader imageReader() const { return byteReader(image); }

  std::string basePath;  // ends in a backslash
  // The data directory as given. Only the names below it are written with backslashes: its own
  // name is used as it stands, backslashes included.
  std::filesystem::path directory;
  std::vector<std::filesystem::path> mods;  // in the order given, each as given
  std::vector<std::unique_ptr<graphicFont>> fonts;
  std::vector<std::unique_ptr<graphicTextScreen>> textScreens;
  int32_t imageSize = 0;           // unpacked length + 20480
  std::size_t unpackedLength = 0;  // the unpacked length alone
  byteBuffer image;

 private:
  void buildFontsAndTextScreens();

  mutable folderListings listings_;
};

// The one store of the run; null until a store has been built, reset when it is destroyed.
extern gameData* dataStore;

// No file of the game is larger than a packed file can be: the 4-byte file header and one block
// of its 8-byte header and at most 16 MiB - 1 bytes (the 24-bit length of a layer; an LZ block's
// payload is shorter than that, a re-interleave block's exactly that long). A data file that is
// larger is refused before it is read. The room pictures file, packed pictures one after
// another, is held to the same limit.
inline constexpr std::uintmax_t kLargestDataFile =
    kPackedFileHeaderSize + kBlockHeaderSize + kMaxUnpackedLength;

// The disk folders a numbered file is searched in, in order.
inline constexpr const char* kDiskFolders[] = {"", "Disk1\\", "Disk2\\", "Disk3\\"};

std::string numberedFileName(uint32_t number);
fileRead loadNamedFile(const std::string& name);
fileRead loadNumberedFile(uint32_t number);
graphicTextScreen* getTextScreen(uint32_t index);

}  // namespace Sablewind
