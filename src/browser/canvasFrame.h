#pragma once

#include <SDL.h>

namespace Sablewind::browser {

// The window's pixels reach the page's canvas once per display frame, however many passes
// presented in it: presenting marks the window, the frame driver shows the marked one.
void markWindow(SDL_Surface* window);
void showMarkedWindow();

}  // namespace Sablewind::browser
