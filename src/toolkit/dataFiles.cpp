/*
 * Turns the store's answer about where a data file lies into a storedFile, split into the folder
 * that holds it and the path inside that folder. When the store locates nothing, the file is read
 * just to learn the reason, and later reads go straight to the recorded place.
 */
#include "toolkit/dataFiles.h"

namespace Sablewind {

namespace {

// The file found at path, named by the search folder that holds it; without a path, why there
// is none.
storedFile found(const gameData& store, const std::string& name,
                 const std::optional<std::filesystem::path>& path, std::string problem) {
  if (path) {
    for (const auto& folder : store.searchFolders()) {
      // This compares the paths as text only: a path outside the folder gives an empty result or
      // one starting with "..", and the next folder is tried.
      const std::filesystem::path relative = path->lexically_relative(folder);
      if (relative.empty() || *relative.begin() == "..") continue;
      return {name, relative, {}, folder, folder != store.directory};
    }
  }
  return {name, std::nullopt, std::move(problem), store.directory, false};
}

}  // namespace

storedFile findNamedFile(const gameData& store, const std::string& name) {
  auto path = store.locate(name);
  return found(store, name, path, path ? std::string() : store.readWholeFile(name).problem);
}

storedFile findNumberedFile(const gameData& store, uint32_t number) {
  auto path = store.locateNumbered(number);
  return found(store, numberedFileName(number), path,
               path ? std::string() : store.readNumberedFile(number).problem);
}

fileRead readStoredFile(const gameData&, const storedFile& file) {
  auto path = file.fullPath();
  if (!path) return {std::nullopt, file.problem};
  return readRegularFile(*path, kLargestDataFile);
}

}  // namespace Sablewind
