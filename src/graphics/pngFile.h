#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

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

// Writes an 8-bit RGB PNG; throws std::runtime_error naming the file when it cannot.
void writePng(const std::filesystem::path& path, const rgbPicture& picture);
// Reads an 8-bit (or lower) PNG of any colour type as RGB; throws std::runtime_error.
rgbPicture readPng(const std::filesystem::path& path);

}  // namespace Sablewind
