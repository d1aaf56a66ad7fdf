#include "app/startErrorBox.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace Sablewind {

namespace {

#ifndef __EMSCRIPTEN__
// SDL 2's SDL_MESSAGEBOX_ERROR.
constexpr unsigned kErrorBox = 0x10;

// SDL's box breaks lines only where the text does: a long line ran off the screen.
constexpr std::size_t kBoxLineLength = 72;

std::string wrapped(const std::string& text) {
  std::string lines;
  std::size_t lineStart = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (lines.size() > lineStart && lines.size() - lineStart + (end - start) >= kBoxLineLength) {
      lines += '\n';
      lineStart = lines.size();
    } else if (lines.size() > lineStart) {
      lines += ' ';
    }
    lines += text.substr(start, end - start);
    start = end + 1;
  }
  return lines;
}

bool displayToShowOn() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
    for (const char* invisible : {"dummy", "offscreen"})
      if (std::strcmp(driver, invisible) == 0) return false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  return false;
}
#endif

}  // namespace

void showStartErrorBox(const std::string& message) {
#ifndef __EMSCRIPTEN__
  if (isatty(STDERR_FILENO) || !displayToShowOn()) return;
  // SDL 1.2 has no message box. The SDL 1.2 library here is a layer over SDL 2, whose message
  // box needs no window and no started video system.
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY);
  if (library == nullptr) return;
  int (*showBox)(unsigned, const char*, const char*, void*) = nullptr;
  void* symbol = dlsym(library, "SDL_ShowSimpleMessageBox");
  std::memcpy(&showBox, &symbol, sizeof symbol);
  if (showBox != nullptr) showBox(kErrorBox, "Sablewind", wrapped(message).c_str(), nullptr);
  dlclose(library);
#else
  (void)message;
#endif
}

}  // namespace Sablewind
