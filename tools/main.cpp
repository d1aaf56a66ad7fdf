#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/printableText.h"
#include "commandFiles.h"
#include "data/dataError.h"
#include "data/dataWarning.h"
#include "data/interruption.h"
#include "stopSignals.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {
std::vector<toolCommand>& registry() {
  static std::vector<toolCommand> all;
  return all;
}

void printUsage(std::FILE* out) {
  std::fprintf(out, "usage: sablewind-tool COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& command : commands())
    std::fprintf(out, "  %-40s %s\n", command.usage, command.summary);
  std::fprintf(out, "\nsablewind-tool COMMAND --help shows the help of one command.\n");
}
}  // namespace

const std::vector<toolCommand>& commands() {
  return registry();
}

commandRegistration::commandRegistration(toolCommand command) {
  registry().push_back(command);
}

int dispatch(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    printUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? kExitUsage : kExitOk;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("sablewind-tool %s\n", SABLEWIND_VERSION);
    return kExitOk;
  }
  for (const auto& command : commands()) {
    if (command.name != std::string(argv[1])) continue;
    std::vector<std::string> arguments(argv + 2, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
      std::printf("usage: sablewind-tool %s\n%s\n", command.usage, command.summary);
      return kExitOk;
    }
    try {
      return command.run(arguments);
    } catch (const commandInterrupted&) {
      return kExitDataError;  // main ends the process by the signal
    } catch (const dataError& error) {
      printError(error.what());
      return kExitDataError;
    } catch (const std::filesystem::filesystem_error& error) {
      // The library's own text ("filesystem error: ...") is not for users.
      printError(error.path1().string() + ": " + error.code().message());
      return kExitDataError;
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "sablewind-tool: out of memory\n");
      return kExitDataError;
    } catch (const std::exception& error) {
      printError(error.what());
      return kExitDataError;
    }
  }
  printError("unknown command " + quotedText(argv[1]));
  printUsage(stderr);
  return kExitUsage;
}

}  // namespace Sablewind::tool

int main(int argc, char** argv) {
  Sablewind::tool::installStopHandlers();
  Sablewind::warnEachOnlyOnce();
  const int exitCode = Sablewind::tool::dispatch(argc, argv);
  Sablewind::tool::endIfStopped();
  return exitCode;
}
