#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Sablewind {

// The unpacked "Game" file is a memory image of the game; its first byte stands for address
// 4124 of the game's memory map. These are the places in it that the engine reads.
namespace gameImage {

constexpr uint32_t kBaseAddress = 4124;
constexpr uint32_t kExtraRoom = 20480;

constexpr std::size_t kPlayerDescriptors = 1398;  // 4 animation descriptors of 8 bytes
constexpr std::size_t kEnemyDescriptors = 4242;   // 4 animation descriptors of 8 bytes
constexpr std::size_t kEnemyBarPiece = 33046;     // 80 bytes of 4-plane data
constexpr std::size_t kEnemyBarPieceLength = 80;
constexpr std::size_t kEnemyPlacementAddresses = 38792;  // + 2 x N: 32-bit address
constexpr std::size_t kEnemyPlacementStrides = 39328;    // + N: 16-bit stride
constexpr std::size_t kLevelRecords = 39570;             // + 22 x (L - 1)
constexpr std::size_t kLevelRecordSize = 22;
constexpr std::size_t kPlayerStarts = 39966;  // + 5 x (L - 1)
constexpr std::size_t kPlayerStartSize = 5;
constexpr std::size_t kTextScreens[8] = {40143, 40192, 40226, 40288, 40352, 40434, 40880, 41168};
constexpr std::size_t kSharedPalette = 41892;  // 16 palette words
constexpr std::size_t kPaletteSize = 32;
constexpr std::size_t kPlayerBarTable = 42116;  // 34 entries of 6 bytes
constexpr std::size_t kPlayerBarEntries = 34;
constexpr std::size_t kPlayerBarEntrySize = 6;
constexpr std::size_t kGlyphs = 50024;  // 64 glyphs of 24 bytes
constexpr std::size_t kGlyphCount = 64;
constexpr std::size_t kGlyphSize = 24;

// Marks in a descriptor's frame-data field that stand for the actor's mirrored frames.
constexpr uint32_t kPlayerMirrorMark = 157960;
constexpr uint32_t kEnemyMirrorMark = 212456;

// The image offset an address names, or none for an address below the image's start.
constexpr std::optional<std::size_t> offsetOfAddress(uint32_t address) {
  if (address < kBaseAddress) return std::nullopt;
  return address - kBaseAddress;
}

}  // namespace gameImage
}  // namespace Sablewind
