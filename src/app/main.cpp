#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "app/configFile.h"
#include "app/dataLocation.h"
#include "app/keyNames.h"
#include "app/outputPlaces.h"
#include "data/dataError.h"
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

// One line on stderr for what stopped the run; the exit status.
int reportFailure(std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const dataError& error) {
    std::fprintf(stderr, "sablewind: cannot read the game's data: %s\n", error.what());
  } catch (const displayError& error) {
    std::fprintf(stderr, "sablewind: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sablewind: %s\n", error.what());
  }
  return kExitFailure;
}

// The folder of the running program, where the demo data set is looked for.
std::filesystem::path programFolder(const char* argv0) {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::absolute(argv0, error);
  return program.parent_path();
}

// Throws std::runtime_error when a place the run writes to cannot be written.
void checkOutputPlaces(const commandLine& options) {
  if (options.dumpPath) checkDumpPlace(*options.dumpPath, "--dump");
  if (options.dumpShownPath) checkDumpPlace(*options.dumpShownPath, "--dump-shown");
  if (options.screenshotDirectory) prepareScreenshotFolder(*options.screenshotDirectory);
}

// The last frame presented, so that the window shows what --dump writes, and kept as the
// window shows it.
void saveShownPicture(engine& game, const std::string& path) {
  game.display->present(*game.screen);
  saveDump(*game.display->shownPicture(), path);
}

void announceKeys(const engineSettings& settings) {
  std::printf(
      "sablewind: fire is %s (--fire KEY chooses another); Esc quits, F12 takes a screenshot, "
      "Alt+Enter toggles fullscreen\n",
      settings.fireKeyName.c_str());
  std::fflush(stdout);
}

int runEngine(const commandLine& options, const char* argv0) {
  checkOutputPlaces(options);
  auto location = findDataDirectory(
      options.dataDirectory, demoDataFolders(programFolder(argv0), SABLEWIND_INSTALLED_DEMO_DATA));
  if (!location.directory) {
    std::fprintf(stderr, "sablewind: %s\n", describeMissingData(location).c_str());
    return kExitFailure;
  }
  if (location.demo) std::printf("sablewind: %s\n", describeDemoFallback(location).c_str());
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
  return driveFrames({[game, nextPass] { return nextPass(); }, finish, reportFailure});
}

// The settings file's arguments come first, so that the command line wins over them.
commandLine readOptions(int argc, char** argv) {
  auto config = readUserConfig();
  for (const auto& warning : config.warnings)
    std::fprintf(stderr, "sablewind: warning: %s\n", warning.c_str());
  auto arguments = config.arguments;
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  return parseCommandLine(arguments);
}

}  // namespace

int main(int argc, char** argv) {
  commandLine options;
  try {
    options = readOptions(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "sablewind: %s\n%s", error.what(), usageText().c_str());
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
  try {
    return runEngine(options, argv[0]);
  } catch (...) {
    return reportFailure(std::current_exception());
  }
}
