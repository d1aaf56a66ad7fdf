#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/pngFile.h"
#include "toolkit/headlessGame.h"

namespace Sablewind::testing {

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::vector<uint8_t>> filesBelow(const std::filesystem::path& folder);

// The unpacked bytes of a packed file (of the packed file at offset within it), without the
// extra room.
std::vector<uint8_t> unpackedBytes(const std::vector<uint8_t>& file, std::size_t offset = 0);

// Every picture export --native writes for the data, by name, kept in memory.
std::map<std::string, rgbPicture> exportedPictures(const dataFolders& data);
// Those of the demo, made once for every test.
const std::map<std::string, rgbPicture>& demoExport();

uint32_t pixelAt(const rgbPicture& picture, int x, int y);
bool transparentAt(const rgbPicture& picture, int x, int y);
void setPixel(rgbPicture& picture, int x, int y, uint32_t raw, uint8_t alpha = 255);
// An opaque colour of the picture other than the one at (x, y).
uint32_t otherColour(const rgbPicture& picture, int x, int y);

}  // namespace Sablewind::testing
