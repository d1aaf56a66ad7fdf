#pragma once

#include <optional>
#include <string>

namespace Sablewind {

// What is drawn is always 640 x 400; a larger window shows it magnified.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 400;
// The screens of the picture's era were 4:3: on one, each pixel of the 320 x 200 picture was
// 20 % taller than wide. In those proportions the picture is 640 x 480.
constexpr int kTallPictureHeight = 480;

struct screenArea {
  int width = 0;
  int height = 0;
  bool operator==(const screenArea&) const = default;
};

// How the picture's proportions are shown. square: every back-buffer pixel a square of a
// whole factor. nearestRows: the picture 20 % taller, each shown row one back-buffer row (5
// rows become 6 at 640 x 480). smooth: the same proportions, the picture first magnified by
// nearest pixels to a whole multiple at least as large as shown, then scaled linearly to the
// shown size (sharp bilinear).
enum class aspectMode { square, nearestRows, smooth };

// Where the picture lies in the window (its top left corner at x, y) and at what size. In
// the square and the nearestRows modes the shown width is a whole multiple of 640, every
// back-buffer column as many window columns wide; in the smooth mode the size may be any.
struct windowLayout {
  screenArea window;
  screenArea shown = {kPictureWidth, kPictureHeight};
  int x = 0;
  int y = 0;
  aspectMode aspect = aspectMode::square;
};

// The picture's size in a window of a whole factor: 640 x 400 (square) or 640 x 480 times it.
screenArea shownSize(int factor, aspectMode aspect);

// The largest whole factor by which a picture of that size fits the area; at least 1.
int wholeFactorFitting(screenArea area, screenArea picture = {kPictureWidth, kPictureHeight});

// The picture in a window of that size, centred on a black border. square and nearestRows:
// the largest whole factor that fits (at most largestFactor); smooth: the largest 4:3 area
// that fits, at most largestFactor times 640 x 480.
windowLayout pictureLayout(screenArea window, int largestFactor,
                           aspectMode aspect = aspectMode::square);

struct chosenScale {
  int factor = 1;
  std::optional<std::string> warning;  // set when a requested factor did not fit
};
// The window's factor on a desktop whose usable part (without panels and docks) is usable;
// room is left for the window's title bar and borders. requested 0 asks for the largest
// factor that fits (at most largest); a larger factor than fits is reduced to that, with a
// warning that says so. picture is the size shown at factor 1.
chosenScale chooseWindowScale(int requested, screenArea usable, int largest,
                              screenArea picture = {kPictureWidth, kPictureHeight});

}  // namespace Sablewind
