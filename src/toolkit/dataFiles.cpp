#include "toolkit/dataFiles.h"

namespace Sablewind {

namespace {

// The store's base path ends in a backslash, which the host may not use as a separator.
std::filesystem::path storeFolder(const gameData& store) {
  std::string base = store.basePath;
  if (!base.empty() && base.back() == '\\') base.pop_back();
  return std::filesystem::path(base);
}

storedFile found(const gameData& store, const std::string& name, const std::string& folder) {
  auto path = store.locate(folder + name);
  if (!path) return {name, std::nullopt};
  return {name, path->lexically_relative(storeFolder(store))};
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
  return {name, std::nullopt};
}

std::optional<byteBuffer> readStoredFile(const gameData& store, const storedFile& file) {
  if (!file.path) return std::nullopt;
  return store.readWholeFile(file.path->generic_string());
}

}  // namespace Sablewind
