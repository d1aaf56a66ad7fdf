/*
 * Takes --data and --mod out of a command's arguments and turns them into the folders to read. A
 * command offers each argument to takeDataOption, handles those it declines, and calls locateData
 * once parsing is done. Mod folders are checked before the data directory, and the first failure
 * prints its line and yields no value.
 */
#include "dataOptions.h"

#include <cstdio>
#include <filesystem>

#include "app/dataLocation.h"
#include "commandFiles.h"

namespace Sablewind::tool {

bool takeDataOption(const std::vector<std::string>& arguments, std::size_t& i, dataOptions& options,
                    std::optional<std::string>& problem) {
  const std::string& option = arguments[i];
  if (option != "--data" && option != "--mod") return false;
  // True is returned here too, since the option was recognised; callers must look at problem
  // before going on.
  if (i + 1 == arguments.size()) {
    problem = option == "--data" ? "--data needs a directory" : "--mod needs a folder";
    return true;
  }
  // The next argument is taken whatever it looks like: "--data --mod x" makes "--mod" the
  // directory and leaves x to the command.
  const std::string& value = arguments[++i];
  if (option == "--data")
    options.directory = value;
  else
    options.mods.push_back(value);
  return true;
}

std::optional<dataFolders> locateData(const dataOptions& options, bool withoutGameImage) {
  std::error_code error;
  std::vector<std::filesystem::path> mods;
  for (const std::string& mod : options.mods) {
    if (!std::filesystem::is_directory(mod, error)) {
      fileError(mod, "no such mod folder");
      return std::nullopt;
    }
    mods.emplace_back(mod);
  }
  // This shortcut needs a directory given by name; without one, info goes through the search below
  // like the other commands.
  if (options.directory && withoutGameImage) {
    if (!std::filesystem::is_directory(*options.directory, error)) {
      fileError(*options.directory, "no such directory");
      return std::nullopt;
    }
    return dataFolders(*options.directory, mods);
  }
  auto location = findDataDirectory(
      options.directory, demoDataFolders(programFolder(nullptr), SABLEWIND_INSTALLED_DEMO_DATA));
  if (!location.directory) {
    printError(describeMissingData(location));
    return std::nullopt;
  }
  if (location.demo)
    std::fprintf(stderr, "sablewind-tool: %s\n", describeDemoFallback(location).c_str());
  return dataFolders(*location.directory, mods);
}

}  // namespace Sablewind::tool
