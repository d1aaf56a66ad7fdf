#include "toolkit/dataFiles.h"

namespace Sablewind {

namespace {

storedFile found(const gameData& store, const std::string& name, const std::string& folder) {
  auto path = store.locate(folder + name);
  if (!path) return {name, std::nullopt, store.readWholeFile(folder + name).problem};
  return {name, path->lexically_relative(store.directory), {}};
}

}  // namespace

storedFile findNamedFile(const gameData& store, const std::string& name) {
  return found(store, name, "");
}

storedFile findNumberedFile(const gameData& store, uint32_t number) {
  const std::string name = numberedFileName(number);
  for (const char* folder : kDiskFolders) {
    storedFile file = found(store, name, folder);
    if (file.path) return file;
  }
  return {name, std::nullopt, store.readNumberedFile(number).problem};
}

fileRead readStoredFile(const gameData& store, const storedFile& file) {
  if (!file.path) return {std::nullopt, file.problem};
  return store.readWholeFile(file.path->generic_string());
}

}  // namespace Sablewind
