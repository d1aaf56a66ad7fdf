#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/pacing.h"
#include "engine/windowLayout.h"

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
  // "-" is standard output.
  std::optional<std::string> dumpPath;
  // The picture as the window shows it, at its shown size.
  std::optional<std::string> dumpShownPath;
  // The window is scale times 640 x 400 (0: the largest whole factor that fits the desktop).
  std::optional<int> scale;
  bool fullscreen = false;
  // The run starts at the level's title picture, without the two logo sequences.
  bool skipLogos = false;
  aspectMode aspect = aspectMode::square;
  // When given; otherwise the fixed sleep, and no pacing at all when headless.
  std::optional<pacingRule> pacing;
  std::optional<std::string> screenshotDirectory;
  // Where the data folder and the screenshot folder were named, for the messages of the checks
  // made when they are used: the option, or the settings file's "FILE:LINE".
  std::string dataSource = "--data";
  std::string screenshotSource = "--screenshots";
  SDLKey fireKey = SDLK_RCTRL;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. A malformed option throws
// std::invalid_argument with a one-line message. Options are "--name VALUE" or
// "--name=VALUE"; "--" ends them, and every argument after it is positional. The value of
// --aspect may be left out: the next argument is its value only when it starts with a letter.
// The options are taken over those of start (the settings file's), which they replace.
commandLine parseCommandLine(const std::vector<std::string>& arguments, commandLine start = {});

// The one line of a usage error: the message and where the options are told.
std::string usageErrorLine(const std::string& message);

// The level number as the program's single positional argument gives it: atoi of the first
// argument that is not an option (none: 1).
int32_t levelFromArgument(const std::optional<int32_t>& argument);

// The pacing of a run: as chosen, else none when headless, else the fixed sleep.
pacingRule pacingOf(const commandLine& options);

std::string usageText();

}  // namespace Sablewind
