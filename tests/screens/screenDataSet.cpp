/*
 * Writes a small game data folder into a temporary directory and starts headless engines on it, so
 * the screen tests run on pictures and bars of known content. The constructor builds the files;
 * tests may then replace or remove single ones before the engine or a screen loads them. The
 * static functions that describe pieces and pictures feed both the written files and the tests'
 * expected values, so the two change together.
 */
#include "screens/screenDataSet.h"

#include <algorithm>
#include <filesystem>

#include "authoring/bitplaneWriter.h"
#include "authoring/glyphWriter.h"
#include "authoring/packer.h"
#include "authoring/screenPictureWriter.h"
#include "authoring/textScreenWriter.h"
#include "data/gameImage.h"
#include "engine/engine.h"

namespace Sablewind::testing {

namespace {

constexpr std::size_t kImageLength = 52000;
constexpr uint8_t kGlyphCode = 1;
constexpr int kTextCells = 40;
constexpr int kPanelWidth = 320;
constexpr int kBlackRows = 10;

// The range is not checked: offset plus the length of bytes must stay within the image, so
// kImageLength has to cover the furthest block.
void place(std::vector<uint8_t>& image, std::size_t offset, std::span<const uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<uint8_t> textScreen(std::string text) {
  const textRecord line{std::move(text), 0, 0};
  return writeTextScreen(std::span<const textRecord>(&line, 1));
}

std::vector<uint8_t> gameImageBytes() {
  std::vector<uint8_t> image(kImageLength, 0);
  place(image, gameImage::kSharedPalette, writePalette(screenDataSet::kSharedPalette));

  const std::vector<uint8_t> enemy(160, screenDataSet::kEnemyPieceIndex);
  place(image, gameImage::kEnemyBarPiece, writeRowMajorBitplanes(enemy, 4));

  std::vector<playerBarPiece> pieces;
  for (std::size_t number = 0; number < gameImage::kPlayerBarEntries; ++number)
    pieces.push_back(screenDataSet::playerPiece(number));
  place(image, gameImage::kPlayerBarTable, writePlayerBarTable(pieces));

  std::array<uint8_t, kGlyphPixels> glyph;
  // Glyph rows are 8 pixels wide, so pixel 12 is column 4 of row 1 and gets index 7.
  for (std::size_t pixel = 0; pixel < glyph.size(); ++pixel) glyph[pixel] = pixel % 8 < 4 ? 0 : 7;
  place(image, gameImage::kGlyphs + kGlyphBytes * kGlyphCode, writeGlyph(glyph));
  for (std::size_t screen = 0; screen < std::size(gameImage::kTextScreens); ++screen) {
    const std::string text = screen == 6 ? std::string(kTextCells, char{kGlyphCode}) : "";
    place(image, gameImage::kTextScreens[screen], textScreen(text));
  }
  return image;
}

std::vector<uint8_t> packPicture(std::span<const uint8_t> picture) {
  const packLayer layers[] = {packLayer::reinterleave, packLayer::lz};
  return writePackedFile(picture, layers);
}

// Rows 0-9 index 0, the rest index 7; stripeIndex (when not 0) fills columns 300-319 there.
std::vector<uint8_t> pictureIndices(uint8_t stripeIndex) {
  std::vector<uint8_t> indices(kScreenPictureWidth * kScreenPictureHeight, 7);
  std::fill_n(indices.begin(), kBlackRows * kPanelWidth, 0);
  // With a stripe, row 10 sets indices 3500 to 3519, which are its columns 300 to 319.
  for (int row = kBlackRows; stripeIndex != 0 && row < 200; ++row)
    std::fill_n(indices.begin() + row * kPanelWidth + 300, 20, stripeIndex);
  return indices;
}

}  // namespace

// Entry 7 must stay equal to kTextColour, and the entries must differ from each other so that a
// pixel tells which index was drawn.
const std::array<paletteColour, 16> screenDataSet::kSharedPalette = {{
    {0, 0, 0},
    {7, 0, 0},
    {0, 7, 0},
    {0, 0, 7},
    {7, 7, 0},
    {0, 7, 7},
    {7, 0, 7},
    {7, 7, 7},
    {3, 3, 3},
    {5, 0, 0},
    {0, 5, 0},
    {0, 0, 5},
    {5, 5, 0},
    {0, 5, 5},
    {5, 0, 5},
    {5, 5, 5},
}};

uint32_t rawColour(paletteColour colour) {
  return fadedColour(colour, 0);
}

uint32_t fadedColour(paletteColour colour, int steps) {
  // The difference is an int, so it can go below 0 before max holds it there: {6, 4, 2} at 3 steps
  // gives channels 96, 32 and 0, or 0x602000.
  auto channel = [steps](uint8_t value) {
    return static_cast<uint32_t>(std::max(value - steps, 0) * 32);
  };
  return channel(colour.red) << 16 | channel(colour.green) << 8 | channel(colour.blue);
}

playerBarPiece screenDataSet::playerPiece(std::size_t number) {
  playerBarPiece piece;
  // Seven shown rows from y 196 run past the panel's 200, which gives the clipping test its piece.
  if (number == gameImage::kPlayerBarEntries - 1) {
    piece.x = 250;
    piece.y = 196;
  } else {
    // Pieces are 16 wide on a grid of 18 columns by 24 rows, so none overlaps another. Piece 20
    // lands at x 4 + 6 * 18 = 112, y 40 + 24 = 64.
    piece.x = static_cast<uint8_t>(4 + (number % 14) * 18);
    piece.y = static_cast<uint8_t>(40 + (number / 14) * 24);
  }
  // The rows past the shown ones have colour too, so drawing them would show.
  const std::size_t rows = 2 * playerPieceRows(number);
  piece.indices.assign(16 * rows, playerPieceIndex(number));
  for (std::size_t row = 0; row < rows; ++row)
    std::fill_n(piece.indices.begin() + static_cast<std::ptrdiff_t>(16 * row), 4, 0);
  return piece;
}

std::vector<uint8_t> screenDataSet::packedLogo(paletteColour colour) {
  // pictureIndices(0) uses indices 0 and 7 alone, so the entries between them do not show.
  const paletteColour palette[] = {{0, 0, 0}, {}, {}, {}, {}, {}, {}, colour};
  return packPicture(writeScreenPicture(palette, pictureIndices(0)));
}

std::vector<uint8_t> screenDataSet::panelPicture() {
  const paletteColour palette[] = {{0, 0, 0}, kPanelStripe, {}, {}, {}, {}, {}, kPanelColour};
  return writeScreenPicture(palette, pictureIndices(1));
}

std::vector<uint8_t> screenDataSet::packedPanel() {
  return packPicture(panelPicture());
}

screenDataSet::screenDataSet() {
  const packLayer lz[] = {packLayer::lz};
  writeFile("Game", writePackedFile(gameImageBytes(), lz, packTail::mayPad));
  writeFile(kPanelName, packedPanel());
  writeFile("Tessary", packedLogo(kTessaryColour));
  writeFile("Corvane", packedLogo(kCorvaneColour));
}

void screenDataSet::writeFile(const std::string& name, std::span<const uint8_t> bytes) const {
  // The data/ prefix has to match dataFolder, the folder the engine is given.
  directory_.write("data/" + name, bytes);
}

void screenDataSet::removeFile(const std::string& name) const {
  std::filesystem::remove(dataFolder() / name);
}

std::filesystem::path screenDataSet::dataFolder() const {
  return directory_.path() / "data";
}

// Each call gives the caller a separate engine that is handed the folder only as a path, so file
// changes count for whatever is loaded afterwards.
std::unique_ptr<engine> screenDataSet::startEngine() const {
  engineSettings settings;
  settings.dataDirectory = dataFolder().string();
  settings.headless = true;
  return std::make_unique<engine>(1, settings);
}

}  // namespace Sablewind::testing
