#pragma once

#include <cstdint>
#include <filesystem>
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

// The data store. It knows the data directory, finds a file by its name or by its number
// (trying the disk folders in turn) and reads it whole, and keeps the unpacked game image with
// the glyphs and text screens drawn from it.
class gameData {
 public:
  // Reads and unpacks "Game" below basePath and builds the glyphs and text screens; sets
  // dataStore. Throws dataError naming the file when "Game" is missing or does not unpack.
  explicit gameData(std::string basePath);
  // A store over an image already in memory (the unpacked "Game" bytes), for tools and tests.
  gameData(std::string basePath, byteBuffer unpackedImage);
  ~gameData();
  gameData(const gameData&) = delete;
  gameData& operator=(const gameData&) = delete;

  // name is a path below basePath with backslashes as separators ("Disk1\$00000016"). No
  // bytes when it is missing, not a regular file, larger than kLargestDataFile or unreadable;
  // the problem says which.
  fileRead readWholeFile(const std::string& name) const;
  // Where readWholeFile would read name from: the exact name, else a case-insensitive match
  // of every path component. None when there is no such regular file.
  std::optional<std::filesystem::path> locate(const std::string& name) const;
  // The numbered file from the first disk folder that holds it as a regular file.
  fileRead readNumberedFile(uint32_t number) const;

  // A bounded reader over the image, extra room included (imageSize bytes).
  byteReader imageReader() const { return byteReader(image); }

  std::string basePath;  // ends in a backslash
  // The data directory as given. Only the names below it are written with backslashes: its own
  // name is used as it stands, backslashes included.
  std::filesystem::path directory;
  std::vector<std::unique_ptr<graphicFont>> fonts;
  std::vector<std::unique_ptr<graphicTextScreen>> textScreens;
  int32_t imageSize = 0;           // unpacked length + 20480
  std::size_t unpackedLength = 0;  // the unpacked length alone
  byteBuffer image;

 private:
  void buildFontsAndTextScreens();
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
