#pragma once

#include <vector>

#include "graphics/graphicTextScreen.h"

namespace Sablewind::demo {

// The eight text pages of the game image, index 0 first: short notices, the help page, the
// story that the second logo sequence shows behind the panel (page 6: it stays inside the
// panel's black window, 30 columns by 18 lines) and the credits. Codes are plain ASCII
// capitals, digits and punctuation (the font's code page).
std::vector<std::vector<textRecord>> demoTextScreens();

}  // namespace Sablewind::demo
