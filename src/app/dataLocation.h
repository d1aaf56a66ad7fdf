#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// Where the game's data is: the folder given with --data; without it "data" in the current
// folder, then $XDG_DATA_HOME/sablewind/data (~/.local/share/sablewind/data), and last the
// project's demo data set where it was built or installed.
struct dataLocation {
  std::optional<std::string> directory;  // the first candidate that holds a game image
  std::vector<std::string> tried;        // the user's candidates, in order
  std::vector<std::string> problems;     // what is wrong with each of them that was looked at
  std::vector<std::string> demoTried;    // the places of the demo data set looked at
  bool demo = false;                     // directory is the demo data set
};

// demoFolders are the places of the demo data set, tried only when no folder was given.
dataLocation findDataDirectory(const std::optional<std::string>& given,
                               const std::vector<std::filesystem::path>& demoFolders = {});

// True when the folder holds a file named "Game" in any letter case.
bool holdsGameImage(const std::filesystem::path& directory);

// Why a folder cannot be the data directory: it does not exist, is a file, is empty, or holds
// no game image (or only in a disk folder, where it is not read); none when it holds one.
std::optional<std::string> dataFolderProblem(const std::filesystem::path& directory);

// "no game image found: DIR/Game (DIR is empty), ...; copy ... or ... --data DIR". source is
// where the folder was named: an option ("--data", or by default), or a settings file's line.
std::string describeMissingData(const dataLocation& location, const std::string& source = "--data");
// "no game image in DIR/Game, ...; showing the demo data set in DEMO"
std::string describeDemoFallback(const dataLocation& location);

// The folder of the running program, where the demo data set is looked for.
std::filesystem::path programFolder(const char* argv0);

// The places of the demo data set for a program in that folder: the installed one
// (PREFIX/share/sablewind/demo-data beside PREFIX/bin), then the build folder's.
std::vector<std::filesystem::path> demoDataFolders(const std::filesystem::path& programFolder,
                                                   const std::filesystem::path& installedDemo);

}  // namespace Sablewind
