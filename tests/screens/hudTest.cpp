/*
 * Starts a headless engine on generated data, steps the two bars of its HUD and reads single
 * pixels of the bar layers to see which pieces were drawn, erased or left alone. The helpers work
 * out expected positions and colours from screenDataSet, the same source the game data is written
 * from. Bar state builds up from call to call, so the order of steps within a test matters. The
 * fixture gives each of its tests a fresh engine, while the panel test starts one for each bad
 * file and checks its warning as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "screens/hud.h"
#include "screens/screenDataSet.h"

namespace Sablewind {
namespace {

using testing::rawColour;
using testing::screenDataSet;

constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 400;

// A pixel of kFillColour lets what lies under the layer show through, so a layer that passes this
// check is an empty bar.
bool allFill(const graphicSurface& surface) {
  const auto pixels = surface.pixels();
  return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kFillColour; });
}

std::vector<uint32_t> copyOf(const graphicSurface& surface) {
  const auto pixels = surface.pixels();
  return {pixels.begin(), pixels.end()};
}

// Where a player piece shows on its layer: its top row, past its four black columns.
struct layerSpot {
  int row;
  int column;
  // Piece 33 shows rows 196 to 202 of a 200-row panel, so the spot below it is layer row 406 and
  // must not be read.
  bool inside() const { return row < kLayerHeight && column < kLayerWidth; }
};

// Piece 0 stands at x 4, y 40, which gives layer row 80, column 16: its four black columns double
// to eight, at 8 to 15.
layerSpot colourSpot(std::size_t number) {
  const auto piece = screenDataSet::playerPiece(number);
  return {2 * piece.y, 2 * piece.x + 8};
}
layerSpot blackSpot(std::size_t number) {
  const auto piece = screenDataSet::playerPiece(number);
  return {2 * piece.y, 2 * piece.x + 2};
}
// The first layer row under the rows the piece shows.
layerSpot belowSpot(std::size_t number) {
  const auto piece = screenDataSet::playerPiece(number);
  // The stored piece has coloured rows here as well, so a piece drawn too far down would change
  // this pixel.
  return {2 * (piece.y + static_cast<int>(screenDataSet::playerPieceRows(number))),
          2 * piece.x + 8};
}

uint32_t pieceColour(std::size_t number) {
  return rawColour(screenDataSet::kSharedPalette[screenDataSet::playerPieceIndex(number)]);
}

class hudTest : public ::testing::Test {
 protected:
  // Spots are given row first, while pixelAt takes the column first.
  uint32_t playerAt(layerSpot spot) const {
    return status().playerLayer->pixelAt(spot.column, spot.row);
  }
  uint32_t enemyAt(int row, int column) const { return status().enemyLayer->pixelAt(column, row); }
  Sablewind::hud& status() const { return *machine->hud; }
  void growPlayerBarFully() {
    // The level starts at -1 and each call adds one piece, so 34 calls draw pieces 0 to 33.
    for (int call = 0; call < 34; ++call) status().stepPlayerBar(33);
  }

  screenDataSet data;
  // Declared after data because its initialiser needs the files data has written; it is also
  // destroyed first.
  std::unique_ptr<engine> machine = data.startEngine();
};

TEST_F(hudTest, newHudHasEmptyBarsAndShowsThePanelAlone) {
  EXPECT_EQ(status().playerBarLevel, -1);
  EXPECT_EQ(status().enemyBarLevel, 0);
  EXPECT_TRUE(allFill(*status().playerLayer));
  EXPECT_TRUE(allFill(*status().enemyLayer));
  ASSERT_TRUE(status().doubled);
  ASSERT_EQ(status().width, kLayerWidth);
  ASSERT_EQ(status().height, kLayerHeight);
  // The panel's own palette (byte 4 of its file), its rows and columns in place.
  EXPECT_EQ(status().pixelAt(100, 10), kBlack);
  EXPECT_EQ(status().pixelAt(100, 300), rawColour(screenDataSet::kPanelColour));
  EXPECT_EQ(status().pixelAt(620, 300), rawColour(screenDataSet::kPanelStripe));

  // The screen starts in a colour the panel does not use, so a panel pixel that the tick left out
  // would break the comparison.
  machine->screen->fill(0x123456);
  EXPECT_TRUE(status().tick());
  EXPECT_EQ(copyOf(*machine->screen), copyOf(status()));
}

TEST_F(hudTest, growingDrawsPiecesZeroToThirtyThreeInOrderThenStops) {
  for (std::size_t number = 0; number < 34; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(playerAt(colourSpot(number)), kFillColour);
    status().stepPlayerBar(33);
    EXPECT_EQ(status().playerBarLevel, static_cast<int16_t>(number));
    EXPECT_EQ(playerAt(colourSpot(number)), pieceColour(number));
    // Black piece pixels are not copied; only the (k + 1) x 16 pixels are drawn.
    EXPECT_EQ(playerAt(blackSpot(number)), kFillColour);
    if (belowSpot(number).inside()) {
      EXPECT_EQ(playerAt(belowSpot(number)), kFillColour);
    }
    if (number < 33) {
      EXPECT_EQ(playerAt(colourSpot(number + 1)), kFillColour);
    }
  }
  const auto full = copyOf(*status().playerLayer);
  status().stepPlayerBar(33);
  EXPECT_EQ(status().playerBarLevel, 33);
  EXPECT_EQ(copyOf(*status().playerLayer), full);
}

TEST_F(hudTest, shrinkingErasesTheHighestPiecesAndShowsBlackOverThePanel) {
  growPlayerBarFully();
  // Each step takes back only the highest piece: at level 33 it erases piece 33 and leaves level
  // 32, and the piece below keeps its colour.
  for (std::size_t erased : {33u, 32u, 31u}) {
    SCOPED_TRACE(erased);
    status().stepPlayerBar(30);
    EXPECT_EQ(status().playerBarLevel, static_cast<int16_t>(erased - 1));
    // Erasing writes black, not kFillColour, so the spot hides the panel instead of uncovering it.
    EXPECT_EQ(playerAt(colourSpot(erased)), kBlack);
    EXPECT_EQ(playerAt(colourSpot(erased - 1)), pieceColour(erased - 1));
  }
  const auto shrunk = copyOf(*status().playerLayer);
  status().stepPlayerBar(30);
  EXPECT_EQ(status().playerBarLevel, 30);
  EXPECT_EQ(copyOf(*status().playerLayer), shrunk);

  machine->screen->fill(kFillColour);
  status().tick();
  const layerSpot erased = colourSpot(31);
  // The panel itself is not black at this spot, so a black screen pixel can only come from the
  // layer.
  EXPECT_NE(status().pixelAt(erased.column, erased.row), kBlack);
  EXPECT_EQ(machine->screen->pixelAt(erased.column, erased.row), kBlack);
  const layerSpot kept = colourSpot(30);
  EXPECT_EQ(machine->screen->pixelAt(kept.column, kept.row), pieceColour(30));
}

TEST_F(hudTest, numbersAboveThirtyThreeAndNegativeNumbersUseTheLastEntry) {
  // The level is set directly to reach piece numbers the table has no entry for; piece 41 is drawn
  // with entry 33.
  status().playerBarLevel = 40;
  status().stepPlayerBar(41);  // piece 41
  EXPECT_EQ(status().playerBarLevel, 41);
  EXPECT_EQ(playerAt(colourSpot(33)), pieceColour(33));

  // Piece -1 also maps to entry 33: that spot, coloured a moment ago, turns black while the level
  // drops to -2.
  status().playerBarLevel = -1;
  status().stepPlayerBar(-5);  // takes back piece -1
  EXPECT_EQ(status().playerBarLevel, -2);
  EXPECT_EQ(playerAt(colourSpot(33)), kBlack);
}

TEST_F(hudTest, enemyPiecesStepRightTwoPixelsAndShowTheirTopFiveRows) {
  const uint32_t colour = rawColour(screenDataSet::kSharedPalette[screenDataSet::kEnemyPieceIndex]);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    status().stepEnemyBar(3);
    EXPECT_EQ(status().enemyBarLevel, n);
    const int left = 2 * n + 506;  // piece n at panel column n + 253, row 21
    // With n = 1, left is 508 and the piece covers columns 508 to 539. Piece n - 1 ended two
    // columns earlier, so colour at left + 31 can only come from piece n.
    EXPECT_EQ(enemyAt(46, left + 31), colour);
    EXPECT_EQ(enemyAt(46, left + 32), kFillColour);
    EXPECT_EQ(enemyAt(42, left + 16), colour);
    EXPECT_EQ(enemyAt(41, left + 16), kFillColour);
    EXPECT_EQ(enemyAt(51, left + 16), colour);
    EXPECT_EQ(enemyAt(52, left + 16), kFillColour);
  }
  EXPECT_EQ(enemyAt(46, 507), kFillColour);
  EXPECT_EQ(enemyAt(46, 508), colour);

  const auto drawn = copyOf(*status().enemyLayer);
  // The enemy bar does not shrink: a target below the level leaves it at 3, as does a target equal
  // to it.
  status().stepEnemyBar(2);
  status().stepEnemyBar(3);
  EXPECT_EQ(status().enemyBarLevel, 3);
  EXPECT_EQ(copyOf(*status().enemyLayer), drawn);
}

TEST_F(hudTest, resetsEmptyTheBarsAndTheEnemyBarStartsAgainFromPieceOne) {
  growPlayerBarFully();
  status().stepEnemyBar(2);
  status().stepEnemyBar(2);

  status().resetEnemyBar();
  EXPECT_EQ(status().enemyBarLevel, 0);
  EXPECT_TRUE(allFill(*status().enemyLayer));
  EXPECT_EQ(status().playerBarLevel, 33);
  status().stepEnemyBar(1);
  EXPECT_EQ(enemyAt(46, 508), rawColour(screenDataSet::kSharedPalette[3]));
  // Piece 1 ends at column 539. Column 540 was covered by piece 2 before the reset, so it shows
  // that the old pieces are gone.
  EXPECT_EQ(enemyAt(46, 540), kFillColour);

  status().resetBarLayers();
  EXPECT_EQ(status().playerBarLevel, -1);
  EXPECT_EQ(status().enemyBarLevel, 0);
  EXPECT_TRUE(allFill(*status().playerLayer));
  EXPECT_TRUE(allFill(*status().enemyLayer));
}

bool columnsAreFill(const graphicSurface& layer, int firstRow, int lastRow, int columns) {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 0; column < columns; ++column)
      if (layer.pixelAt(column, row) != kFillColour) return false;
  return true;
}

TEST_F(hudTest, piecesPastTheLayerEdgeAreClipped) {
  for (int call = 0; call < 60; ++call) status().stepEnemyBar(60);
  EXPECT_EQ(status().enemyBarLevel, 60);
  // Piece 60 covers layer columns 626-657: the part past 639 is dropped, not wrapped onto
  // the start of the next rows.
  EXPECT_EQ(enemyAt(46, 639), rawColour(screenDataSet::kSharedPalette[3]));
  // Wrapped pixels would land in the first columns of rows 43 to 52, well left of piece 1 at
  // column 508.
  EXPECT_TRUE(columnsAreFill(*status().enemyLayer, 42, 60, 506));

  growPlayerBarFully();  // piece 33 stands at panel column 250, row 196 and shows 7 rows
  EXPECT_EQ(playerAt({392, 508}), pieceColour(33));
  EXPECT_EQ(playerAt({399, 508}), pieceColour(33));
}

// Numbered file 22 in the ways it can be unusable: the HUD gets a blank panel, says so once
// and its bars work as ever.
struct badPanelCase {
  const char* what;
  std::vector<uint8_t> bytes;  // empty: no file at all
};

// The first byte of a packed file is its layer count; packedPanel has two layers, so 3 claims one
// that is not there.
std::vector<uint8_t> withLayerCount(std::vector<uint8_t> file, uint8_t layers) {
  file[0] = layers;
  return file;
}

std::vector<uint8_t> notPacked() {
  return screenDataSet::panelPicture();
}

std::vector<uint8_t> noLayers() {
  std::vector<uint8_t> file = {0, 'L', 'O', 'B'};
  const auto picture = screenDataSet::panelPicture();
  file.insert(file.end(), picture.begin(), picture.end());
  return file;
}

TEST(hudPanelTest, unusablePanelFileGivesABlankPanelAndOneWarning) {
  const badPanelCase cases[] = {
      {"missing", {}},
      {"not packed", notPacked()},
      {"no layers", noLayers()},
      {"does not unpack", {1, 'L', 'O', 'B', 6, 0, 0}},
      {"a layer too many", withLayerCount(screenDataSet::packedPanel(), 3)},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    screenDataSet data;
    if (bad.bytes.empty()) {
      data.removeFile(screenDataSet::kPanelName);
    } else {
      data.writeFile(screenDataSet::kPanelName, bad.bytes);
    }
    ::testing::internal::CaptureStderr();
    // The panel is loaded while the engine is built, so stderr is captured around this call.
    auto machine = data.startEngine();
    const std::string warnings = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(warnings.rfind("sablewind: warning: $00000016: ", 0), 0u) << warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    Sablewind::hud& status = *machine->hud;
    EXPECT_EQ(status.width, kLayerWidth);
    EXPECT_EQ(status.height, kLayerHeight);
    EXPECT_TRUE(allFill(status));
    status.stepPlayerBar(0);
    EXPECT_EQ(status.playerLayer->pixelAt(colourSpot(0).column, colourSpot(0).row), pieceColour(0));
  }
}

}  // namespace
}  // namespace Sablewind
