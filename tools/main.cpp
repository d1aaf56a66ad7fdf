/*
 * Runs one subcommand of the tool, picked by the first argument. Static commandRegistration
 * objects fill a shared list before main starts; dispatch then searches it by name and hands the
 * chosen command the remaining arguments. The command's return value becomes the exit code, while
 * exceptions are reported and turned into kExitDataError.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/faultMessage.h"
#include "commandFiles.h"
#include "data/dataWarning.h"
#include "data/interruption.h"
#include "data/printableText.h"
#include "data/stopSignals.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {
// The list is a local static, so it is built on first use: registrations run during static
// initialization, whose order across source files is not fixed.
std::vector<toolCommand>& registry() {
  static std::vector<toolCommand> all;
  return all;
}

constexpr int kHelpWidth = 80;
constexpr const char* kSummaryIndent = "      ";

// The words of text in lines of at most kHelpWidth columns after the indent.
void printWrapped(std::FILE* out, const std::string& text, const std::string& indent) {
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the joining space. With an indent of 6 and a line of 70, a 3-letter word just fits
    // (80) and a 4-letter one starts a new line. A word wider than the limit is printed whole.
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > kHelpWidth) {
      std::fprintf(out, "%s%s\n", indent.c_str(), line.c_str());
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) std::fprintf(out, "%s%s\n", indent.c_str(), line.c_str());
}

void printUsage(std::FILE* out) {
  std::fprintf(out, "usage: sablewind-tool COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& command : commands()) {
    printWrapped(out, command.usage, "  ");
    printWrapped(out, command.summary, kSummaryIndent);
  }
  std::fprintf(out,
               "\nsablewind-tool COMMAND --help shows the help of one command;\n"
               "sablewind-tool --version shows the version.\n");
}

int unknownCommand(const char* name) {
  std::fprintf(stderr,
               "sablewind-tool: unknown command %s (sablewind-tool --help lists the commands)\n",
               quotedText(name).c_str());
  return kExitUsage;
}

}  // namespace

const std::vector<toolCommand>& commands() {
  return registry();
}

commandRegistration::commandRegistration(toolCommand command) {
  registry().push_back(command);
}

int dispatch(int argc, char** argv) {
  // Missing arguments are an error, so the usage goes to stderr; requested help goes to stdout.
  if (argc < 2) {
    printUsage(stderr);
    return kExitUsage;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    printUsage(stdout);
    return kExitOk;
  }
  if (first == "--version" || first == "-v") {
    std::printf("sablewind-tool %s\n", SABLEWIND_VERSION);
    return kExitOk;
  }
  for (const auto& command : commands()) {
    if (command.name != first) continue;
    std::vector<std::string> arguments(argv + 2, argv + argc);
    // Help is recognized only directly after the command name; later on, the command's own parser
    // sees it.
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
      std::printf("usage: sablewind-tool %s\n", command.usage);
      printWrapped(stdout, command.summary, "");
      return kExitOk;
    }
    try {
      // An interruption needs its own handler ahead of the general one, or it would be printed as
      // a fault.
      return command.run(arguments);
    } catch (const commandInterrupted&) {
      return kExitDataError;  // main ends the process by the signal
    } catch (...) {
      printError(faultMessage(std::current_exception()));
      return kExitDataError;
    }
  }
  return unknownCommand(argv[1]);
}

}  // namespace Sablewind::tool

int main(int argc, char** argv) {
  Sablewind::setWarningProgram("sablewind-tool");
  Sablewind::installStopHandlers();
  Sablewind::warnEachOnlyOnce();
  // Stays the result if an exception escapes dispatch.
  int exitCode = Sablewind::tool::kExitDataError;
  try {
    exitCode = Sablewind::tool::dispatch(argc, argv);
  } catch (...) {
    Sablewind::tool::printError(Sablewind::faultMessage(std::current_exception()));
  }
  Sablewind::endIfStopped();
  return exitCode;
}
