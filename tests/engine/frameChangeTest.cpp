/*
 * Checks blitChanges, which answers whether drawing a source surface over a target would alter it.
 * The table cases start from two equal pictures, apply one edit and compare the answer. The other
 * tests switch the colour key off, pass surfaces of unlike size or pixel format, and take SDL's
 * own blit as the reference for a picture already drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

#include "engine/frameChange.h"
#include "graphics/surfaceMemory.h"

namespace Sablewind {
namespace {

constexpr uint32_t kKey = 0xFFFFFF;  // white, every picture's colour key

// The pitch counts bytes, so it is divided by 4 to step in 32-bit pixels. Nothing is checked: the
// surface must have 32-bit pixels and x and y must lie inside it.
uint32_t& pixelAt(SDL_Surface& surface, int x, int y) {
  return static_cast<uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x];
}

// Two pictures of 67 x 5 pixels (a row is not a whole number of the compare's blocks) that
// show the same, each changed as a case asks.
struct changedPair {
  const char* what;
  std::function<void(SDL_Surface& source, SDL_Surface& target)> change;
  bool changes;
};

TEST(blitChanges, tellsWhetherAKeyedBlitWouldChangeAPixel) {
  const changedPair cases[] = {
      {"nothing differs", [](SDL_Surface&, SDL_Surface&) {}, false},
      {"the first pixel", [](SDL_Surface& s, SDL_Surface&) { pixelAt(s, 0, 0) = 1; }, true},
      {"the last pixel of a row past the blocks",
       [](SDL_Surface& s, SDL_Surface&) { pixelAt(s, 66, 2) = 0x123456; }, true},
      {"the last pixel", [](SDL_Surface& s, SDL_Surface&) { pixelAt(s, 66, 4) ^= 1; }, true},
      {"only the padding byte",
       [](SDL_Surface& s, SDL_Surface&) { pixelAt(s, 9, 1) |= 0xFF000000u; }, true},
      {"key pixels over other colours",
       [](SDL_Surface& s, SDL_Surface&) {
         for (int x = 0; x < 67; ++x) pixelAt(s, x, 3) = kKey;
       },
       false},
      {"a key pixel over white and a white one the target lacks",
       [](SDL_Surface& s, SDL_Surface& t) {
         pixelAt(t, 5, 0) = kKey;
         pixelAt(s, 5, 0) = kKey;
         pixelAt(s, 6, 0) = kKey;
         pixelAt(t, 6, 0) = 0;
       },
       false},
      {"the target differs under a key pixel only",
       [](SDL_Surface& s, SDL_Surface& t) {
         pixelAt(s, 30, 4) = kKey;
         pixelAt(t, 30, 4) = 0xABCDEF;
       },
       false},
      {"a key pixel with its padding byte set is no key",
       [](SDL_Surface& s, SDL_Surface&) { pixelAt(s, 40, 0) = 0xFFFFFFFFu; }, true},
  };
  for (const changedPair& pair : cases) {
    surfacePointer source = createSurface(67, 5);
    surfacePointer target = createSurface(67, 5);
    // The largest value is 66 * 977 + 4 * 31 = 64606, far below the key 0xFFFFFF, so key pixels
    // and set padding bytes are there only where a case puts them.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 67; ++x)
        pixelAt(*source, x, y) = pixelAt(*target, x, y) = static_cast<uint32_t>(x * 977 + y * 31);
    pair.change(*source, *target);
    EXPECT_EQ(blitChanges(*source, *target), pair.changes) << pair.what;
  }
}

TEST(blitChanges, withoutAColourKeyEveryPixelCounts) {
  surfacePointer source = createSurface(8, 2);
  surfacePointer target = createSurface(8, 2);
  // A flag of 0 turns the key off, so the white pixel set next is an ordinary colour that a blit
  // would draw.
  SDL_SetColorKey(source.get(), 0, 0);
  pixelAt(*source, 3, 1) = kKey;
  EXPECT_TRUE(blitChanges(*source, *target));
  pixelAt(*target, 3, 1) = kKey;
  EXPECT_FALSE(blitChanges(*source, *target));
}

TEST(blitChanges, answersThatItMayChangeWhatItCannotCompare) {
  surfacePointer source = createSurface(8, 2);
  surfacePointer wider = createSurface(9, 2);
  EXPECT_TRUE(blitChanges(*source, *wider));
  surfacePointer otherOrder(
      SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 2, 32, 0xFF, 0xFF00, 0xFF0000, 0));
  ASSERT_TRUE(otherOrder);
  EXPECT_TRUE(blitChanges(*source, *otherOrder)) << "the same bytes are other colours";
  surfacePointer fewerBits(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 2, 16, 0xF800, 0x7E0, 0x1F, 0));
  ASSERT_TRUE(fewerBits);
  EXPECT_TRUE(blitChanges(*source, *fewerBits));
}

// The window relies on this: once SDL's own blit has drawn a picture, the same picture changes
// nothing, whatever its pixels and its key pixels.
TEST(blitChanges, afterSdlsBlitTheSamePictureChangesNothing) {
  std::mt19937 random(25);
  surfacePointer source = createSurface(640, 400);
  surfacePointer target = createSurface(640, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      pixelAt(*target, x, y) = random() & 0xFFFFFF;
      pixelAt(*source, x, y) = random() % 4 == 0 ? kKey : random() & 0xFFFFFF;
    }
  // The pictures must differ before the blit, or the false answer after it would prove nothing.
  ASSERT_TRUE(blitChanges(*source, *target));
  ASSERT_EQ(SDL_UpperBlit(source.get(), nullptr, target.get(), nullptr), 0);
  // Under the source's key pixels, about a quarter of all, the target keeps its own colours, so
  // the surfaces are still unequal and the answer depends on skipping those pixels.
  EXPECT_FALSE(blitChanges(*source, *target));
  // The mask keeps the padding byte zero when the sum wraps, so only the colour differs.
  pixelAt(*source, 639, 399) = (pixelAt(*target, 639, 399) + 1) & 0xFFFFFF;
  EXPECT_TRUE(blitChanges(*source, *target));
}

}  // namespace
}  // namespace Sablewind
