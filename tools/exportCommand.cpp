#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "commandFiles.h"
#include "dataOptions.h"
#include "toolCommand.h"
#include "toolkit/assetExport.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "export [--data DIR] [--mod DIR]... [--native] [--opaque] OUTDIR";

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
// it is removed): as the engine shows them, magnified, or at their stored size with --native;
// what a blit leaves out transparent unless --opaque. The text pages also as text files.
int runExport(const std::vector<std::string>& arguments) {
  exportArguments parsed;
  if (auto problem = parseArguments(arguments, parsed)) return usageError(kUsage, *problem);
  const auto data = locateData(parsed.data);
  if (!data) return kExitDataError;
  std::error_code error;
  const std::filesystem::path out = *parsed.outDirectory;
  if (std::filesystem::exists(out, error) && !std::filesystem::is_directory(out, error)) {
    std::fprintf(stderr, "sablewind-tool: %s: not a directory\n", out.c_str());
    return kExitDataError;
  }
  const exportProgress progress = terminalProgress();
  const auto written = exportAssets(*data, out, parsed.options, progress);
  if (progress) std::printf("\r\x1b[K");
  std::printf("%zu files written to %s\n", written.size(), out.c_str());
  return kExitOk;
}

const commandRegistration registration(
    {"export", kUsage,
     "writes every picture as a PNG into OUTDIR, magnified as the engine shows it or, with "
     "--native, at its stored size (composed rooms and text screens keep the engine's size), "
     "key colours transparent unless --opaque; the text pages also as text files",
     runExport});

}  // namespace

}  // namespace Sablewind::tool
