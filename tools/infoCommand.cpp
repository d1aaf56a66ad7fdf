#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/dataLocation.h"
#include "commandFiles.h"
#include "toolCommand.h"
#include "toolkit/dataReport.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "info [--data DIR]";

// Prints where the engine finds each file, the game image's size, every level's record and
// real rooms and the text screens, then checks the data: one line per problem (file, offset,
// what is wrong). Exits 0 when the data is valid and 1 when it is not. Without --data the
// engine's own search finds the data directory.
int runInfo(const std::vector<std::string>& arguments) {
  std::optional<std::string> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--data" && i + 1 < arguments.size()) {
      given = arguments[++i];
    } else if (arguments[i] == "--data") {
      return usageError(kUsage, "--data needs a directory");
    } else {
      return usageError(kUsage, "unexpected argument '" + arguments[i] + "'");
    }
  }
  // A directory given by name is inspected even without a game image: that is its problem.
  std::string directory;
  if (given) {
    std::error_code error;
    if (!std::filesystem::is_directory(*given, error)) {
      std::fprintf(stderr, "sablewind-tool: %s: no such directory\n", given->c_str());
      return kExitDataError;
    }
    directory = *given;
  } else {
    auto location = findDataDirectory(std::nullopt);
    if (!location.directory) {
      std::fprintf(stderr, "sablewind-tool: %s\n", describeMissingData(location).c_str());
      return kExitDataError;
    }
    directory = *location.directory;
  }
  const dataReport report = inspectData(directory);
  std::fputs(formatReport(report).c_str(), stdout);
  return report.valid() ? kExitOk : kExitDataError;
}

const commandRegistration registration(
    {"info", kUsage,
     "lists the data files, levels, rooms and text screens and checks them: one line per "
     "problem, exit 1 when there is one",
     runInfo});

}  // namespace

}  // namespace Sablewind::tool
