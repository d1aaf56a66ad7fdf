/*
 * Implements the import command, which brings edited pictures and text pages back into a data
 * folder. The arguments are parsed in full, the data is located, and importAssets does the work in
 * one call; its report, or the problems in its refusal, decide what is printed. Problems and
 * warnings go to stderr, the summary to stdout.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commandFiles.h"
#include "data/printableText.h"
#include "dataOptions.h"
#include "toolCommand.h"
#include "toolkit/assetImport.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage =
    "import [--data DIR] [--mod DIR]... [--palette] [--changed-only] FOLDER OUTDIR";

struct importArguments {
  dataOptions data;
  importOptions options;
  // In the order given: the folder of pictures, then the output folder. runImport indexes both,
  // relying on parseArguments to have refused any other count.
  std::vector<std::string> folders;
};

// The parsed arguments, or the problem with them.
std::optional<std::string> parseArguments(const std::vector<std::string>& arguments,
                                          importArguments& parsed) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::optional<std::string> problem;
    if (takeDataOption(arguments, i, parsed.data, problem)) {
      if (problem) return problem;
    } else if (argument == "--palette") {
      parsed.options.newPalettes = true;
    } else if (argument == "--changed-only") {
      parsed.options.changedFilesOnly = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not come here; it is taken as a folder name.
      return "unknown option '" + argument + "'";
    } else {
      parsed.folders.push_back(argument);
    }
  }
  // Counted after the loop, so options may stand before, between or after the two folders.
  if (parsed.folders.size() != 2)
    return "import takes the folder of pictures and the output folder";
  return std::nullopt;
}

// Joins the names for one line of output, each escaped: "a" and "b" give "a, b", and an empty list
// gives empty text.
std::string listed(const std::vector<std::string>& names) {
  std::string line;
  for (const auto& name : names) line += (line.empty() ? "" : ", ") + printableText(name);
  return line;
}

// Brings the pictures and text pages of a folder in the layout export --native writes back into
// the data: OUTDIR gets the data with every file that holds a changed picture written new and
// the others copied (or, with --changed-only, the changed files alone: a mod folder).
int runImport(const std::vector<std::string>& arguments) {
  importArguments parsed;
  if (auto problem = parseArguments(arguments, parsed)) return usageError(kUsage, *problem);
  const auto data = locateData(parsed.data);
  if (!data) return kExitDataError;
  importReport report;
  try {
    report = importAssets(*data, parsed.folders[0], parsed.folders[1], parsed.options);
  } catch (const importRefused& refused) {
    // A refusal can carry several problems, and all are printed so that they can be mended
    // together before the next attempt.
    for (const auto& problem : refused.problems()) printError(problem);
    printError("nothing written");
    return kExitDataError;
  }
  // Warnings do not change the exit code; the import has gone through by now.
  for (const auto& warning : report.warnings) printError("warning: " + warning);
  const std::string out = printableText(parsed.folders[1]);
  // Finding no edits is a success. What the output folder then holds depends on --changed-only: no
  // file with it, a copy of the data without it.
  if (report.editedFiles.empty()) {
    std::printf("no picture or text page differs from the data; %s %s\n", out.c_str(),
                parsed.options.changedFilesOnly ? "holds no file" : "holds a copy of the data");
    return kExitOk;
  }
  std::printf("changed: %s\n", listed(report.editedFiles).c_str());
  if (!report.alsoChanged.empty())
    std::printf("shown changed too (the same stored pictures): %s\n",
                listed(report.alsoChanged).c_str());
  std::printf("data files written new: %s\n%s written\n", listed(report.changedFiles).c_str(),
              out.c_str());
  return kExitOk;
}

// This object ties the command's name, usage and help text to runImport, which nothing else here
// calls.
const commandRegistration registration(
    {"import", kUsage,
     "brings the pictures and text pages of FOLDER (as export --native writes them) back into "
     "the data: OUTDIR gets a data folder with the changed files new (or those alone with "
     "--changed-only); --palette lets a logo or the panel take a new palette",
     runImport});

}  // namespace

}  // namespace Sablewind::tool
