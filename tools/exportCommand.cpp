#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commandFiles.h"
#include "data/printableText.h"
#include "dataOptions.h"
#include "toolCommand.h"
#include "toolkit/assetExport.h"
#include "toolkit/assetExportFolder.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage =
    "export [--data DIR] [--mod DIR]... [--native] [--opaque] [--replace] OUTDIR";

struct exportArguments {
  dataOptions data;
  exportOptions options;
  std::optional<std::string> outDirectory;
};

// The parsed arguments, or the problem with them.
std::optional<std::string> parseArguments(const std::vector<std::string>& arguments,
                                          exportArguments& parsed) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::optional<std::string> problem;
    if (takeDataOption(arguments, i, parsed.data, problem)) {
      if (problem) return problem;
    } else if (argument == "--native") {
      parsed.options.native = true;
    } else if (argument == "--opaque") {
      parsed.options.opaque = true;
    } else if (argument == "--replace") {
      parsed.options.replace = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option '" + argument + "'";
    } else if (parsed.outDirectory) {
      return "export takes one output directory";
    } else {
      parsed.outDirectory = argument;
    }
  }
  if (!parsed.outDirectory) return "export needs an output directory";
  return std::nullopt;
}

// On a terminal one line counts the files as they are written.
exportProgress terminalProgress() {
  if (!isatty(STDOUT_FILENO)) return {};
  return [](std::size_t written, const std::string& name) {
    std::printf("\r\x1b[Kexporting: %zu files, %s", written, printableText(name).c_str());
    std::fflush(stdout);
  };
}

// Writes every picture of the data as a PNG into OUTDIR, a new or empty folder or one it
// exported before whose files are as it wrote them (--replace: or changed since, the changes
// given up): as the engine shows them, magnified, or at their stored size with --native; what a
// blit leaves out transparent unless --opaque. The text pages also as text files.
int runExport(const std::vector<std::string>& arguments) {
  exportArguments parsed;
  if (auto problem = parseArguments(arguments, parsed)) return usageError(kUsage, *problem);
  const auto data = locateData(parsed.data);
  if (!data) return kExitDataError;
  const std::filesystem::path out = *parsed.outDirectory;
  const exportProgress progress = terminalProgress();
  std::vector<std::string> written;
  try {
    written = exportAssets(*data, out, parsed.options, progress);
  } catch (const exportRefused& refused) {
    printError(refused.what());
    return kExitDataError;
  }
  if (progress) std::printf("\r\x1b[K");
  std::printf("%zu files written to %s\n", written.size(), printableText(out.string()).c_str());
  return kExitOk;
}

const commandRegistration registration(
    {"export", kUsage,
     "writes every picture as a PNG into OUTDIR, magnified as the engine shows it or, with "
     "--native, at its stored size (composed rooms and text screens keep the engine's size), "
     "key colours transparent unless --opaque; the text pages also as text files. OUTDIR is new, "
     "empty or an earlier export whose files are unchanged (--replace gives changes up)",
     runExport});

}  // namespace

}  // namespace Sablewind::tool
