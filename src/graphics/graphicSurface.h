#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Sablewind {

// Raw pixels are 0x00RRGGBB (SDL's default masks on a 32-bit software surface).
constexpr uint32_t kFillColour = 255;         // pure blue: never drawn, every blit skips it
constexpr uint32_t kBlack = 0;
constexpr uint32_t kLightGrey = 0xE0E0E0;     // palette word 0x0777, the sprites' key colour

struct paletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const paletteEntry&) const = default;
};

// A palette word holds three 3-bit channels: red in bits 8-10, green 4-6, blue 0-2.
paletteEntry paletteEntryFromWord(uint16_t word);

struct sdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using surfacePointer = std::unique_ptr<SDL_Surface, sdlSurfaceDeleter>;

// A 32-bit software surface of width x height with the white colour key every surface
// carries. Throws std::bad_alloc when SDL cannot create it.
surfacePointer createSurface(int width, int height);

// The one drawable: a 16-entry palette, a planar source, the decoded colour indices and the
// 32-bit SDL surface they are drawn into. A picture is built once (palette, decode, render,
// magnify) and afterwards only copied by the blits.
class graphicSurface {
 public:
  // source is the planar data (not owned; it must outlive decoding). May be empty.
  graphicSurface(uint16_t width, uint16_t height, std::span<const uint8_t> source = {});
  virtual ~graphicSurface() = default;
  graphicSurface(const graphicSurface&) = delete;
  graphicSurface& operator=(const graphicSurface&) = delete;

  // Loads the 16 entries from 16 big-endian words; entries past a short span stay black.
  void setPalette(std::span<const uint8_t> words);

  // Interleaved bitplanes to colour indices: groups of planeCount big-endian words, bit 15
  // the leftmost of 16 pixels, plane k weighing 2^k; all-zero pixels get zeroColour. A
  // trailing part group is ignored. Fills the surface with 255.
  virtual void decodePlanes(unsigned planeCount, uint8_t zeroColour, std::span<const uint8_t> source);
  virtual void decode(std::span<const uint8_t> source) = 0;
  // Draws the indices row-major from row 0, then magnifies if asked.
  virtual void render(bool doubleIt) { renderFromRow(0, doubleIt); }
  void renderFromRow(uint16_t startRow, bool doubleIt);
  // Replaces the surface by its Scale2x magnification; width and height follow it.
  void doubleSize();

  void fill(uint32_t raw);
  // The surface's pixels: width x height values, row after row (pitch is width x 4).
  std::span<uint32_t> pixels();
  std::span<const uint32_t> pixels() const;
  uint32_t pixelAt(int column, int row) const;
  // The raw pixel for a palette entry, through SDL_MapRGB of the surface's format.
  uint32_t mapIndex(uint8_t index) const;

  std::array<paletteEntry, 16> palette{};
  bool doubled = false;
  std::span<const uint8_t> source;  // planar source before decoding (not owned)
  std::vector<uint8_t> indices;     // one colour index per pixel once decoded
  bool decoded = false;
  uint16_t width;
  uint16_t height;
  surfacePointer sdlSurface;
};

// A row-major picture of 4 bitplanes with zero colour 0.
class graphicImage : public graphicSurface {
 public:
  using graphicSurface::graphicSurface;
  void decode(std::span<const uint8_t> source) override { decodePlanes(4, 0, source); }
};

// The 640 x 400 back buffer; never decoded or magnified, so its coordinates are window pixels.
class virtualScreen : public graphicImage {
 public:
  static constexpr uint16_t kWidth = 640;
  static constexpr uint16_t kHeight = 400;
  virtualScreen() : graphicImage(kWidth, kHeight) {}
};

}  // namespace Sablewind
