/*
 * Works out in integers how large the picture is shown and where it lies in the window.
 * pictureLayout turns a window size into a placement, and chooseWindowScale turns a desktop size
 * into a factor. The whole factor they use is at least 1 even where the picture does not fit.
 */
#include "engine/windowLayout.h"

#include <algorithm>

namespace Sablewind {

namespace {

// A title bar and the borders a window manager puts around a window.
constexpr screenArea kWindowFrame = {16, 48};

std::string describe(screenArea area) {
  return std::to_string(area.width) + " x " + std::to_string(area.height);
}

// The largest area of the tall picture's 4:3 proportions inside the window.
screenArea largestTallArea(screenArea window) {
  const long long width = window.width, height = window.height;
  // Cross-multiplying compares the proportions without rounding, in long long so the products
  // cannot overflow. For 800 x 800, 384000 <= 512000, so the width limits and the area is 800 x
  // 600.
  if (width * kTallPictureHeight <= height * kPictureWidth)
    return {window.width, static_cast<int>(width * kTallPictureHeight / kPictureWidth)};
  return {static_cast<int>(height * kPictureWidth / kTallPictureHeight), window.height};
}

}  // namespace

screenArea shownSize(int factor, aspectMode aspect) {
  const int height = aspect == aspectMode::square ? kPictureHeight : kTallPictureHeight;
  return {kPictureWidth * factor, height * factor};
}

int wholeFactorFitting(screenArea area, screenArea picture) {
  return std::max(1, std::min(area.width / picture.width, area.height / picture.height));
}

windowLayout pictureLayout(screenArea window, int largestFactor, aspectMode aspect) {
  const int largest = std::max(1, largestFactor);
  screenArea shown;
  if (aspect == aspectMode::smooth) {
    shown = largestTallArea(window);
    if (shown.width > kPictureWidth * largest) shown = shownSize(largest, aspect);
  } else {
    const screenArea unit = shownSize(1, aspect);
    shown = shownSize(std::min(wholeFactorFitting(window, unit), largest), aspect);
  }
  // A window narrower or lower than the picture would give a negative margin; 0 keeps the top left
  // corner visible.
  return {window, shown, std::max(0, (window.width - shown.width) / 2),
          std::max(0, (window.height - shown.height) / 2), aspect};
}

chosenScale chooseWindowScale(int requested, screenArea usable, int largest, screenArea picture) {
  const screenArea room = {usable.width - kWindowFrame.width, usable.height - kWindowFrame.height};
  // A usable 1920 x 1080 leaves 1904 x 1032, where 640 x 400 fits twice; requesting 3 then gives
  // 2.
  const int fitting = std::min(wholeFactorFitting(room, picture), largest);
  if (requested == 0 || requested <= fitting) return {requested == 0 ? fitting : requested, {}};
  return {fitting, "--scale " + std::to_string(requested) + " does not fit the desktop (" +
                       describe(usable) + " usable); using --scale " + std::to_string(fitting)};
}

}  // namespace Sablewind
