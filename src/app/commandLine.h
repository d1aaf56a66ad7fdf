#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// A key release or a close request pushed onto SDL's queue before the input step of a pass.
struct scriptedEvent {
  uint32_t pass = 0;  // the first pass is 1
  bool close = false;
  SDLKey key = SDLK_UNKNOWN;
};

struct commandLine {
  // The level argument as atoi reads it, when one was given.
  std::optional<int32_t> levelArgument;
  std::optional<std::string> dataDirectory;
  std::vector<std::string> modDirectories;  // in the order given
  bool headless = false;
  std::optional<uint32_t> frames;
  std::vector<scriptedEvent> events;
  std::optional<std::string> dumpPath;
  // The window is scale times 640 x 400 (0: the largest whole factor that fits the desktop).
  std::optional<int> scale;
  bool fullscreen = false;
  std::optional<std::string> screenshotDirectory;
  SDLKey fireKey = SDLK_RCTRL;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. A malformed option throws
// std::invalid_argument with a one-line message. Options are "--name VALUE" or
// "--name=VALUE"; "--" ends them, and every argument after it is positional.
commandLine parseCommandLine(const std::vector<std::string>& arguments);

// The level number as the program's single positional argument gives it: atoi of the first
// argument that is not an option (none: 1).
int32_t levelFromArgument(const std::optional<int32_t>& argument);

std::string usageText();

}  // namespace Sablewind
