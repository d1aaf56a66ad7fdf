#pragma once

#include <string_view>

#include "authoring/demo/indexCanvas.h"

namespace Sablewind::demo {

// The full-screen pictures (320 x 200): the two logos and the status panel.
indexCanvas drawEmblemLogo();   // in emblemLogoPalette
indexCanvas drawSunriseLogo();  // in sunriseLogoPalette
indexCanvas drawPanel();        // in panelPalette

// Where the panel leaves room for the health bars (panel pixels). The engine puts enemy piece
// n at column n + 253, row 21, in the right-hand strip; the player pieces go where the bar
// table says, and as the table holds a piece's column in one byte, the player bar lies in the
// bottom strip, left of column 256.
constexpr int kEnemyBarTop = 21;
constexpr int kEnemyBarRows = 5;
constexpr int kPlayerBarLeft = 146;
constexpr int kPlayerBarTop = 168;
constexpr int kPlayerBarRows = 6;
constexpr int kPlayerBarPieceWidth = 2;
constexpr int kPlayerBarPieces = 34;

// The level title pictures in the shared palette: the 240 x 89 picture that every level shows,
// and a level's own 240 x 39 strip with its number and name.
indexCanvas drawTitlePicture();
indexCanvas drawLevelStrip(int levelNumber, std::string_view levelName);

// A point of a spiral: turn is the angle in 32nds of a full turn (any value), radius in pixels.
canvasPoint spiralPoint(canvasPoint centre, int turn, int radius);

}  // namespace Sablewind::demo
