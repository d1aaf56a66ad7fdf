#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/commandLine.h"
#include "app/configFile.h"
#include "app/dataLocation.h"
#include "app/faultMessage.h"
#include "app/keyNames.h"
#include "app/outputPlaces.h"
#include "app/startErrorBox.h"
#include "data/interruption.h"
#include "data/printableText.h"
#ifndef __EMSCRIPTEN__
#include "data/stopSignals.h"
#endif
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/frameDriver.h"
#include "engine/pacing.h"
#include "engine/pictureOutput.h"
#include "engine/scriptedEvents.h"
#include "graphics/graphicSurface.h"

namespace {

using namespace Sablewind;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Pushes the scripted key releases and close requests of this pass onto SDL's queue.
void pushScriptedEvents(const std::vector<scriptedEvent>& events, uint32_t pass) {
  // The whole list is searched in each pass, so it need not be sorted; events of the same pass go
  // out in list order.
  for (const auto& scripted : events) {
    if (scripted.pass != pass) continue;
    if (scripted.close)
      pushQuitRequest();
    else
      pushKeyRelease(scripted.key);
  }
}

engineSettings settingsFrom(const commandLine& options, const std::string& dataDirectory) {
  engineSettings settings;
  settings.dataDirectory = dataDirectory;
  settings.modDirectories = options.modDirectories;
  settings.headless = options.headless;
  settings.scale = options.scale.value_or(1);
  settings.fullscreen = options.fullscreen;
  settings.skipLogos = options.skipLogos;
  settings.aspect = options.aspect;
  settings.fireKey = options.fireKey;
  settings.fireKeyName = keyDescription(options.fireKey);
  settings.screenshotDirectory = options.screenshotDirectory.value_or(".");
  return settings;
}

// False for a run without a window (--headless), whose errors are never shown in a message box
// (startErrorBox.h): such a run is a script's, and a box would wait for an answer.
bool windowWanted = true;

// The one line on stderr (and in a message box where nobody reads stderr) for what stopped the
// run; the exit status.
int stopWith(const std::string& message) {
  std::fprintf(stderr, "sablewind: %s\n", printableText(message).c_str());
  if (windowWanted) showStartErrorBox(message);
  return kExitFailure;
}

int reportFailure(std::exception_ptr fault) {
  // A run stopped by a signal says nothing: main ends the process by that signal.
  if (interruption::requested() != 0) return kExitFailure;
  return stopWith(faultMessage(fault, "cannot read the game's data: "));
}

// How a folder setting is named in messages: "--data 'x'" or "FILE:LINE: data = 'x'".
std::string namedSetting(const std::string& source, const std::string& key,
                         const std::string& value) {
  if (source.rfind("--", 0) == 0) return source + " " + quotedText(value);
  return source + ": " + key + " = " + quotedText(value);
}

// Throws std::runtime_error when a place the run writes to cannot be written. A screenshot
// folder that cannot be written is a warning: the run goes on, and F12 says why it cannot.
void checkOutputPlaces(const commandLine& options) {
  if (options.dumpPath) checkDumpPlace(*options.dumpPath, "--dump");
  if (options.dumpShownPath) checkDumpPlace(*options.dumpShownPath, "--dump-shown");
  if (!options.screenshotDirectory) return;
  const std::string what =
      namedSetting(options.screenshotSource, "screenshots", *options.screenshotDirectory);
  if (auto problem = screenshotFolderProblem(*options.screenshotDirectory, what))
    std::fprintf(stderr, "sablewind: warning: %s; F12 cannot take screenshots\n",
                 printableText(*problem).c_str());
}

// The last frame presented, so that the window shows what --dump writes, and kept as the
// window shows it.
void saveShownPicture(engine& game, const std::string& path) {
  game.display->present(*game.screen);
  saveDump(*game.display->shownPicture(), path);
}

void announceKeys(const engineSettings& settings) {
  std::fprintf(informationStream(),
               "sablewind: fire is %s (--fire KEY chooses another); Esc quits, F12 takes a "
               "screenshot, Alt+Enter toggles fullscreen\n",
               settings.fireKeyName.c_str());
}

void announceData(const dataLocation& location) {
  if (location.demo)
    std::fprintf(informationStream(), "sablewind: %s\n", describeDemoFallback(location).c_str());
  else
    std::fprintf(informationStream(), "sablewind: the game's data: %s\n",
                 printableText(location.directory.value_or("")).c_str());
}

int runEngine(const commandLine& options, const char* argv0) {
  checkOutputPlaces(options);
  auto location = findDataDirectory(
      options.dataDirectory, demoDataFolders(programFolder(argv0), SABLEWIND_INSTALLED_DEMO_DATA));
  if (!location.directory) {
    const std::string missing = describeMissingData(location, options.dataSource);
    if (!options.dataDirectory || options.dataSource == "--data") return stopWith(missing);
    return stopWith(namedSetting(options.dataSource, "data", *options.dataDirectory) + ": " +
                    missing);
  }
  announceData(location);
  setPacing(pacingOf(options));
  const engineSettings settings = settingsFrom(options, *location.directory);
  announceKeys(settings);
  auto game = std::make_shared<engine>(levelFromArgument(options.levelArgument), settings);
  game->build();
  auto nextPass = game->passByPass(options.frames, [events = options.events](uint32_t pass) {
    pushScriptedEvents(events, pass);
  });
  auto finish = [game, dumpPath = options.dumpPath, shownPath = options.dumpShownPath] {
    if (dumpPath) saveDump(*game->screen, *dumpPath);
    if (shownPath) saveShownPicture(*game, *shownPath);
    return kExitOk;
  };
  // A stop signal ends the run before its next pass, by commandInterrupted, and so before
  // anything that finish writes: the outputs stay as they were.
  auto pass = [game, nextPass] {
    interruption::checkpoint();
    return nextPass();
  };
  return driveFrames({pass, finish, reportFailure});
}

// The settings file's settings come first, so that the command line wins over them; each
// folder it names keeps its file and line for later messages.
commandLine readOptions(int argc, char** argv) {
  auto config = readUserConfig();
  for (const auto& warning : config.warnings)
    std::fprintf(stderr, "sablewind: warning: %s\n", printableText(warning).c_str());
  commandLine settings = parseCommandLine(config.arguments);
  if (auto origin = config.origins.find("data"); origin != config.origins.end())
    settings.dataSource = origin->second;
  if (auto origin = config.origins.find("screenshots"); origin != config.origins.end())
    settings.screenshotSource = origin->second;
  return parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::move(settings));
}

// The run from the command line to its exit status; whatever is thrown on the way ends in one
// line.
int runProgram(int argc, char** argv) {
  // A command line too broken to read still says whether it asked for no window.
  windowWanted = std::find(argv + 1, argv + argc, std::string_view("--headless")) == argv + argc;
  commandLine options;
  try {
    options = readOptions(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fputs(usageErrorLine(error.what()).c_str(), stderr);
    if (windowWanted) showStartErrorBox(error.what());
    return kExitUsage;
  }
  if (options.help) {
    std::printf("%s", usageText().c_str());
    return kExitOk;
  }
  if (options.version) {
    std::printf("sablewind %s\n", SABLEWIND_VERSION);
    return kExitOk;
  }
  windowWanted = !options.headless;
  return runEngine(options, argv[0]);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  installStopHandlers();
#endif
  int exitCode = kExitFailure;
  try {
    exitCode = runProgram(argc, argv);
  } catch (...) {
    exitCode = reportFailure(std::current_exception());
  }
#ifndef __EMSCRIPTEN__
  endIfStopped();
#endif
  return exitCode;
}
