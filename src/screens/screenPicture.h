#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/gameData.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// A screen picture (the panel and the logos) after unpacking: bytes 0-3 unused, bytes 4-35
// the 16 palette words, bytes 36-127 unused, and from byte 128 the 4-plane row-major planes of
// a 320 x 200 picture. On disk it is a packed file.
constexpr std::size_t kScreenPicturePalette = 4;
constexpr std::size_t kScreenPicturePaletteBytes = 32;
constexpr std::size_t kScreenPicturePlanes = 128;

// Decodes, renders and magnifies the packed screen picture file into picture (320 x 200).
// The whole unpacked buffer from byte 128 on is decoded, extra room included; only the
// picture's 64,000 pixels are drawn. A file that is missing, not packed, has no layers or
// does not unpack (or cannot be read) leaves the picture blank (all 255, magnified all the same)
// and writes one warning naming fileName.
void loadScreenPicture(graphicImage& picture, const fileRead& file, uint32_t extraRoom,
                       const std::string& fileName);

}  // namespace Sablewind
