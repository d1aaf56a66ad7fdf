#pragma once

#include <optional>

#include "engine/windowLayout.h"

namespace Sablewind {

// The SDL 1.2 library here is a layer over SDL 2, which does more than SDL 1.2 can ask of
// it: it tells the desktop's usable part, it can magnify the window's picture by whole factors
// only, and it reports every event of the window. These reach SDL 2 through the library the
// layer loaded; where there is no such layer each answers that it cannot.

// The part of the desktop that panels and docks leave free.
std::optional<screenArea> usableDesktopArea();

// Where SDL shows the window's picture inside the window, in the window's pixels.
struct shownRectangle {
  int x = 0;
  int y = 0;
  screenArea size;
  bool operator==(const shownRectangle&) const = default;
};

// Has SDL magnify the window's picture by the largest whole factor that fits the window and
// centre it on black (instead of stretching it by a fraction to fill the window), and tells
// where the picture then lies. Call after each video mode is set.
std::optional<shownRectangle> magnifyByWholeFactors();

// Where the window lies on the desktop, and moving it there.
struct windowPlace {
  int x = 0;
  int y = 0;
};
std::optional<windowPlace> currentWindowPlace();
// Gives a window that was fullscreen its size again and puts it at the place (in the middle of
// the desktop when none is known), as some window managers leave it as large as the desktop.
void restoreWindow(screenArea size, std::optional<windowPlace> place);

// A fullscreen window is made so by asking the window manager; without one it stays of the
// mode's size where it was. So the window is first made a plain window of the desktop's size
// in its corner, and then fullscreen again, which a window manager then does its own way.
void coverDesktop(screenArea desktop);

// From the first call on, every window event that can spoil or hide what the window shows
// (an expose, a resize, a restore, a change of display, lost textures) is noted as it
// arrives, even when the SDL 1.2 queue drops the event. False when such events cannot be
// watched: then nothing tells that the window must be drawn again.
bool watchWindowDisturbances();
// Whether such an event came since the last call.
bool takeWindowDisturbance();

}  // namespace Sablewind
