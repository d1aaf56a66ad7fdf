#pragma once

#include "graphics/pngFile.h"

namespace Sablewind::demo {

// The program's icon, size x size pixels (at least 1): a night sky over a dark ridge, a pale
// moon and three curls of wind. Drawn from shapes in units of the icon's side and
// anti-aliased by 4 x 4 samples a pixel, so that every size is drawn, not scaled.
rgbPicture drawIcon(int size);

// The sizes installed in the icon theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace Sablewind::demo
