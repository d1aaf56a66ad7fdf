#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commandFiles.h"
#include "dataOptions.h"
#include "toolCommand.h"
#include "toolkit/dataReport.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "info [--data DIR] [--mod DIR]...";

// Prints where the engine finds each file (and which mod folder supplies it), the game image's
// size, every level's record and real rooms and the text screens, then checks the data: one
// line per problem (file, offset, what is wrong). Exits 0 when the data is valid and 1 when it
// is not. Without --data the engine's own search finds the data directory.
int runInfo(const std::vector<std::string>& arguments) {
  dataOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::optional<std::string> problem;
    if (takeDataOption(arguments, i, options, problem)) {
      if (problem) return usageError(kUsage, *problem);
    } else {
      return usageError(kUsage, "unexpected argument '" + arguments[i] + "'");
    }
  }
  // A directory given by name is inspected even without a game image: that is its problem.
  const auto data = locateData(options, true);
  if (!data) return kExitDataError;
  const dataReport report = inspectData(*data);
  std::fputs(shownText(formatReport(report)).c_str(), stdout);
  return report.valid() ? kExitOk : kExitDataError;
}

const commandRegistration registration(
    {"info", kUsage,
     "lists the data files (and the mod folder each comes from), levels, rooms and text "
     "screens and checks them: one line per problem, exit 1 when there is one",
     runInfo});

}  // namespace

}  // namespace Sablewind::tool
