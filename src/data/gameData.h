#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/byteReader.h"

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

  // name is a path below basePath with backslashes as separators ("Disk1\$00000016").
  std::optional<byteBuffer> readWholeFile(const std::string& name) const;
  // Where readWholeFile would read name from: the exact name, else a case-insensitive match
  // of every path component. None when there is no such file.
  std::optional<std::filesystem::path> locate(const std::string& name) const;

  // A bounded reader over the image, extra room included (imageSize bytes).
  byteReader imageReader() const { return byteReader(image); }

  std::string basePath;  // ends in a backslash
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

// The disk folders a numbered file is searched in, in order.
inline constexpr const char* kDiskFolders[] = {"", "Disk1\\", "Disk2\\", "Disk3\\"};

std::string numberedFileName(uint32_t number);
std::optional<byteBuffer> loadNamedFile(const std::string& name);
std::optional<byteBuffer> loadNumberedFile(uint32_t number);
graphicTextScreen* getTextScreen(uint32_t index);

}  // namespace Sablewind
