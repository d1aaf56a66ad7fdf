#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "data/outputFile.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// 8-bit RGB pixels, three bytes a pixel, row after row, and optionally an 8-bit alpha a pixel
// (0 transparent, 255 opaque). Without alpha every pixel is opaque.
struct rgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> alpha{};  // empty, or one byte a pixel

  bool hasAlpha() const { return !alpha.empty(); }
  uint8_t alphaAt(std::size_t pixel) const { return alpha.empty() ? 255 : alpha[pixel]; }
  // The pixel as a raw 0x00RRGGBB value.
  uint32_t rawAt(std::size_t pixel) const {
    return uint32_t{rgb[3 * pixel]} << 16 | uint32_t{rgb[3 * pixel + 1]} << 8 | rgb[3 * pixel + 2];
  }
};

// R, G, B are bits 16-23, 8-15 and 0-7 of each raw pixel. Pixels whose raw value is one of
// transparent get alpha 0 (and keep their colour); a picture with none of them has no alpha.
rgbPicture pictureOfSurface(const graphicSurface& surface,
                            std::span<const uint32_t> transparent = {});
rgbPicture pictureOfPixels(std::span<const uint32_t> pixels, int width, int height,
                           std::span<const uint32_t> transparent = {});

// The largest PNG file read, and the largest side of a picture decoded from one.
inline constexpr std::uintmax_t kLargestPngFile = std::uintmax_t{64} << 20;
inline constexpr int kLargestPngSide = 8192;

// Palette indices, one byte a pixel, row after row, with the palette (1 to 256 colours) and
// the alpha of its first entries (the PNG's tRNS; the others are opaque).
struct indexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<paletteEntry> colours;
  std::vector<uint8_t> alpha{};
};

// An 8-bit RGB PNG of the picture, RGBA when it has alpha.
std::vector<uint8_t> encodePng(const rgbPicture& picture);
// An 8-bit palette PNG (colour type 3) of the picture, its palette in its order. Throws
// std::invalid_argument when the palette or the indices do not fit the picture.
std::vector<uint8_t> encodePng(const indexedPicture& picture);
// Writes an 8-bit RGB (or RGBA) PNG with the one output writer (see data/outputFile.h); throws
// std::runtime_error with the writer's one line when it cannot.
void writePng(const std::filesystem::path& path, const rgbPicture& picture,
              outputLinks links = outputLinks::follow);

struct pngSize {
  int width = 0;
  int height = 0;
};
// The size that a PNG's header declares, read without decoding anything; none when the bytes do
// not begin with a PNG signature and header.
std::optional<pngSize> pngHeaderSize(std::span<const uint8_t> bytes);
// Decodes an 8-bit (or lower) PNG of any colour type as RGB, with alpha when the file has an
// alpha channel or a transparent colour (tRNS); throws std::runtime_error with the reason. Pictures
// larger than kLargestPngSide a side are refused before their rows are decoded.
rgbPicture decodePng(std::span<const uint8_t> bytes);
// Reads and decodes a PNG file (a regular file of at most kLargestPngFile bytes); throws
// std::runtime_error naming the file.
rgbPicture readPng(const std::filesystem::path& path);

}  // namespace Sablewind
