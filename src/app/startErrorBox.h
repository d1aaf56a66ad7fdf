#pragma once

#include <string>

namespace Sablewind {

// Started from a desktop's menu, the engine has no terminal: a message on standard error is
// seen by nobody and the user sees nothing happen. When standard error is no terminal and there
// is a display to show a window on (not the dummy or offscreen video driver), the message is
// also shown in a message box, which waits for the user. Elsewhere (in the browser, or where
// the SDL 2 library is not there) nothing more is shown.
void showStartErrorBox(const std::string& message);

}  // namespace Sablewind
