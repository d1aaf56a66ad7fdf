#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "authoring/paletteWriter.h"
#include "authoring/playerBarTableWriter.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
class engine;
}

namespace Sablewind::testing {

// The raw pixel a palette colour is drawn with: each 3-bit channel times 32.
uint32_t rawColour(paletteColour colour);
// The raw pixel of a palette colour darkened by the given number of fade steps (each channel
// one step per fade step, held at 0).
uint32_t fadedColour(paletteColour colour, int steps);

// A data directory with everything the screens read, written with the project's writers:
// - "Game": the shared palette (entry i a distinct colour, entry 0 black), the enemy bar piece
//   (all 10 rows of index 3), the player bar table (piece i: 1 + i % 9 rows shown of twice
//   as many, columns 0-3 black, the rest colour 1 + i % 15, spread over the panel; piece 33
//   reaches past the bottom edge), glyph 1 (columns 0-3 black, 4-7 index 7) and text
//   screen 6 (one line of 40 glyph-1 cells at row 0, so the page's rows 0-7 are striped);
// - numbered file 22, the panel: rows 0-9 black, columns 300-319 below them colour 1, the rest
//   colour 7 of its own palette;
// - "Tessary" and "Corvane": rows 0-9 black, the rest colour 7 of their palettes.
class screenDataSet {
 public:
  static constexpr const char* kPanelName = "$00000016";
  static const std::array<paletteColour, 16> kSharedPalette;
  static constexpr paletteColour kPanelColour{6, 4, 2};  // panel entry 7
  static constexpr paletteColour kPanelStripe{1, 2, 3};  // panel entry 1
  static constexpr paletteColour kTessaryColour{7, 7, 7};
  static constexpr paletteColour kCorvaneColour{7, 7, 0};
  static constexpr paletteColour kTextColour{7, 7, 7};  // shared entry 7, the glyph's colour
  static constexpr uint8_t kEnemyPieceIndex = 3;

  screenDataSet();

  static playerBarPiece playerPiece(std::size_t number);
  static uint8_t playerPieceIndex(std::size_t number) {
    return static_cast<uint8_t>(1 + number % 15);
  }
  static std::size_t playerPieceRows(std::size_t number) { return 1 + number % 9; }

  // Writes (or replaces) a file of the data directory; removes one.
  void writeFile(const std::string& name, std::span<const uint8_t> bytes) const;
  void removeFile(const std::string& name) const;

  std::filesystem::path dataFolder() const;
  // A headless engine on this data (data store, back buffer, window, HUD and input).
  std::unique_ptr<engine> startEngine() const;

  // A screen picture with rows 0-9 of index 0 and index 7 elsewhere, packed.
  static std::vector<uint8_t> packedLogo(paletteColour colour);
  static std::vector<uint8_t> panelPicture();  // unpacked
  static std::vector<uint8_t> packedPanel();

 private:
  temporaryDirectory directory_;
};

}  // namespace Sablewind::testing
