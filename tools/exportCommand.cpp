#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/dataLocation.h"
#include "commandFiles.h"
#include "toolCommand.h"
#include "toolkit/assetExport.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "export [--data DIR] [--native] OUTDIR";

struct exportArguments {
  std::optional<std::string> dataDirectory;
  exportOptions options;
  std::optional<std::string> outDirectory;
};

// The parsed arguments, or the problem with them.
std::optional<std::string> parseArguments(const std::vector<std::string>& arguments,
                                          exportArguments& parsed) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--native") {
      parsed.options.native = true;
    } else if (argument == "--data") {
      if (i + 1 == arguments.size()) return "--data needs a directory";
      parsed.dataDirectory = arguments[++i];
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
    std::printf("\r\x1b[Kexporting: %zu files, %s", written, name.c_str());
    std::fflush(stdout);
  };
}

// Writes every picture of the data as a PNG into OUTDIR (created when missing; nothing else in
// it is removed): as the engine shows them, magnified, or at their stored size with --native.
int runExport(const std::vector<std::string>& arguments) {
  exportArguments parsed;
  if (auto problem = parseArguments(arguments, parsed)) return usageError(kUsage, *problem);
  auto location = findDataDirectory(parsed.dataDirectory);
  if (!location.directory) {
    std::fprintf(stderr, "sablewind-tool: %s\n", describeMissingData(location).c_str());
    return kExitDataError;
  }
  std::error_code error;
  const std::filesystem::path out = *parsed.outDirectory;
  if (std::filesystem::exists(out, error) && !std::filesystem::is_directory(out, error)) {
    std::fprintf(stderr, "sablewind-tool: %s: not a directory\n", out.c_str());
    return kExitDataError;
  }
  const exportProgress progress = terminalProgress();
  const auto written = exportAssets(*location.directory, out, parsed.options, progress);
  if (progress) std::printf("\r\x1b[K");
  std::printf("%zu files written to %s\n", written.size(), out.c_str());
  return kExitOk;
}

const commandRegistration registration(
    {"export", kUsage,
     "writes every picture as a PNG into OUTDIR, magnified as the engine shows it or, with "
     "--native, at its stored size (composed rooms and text screens keep the engine's size)",
     runExport});

}  // namespace

}  // namespace Sablewind::tool
