#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "data/outputFile.h"

namespace Sablewind {

class graphicSurface;

// 8-bit RGB pixels, three bytes a pixel, row after row.
struct rgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// R, G, B are bits 16-23, 8-15 and 0-7 of each raw pixel.
rgbPicture pictureOfSurface(const graphicSurface& surface);
rgbPicture pictureOfPixels(std::span<const uint32_t> pixels, int width, int height);

// The largest PNG file read, and the largest side of a picture decoded from one.
inline constexpr std::uintmax_t kLargestPngFile = std::uintmax_t{64} << 20;
inline constexpr int kLargestPngSide = 8192;

// An 8-bit RGB PNG of the picture.
std::vector<uint8_t> encodePng(const rgbPicture& picture);
// Writes an 8-bit RGB PNG with the one output writer (see data/outputFile.h); throws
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
// Decodes an 8-bit (or lower) PNG of any colour type as RGB; throws std::runtime_error with the
// reason. Pictures larger than kLargestPngSide a side are refused before their rows are decoded.
rgbPicture decodePng(std::span<const uint8_t> bytes);
// Reads and decodes a PNG file (a regular file of at most kLargestPngFile bytes); throws
// std::runtime_error naming the file.
rgbPicture readPng(const std::filesystem::path& path);

}  // namespace Sablewind
