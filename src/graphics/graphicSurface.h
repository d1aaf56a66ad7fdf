#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/keyedRuns.h"
#include "graphics/surfaceMemory.h"

namespace Sablewind {

// Raw pixels are 0x00RRGGBB (SDL's default masks on a 32-bit software surface).
constexpr uint32_t kFillColour = 255;  // pure blue: never drawn, every blit skips it
constexpr uint32_t kBlack = 0;
constexpr uint32_t kLightGrey = 0xE0E0E0;  // palette word 0x0777, the sprites' key colour

struct paletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const paletteEntry&) const = default;
};

// Palette words pack red, green and blue as 3-bit values at bits 8, 4 and 0. Two more bits
// brighten by 16 (bit 7 for red, bit 3 for green); bits 11 to 15 play no part.
paletteEntry paletteEntryFromWord(uint16_t word);

// The one drawable: a 16-entry palette, a planar source, the decoded colour indices and the
// 32-bit SDL surface they are drawn into. A picture is built once (palette, decode, render,
// magnify) and afterwards only copied by the blits. Drawing always follows the size of the
// SDL surface; width and height record the picture's size and equal it.
class graphicSurface {
 public:
  // source is the planar data (not owned; it must outlive decoding). May be empty, in which
  // case rendering draws nothing.
  graphicSurface(uint16_t width, uint16_t height, std::span<const uint8_t> source = {});
  virtual ~graphicSurface() = default;
  graphicSurface(const graphicSurface&) = delete;
  graphicSurface& operator=(const graphicSurface&) = delete;

  // Loads the 16 entries from 16 big-endian words; entries past a short span stay black.
  void setPalette(std::span<const uint8_t> words);

  // Interleaved bitplanes to colour indices: groups of planeCount (1 to 4) big-endian words,
  // bit 15 the leftmost of 16 pixels, plane k weighing 2^k; all-zero pixels get zeroColour.
  // A trailing part group is ignored; any other plane count yields no pixels. Fills the
  // surface with 255 and marks the surface decoded.
  virtual void decodePlanes(unsigned planeCount, uint8_t zeroColour,
                            std::span<const uint8_t> source);
  virtual void decode(std::span<const uint8_t> source) = 0;
  // Draws the indices row-major from row 0, then magnifies if asked.
  virtual void render(bool doubleIt) { renderFromRow(0, doubleIt); }
  // Decodes first if not yet decoded, fills with 255 and draws the indices row-major from
  // startRow on, as far as the last row; a startRow past the surface draws nothing.
  void renderFromRow(uint16_t startRow, bool doubleIt);
  // Replaces the surface by its Scale2x magnification; width and height follow it.
  void doubleSize();
  // Decodes through decode() when there is a source that is not yet decoded.
  void ensureDecoded();

  void fill(uint32_t raw);
  // The surface's pixels: width x height values, row after row.
  std::span<uint32_t> pixels();
  std::span<const uint32_t> pixels() const;
  // One row of the SDL surface (row must be below its height).
  std::span<uint32_t> pixelRow(int row);
  std::span<const uint32_t> pixelRow(int row) const;
  // Throws std::out_of_range outside the surface.
  uint32_t pixelAt(int column, int row) const;
  // The raw pixel for a palette entry in the surface's format.
  uint32_t mapIndex(uint8_t index) const;
  // The raw pixels of all 16 palette entries.
  std::array<uint32_t, 16> mappedPalette() const;
  // The runs a blit with these keys copies, once the surface has been the source of such a
  // blit before and its pixels have not changed since; null until then, so that a surface
  // drawn on between its blits never pays for finding them. Every way to the pixels that may
  // change them (pixels(), pixelRow(), fill and rendering, which take them through those, and
  // doubleSize) forgets the runs: the pixels are to be changed through these alone.
  const keyedRuns* runsFor(uint32_t firstKey, uint32_t secondKey) const;
  // The runs found so far for these keys, without counting this as a blit: null where runsFor
  // would not give them yet.
  const keyedRuns* foundRunsFor(uint32_t firstKey, uint32_t secondKey) const;

  std::array<paletteEntry, 16> palette{};
  bool doubled = false;
  std::span<const uint8_t> source;  // planar source before decoding (not owned)
  std::vector<uint8_t> indices;     // one colour index per pixel once decoded
  bool decoded = false;
  uint16_t width;
  uint16_t height;
  surfacePointer sdlSurface;

 protected:
  // Draws colour indices row-major through the palette from the start of row startRow on,
  // as far as the last row.
  void drawRowMajor(std::span<const uint8_t> rowMajorIndices, int startRow);

 private:
  struct keyPair {
    uint32_t first;
    uint32_t second;
  };
  // The pixels may change: the runs found so far no longer hold.
  void forgetRuns();

  // The runs of the last few key pairs, and the key pairs of the blits since the last change
  // that have no runs yet.
  mutable std::vector<keyedRuns> runs_;
  mutable std::vector<keyPair> blittedWith_;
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
