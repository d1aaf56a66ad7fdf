#pragma once

#include <SDL.h>

namespace Sablewind::browser {

// The window's pixels reach the page's canvas once per display frame, however many passes
// presented in it: presenting a changed frame marks the window, the frame driver shows the
// marked one.
void markWindow(SDL_Surface* window);
void showMarkedWindow();
// Marks the window, changed or not: the page asks for that after it resized the canvas or
// took it to or from fullscreen.
void markWindowAgain();

}  // namespace Sablewind::browser
