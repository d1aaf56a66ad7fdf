#pragma once

#include <SDL.h>

namespace Sablewind::browser {

// The window's pixels reach the page's canvas at the browser's next display frame, once however
// many passes presented before it: presenting a changed frame marks the window.
void markWindow(SDL_Surface* window);
// Marks the window, changed or not: the page asks for that after it resized the canvas or
// took it to or from fullscreen.
void markWindowAgain();

}  // namespace Sablewind::browser
