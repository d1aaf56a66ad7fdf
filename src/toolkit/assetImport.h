#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/headlessGame.h"

namespace Sablewind {

struct importOptions {
  // A picture that keeps a palette of its own (a logo, the panel) may take a new one made of
  // the colours it is given (at most 16, each one the palette can make).
  bool newPalettes = false;
  // OUTDIR gets only the data files that change, at the places they have in the data: a mod
  // folder to lay over the data with --mod. Otherwise OUTDIR is a complete data folder.
  bool changedFilesOnly = false;
};

struct importReport {
  std::vector<std::string> editedFiles;   // the exported files that came back changed
  std::vector<std::string> changedFiles;  // the data files written new, as found in the data
  // Files not edited that show a changed picture too (the title of every level, the sets that
  // show a changed frame, the mirrored groups).
  std::vector<std::string> alsoChanged;
  std::vector<std::string> warnings;  // files of the folder that export does not write
};

// Why an import wrote nothing: one line a problem, each naming its file.
class importRefused : public std::runtime_error {
 public:
  explicit importRefused(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// Takes a folder in the layout export --native writes (the same file names; a file that is not
// there counts as unchanged), finds the pictures and text pages that differ from the data and
// writes the data with them into outDirectory, which must be new or an empty folder and may not
// lie in or around the data, a mod folder or the folder. Nothing is written when anything is
// refused (importRefused lists why), and the data written is read back and checked to show
// every picture as given before it is put in place. Throws dataError when the game image
// cannot be read and std::runtime_error when a file cannot be written.
importReport importAssets(const dataFolders& data, const std::filesystem::path& folder,
                          const std::filesystem::path& outDirectory, const importOptions& options);

}  // namespace Sablewind
