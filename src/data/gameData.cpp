#include "data/gameData.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "data/dataError.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicTextScreen.h"

namespace Sablewind {

gameData* dataStore = nullptr;

const std::vector<std::string>& folderListings::namesIn(const std::filesystem::path& folder) {
  auto found = names_.find(folder);
  if (found != names_.end()) return found->second;
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (!error) {
    for (const auto& entry : entries) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names_.emplace(folder, std::move(names)).first->second;
}

namespace {

constexpr char kSeparator = '\\';

std::string withTrailingSeparator(std::string path) {
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
  return path;
}

// Names are written with backslashes; the host may separate folders otherwise.
std::filesystem::path hostPath(std::string path) {
  if constexpr (std::filesystem::path::preferred_separator != kSeparator)
    std::replace(path.begin(), path.end(), kSeparator,
                 static_cast<char>(std::filesystem::path::preferred_separator));
  return std::filesystem::path(path);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// What an entry must be to serve: a folder on the way, a regular file at the end, or anything
// at all when looking for why a name is not a file that can be read.
enum class entryKind { folder, regularFile, anything };

bool isKind(const std::filesystem::path& path, entryKind kind) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error) return false;
  switch (kind) {
    case entryKind::folder:
      return std::filesystem::is_directory(status);
    case entryKind::regularFile:
      return std::filesystem::is_regular_file(status);
    case entryKind::anything:
      return std::filesystem::exists(status);
  }
  return false;
}

std::vector<std::string> components(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == kSeparator || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

fileRead missingFile(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

// The mod folders as given, each checked to be a folder.
std::vector<std::filesystem::path> checkedMods(const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> mods;
  for (const std::string& path : paths) {
    if (!isKind(path, entryKind::folder))
      throw dataError(path, isKind(path, entryKind::anything) ? "a mod folder must be a folder"
                                                              : "no such mod folder");
    mods.emplace_back(path);
  }
  return mods;
}

}  // namespace

gameData::gameData(std::string basePath, std::vector<std::string> modPaths)
    : basePath(withTrailingSeparator(basePath)),
      directory(std::move(basePath)),
      mods(checkedMods(modPaths)) {
  // Named where it was found: a mod folder's Game hides the data directory's.
  const std::string gamePath = locate("Game").value_or(directory / "Game").string();
  auto raw = readWholeFile("Game");
  if (!raw.ok()) throw dataError(gamePath, raw.problem);
  unpackResult unpacked = unpackFile(*raw.bytes, gameImage::kExtraRoom);
  if (!unpacked.ok()) throw dataError(gamePath, unpacked.error);
  raw.bytes.reset();
  unpackedLength = unpacked.unpackedLength;
  image = std::move(unpacked.bytes);
  // A file with no layers comes back as it is, without the extra room every reader expects.
  if (unpacked.layers == 0) image.resize(unpackedLength + gameImage::kExtraRoom, 0);
  // Both a file read as it is and a layer are bounded well within the signed 32-bit size.
  static_assert(kLargestDataFile + gameImage::kExtraRoom <= std::numeric_limits<int32_t>::max());
  imageSize = static_cast<int32_t>(image.size());
  buildFontsAndTextScreens();
}

gameData::gameData(std::string basePath, byteBuffer unpackedImage)
    : basePath(withTrailingSeparator(basePath)),
      directory(std::move(basePath)),
      unpackedLength(unpackedImage.size()),
      image(std::move(unpackedImage)) {
  image.resize(unpackedLength + gameImage::kExtraRoom, 0);
  imageSize = static_cast<int32_t>(image.size());
  // Over no image the store only finds files: there are no glyphs or text screens to build.
  if (unpackedLength != 0) buildFontsAndTextScreens();
}

gameData::~gameData() {
  if (dataStore == this) dataStore = nullptr;
}

// The glyphs and text screens reach the store through dataStore, so it is set first; a
// builder that throws leaves no pointer to a store that was never finished.
void gameData::buildFontsAndTextScreens() {
  gameData* previous = dataStore;
  dataStore = this;
  try {
    fonts = buildFonts(imageReader());
    textScreens = buildTextScreens(imageReader(), fonts);
  } catch (...) {
    dataStore = previous;
    throw;
  }
}

namespace {

// The entry of folder named like component: the exact name if it is there, else the first
// in name order whose name differs only in letter case. Data copied from a file system that
// ignores case keeps whatever case its folders and files had.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder,
                                               const std::string& component, entryKind kind,
                                               folderListings& listings) {
  if (isKind(folder / component, kind)) return folder / component;
  for (const std::string& name : listings.namesIn(folder)) {
    if (equalIgnoringCase(name, component) && isKind(folder / name, kind)) return folder / name;
  }
  return std::nullopt;
}

// The entry below directory that name stands for: the exact path if it is of the kind, else
// the case-insensitive match of every component, folders on the way.
std::optional<std::filesystem::path> findBelow(const std::filesystem::path& directory,
                                               const std::string& name, entryKind kind,
                                               folderListings& listings) {
  std::filesystem::path exact = directory / hostPath(name);
  if (isKind(exact, kind)) return exact;
  std::vector<std::string> parts = components(name);
  if (parts.empty()) return std::nullopt;
  std::optional<std::filesystem::path> at = directory;
  for (std::size_t i = 0; i < parts.size() && at; ++i)
    at = findEntry(*at, parts[i], i + 1 < parts.size() ? entryKind::folder : kind, listings);
  return at;
}

}  // namespace

std::vector<std::filesystem::path> gameData::searchFolders() const {
  std::vector<std::filesystem::path> folders(mods.rbegin(), mods.rend());
  folders.push_back(directory);
  return folders;
}

std::optional<std::filesystem::path> gameData::locate(const std::string& name) const {
  for (const auto& folder : searchFolders())
    if (auto found = findBelow(folder, name, entryKind::regularFile, listings_)) return found;
  return std::nullopt;
}

fileRead gameData::readWholeFile(const std::string& name) const {
  if (auto path = locate(name)) return readRegularFile(*path, kLargestDataFile);
  // A folder, a FIFO or a device where the file should be is not missing.
  for (const auto& folder : searchFolders())
    if (findBelow(folder, name, entryKind::anything, listings_))
      return missingFile("not a regular file");
  return missingFile("missing");
}

std::optional<std::filesystem::path> gameData::locateNumbered(uint32_t number) const {
  const std::string name = numberedFileName(number);
  for (const auto& folder : searchFolders())
    for (const char* disk : kDiskFolders)
      if (auto found = findBelow(folder, disk + name, entryKind::regularFile, listings_))
        return found;
  return std::nullopt;
}

fileRead gameData::readNumberedFile(uint32_t number) const {
  if (auto path = locateNumbered(number)) return readRegularFile(*path, kLargestDataFile);
  const std::string name = numberedFileName(number);
  for (const auto& folder : searchFolders())
    for (const char* disk : kDiskFolders)
      if (findBelow(folder, disk + name, entryKind::anything, listings_))
        return missingFile("not a regular file");
  return missingFile("missing");
}

std::string numberedFileName(uint32_t number) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[number & 15]);
    number >>= 4;
  } while (number != 0);
  return std::string("$000000") + (hex.size() < 2 ? "0" : "") + hex;
}

fileRead loadNamedFile(const std::string& name) {
  if (!dataStore) return missingFile("missing");
  return dataStore->readWholeFile(name);
}

fileRead loadNumberedFile(uint32_t number) {
  if (!dataStore) return missingFile("missing");
  return dataStore->readNumberedFile(number);
}

graphicTextScreen* getTextScreen(uint32_t index) {
  if (!dataStore || index >= dataStore->textScreens.size()) return nullptr;
  return dataStore->textScreens[index].get();
}

}  // namespace Sablewind
