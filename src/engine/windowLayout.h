#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace Sablewind {

// What is drawn is always 640 x 400; a larger window shows it magnified.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 400;

struct screenArea {
  int width = 0;
  int height = 0;
};

// Where the 640 x 400 picture lies in the window: magnified by a whole factor, so that every
// pixel of the back buffer is a square of factor x factor window pixels, at (x, y).
struct windowLayout {
  screenArea window;
  int factor = 1;
  int x = 0;
  int y = 0;
};

// The largest whole factor by which the picture fits the area; at least 1.
int wholeFactorFitting(screenArea area);

// The picture in a window of that size: magnified by the largest whole factor that fits (at
// most largestFactor) and centred; the rest of the window is a black border.
windowLayout pictureLayout(screenArea window, int largestFactor);

struct chosenScale {
  int factor = 1;
  std::optional<std::string> warning;  // set when a requested factor did not fit
};
// The window's factor on a desktop whose usable part (without panels and docks) is usable;
// room is left for the window's title bar and borders. requested 0 asks for the largest
// factor that fits (at most largest); a larger factor than fits is reduced to that, with a
// warning that says so.
chosenScale chooseWindowScale(int requested, screenArea usable, int largest);

// Draws the picture (in the window's pixel format) into the window as the layout
// places it, each pixel repeated factor times across and down. Draws nothing when the
// layout does not fit the window or the formats differ.
void magnifyIntoWindow(const SDL_Surface& picture, SDL_Surface& window, const windowLayout& layout);

}  // namespace Sablewind
