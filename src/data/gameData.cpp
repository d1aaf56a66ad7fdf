#include "data/gameData.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>

#include "data/dataError.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicTextScreen.h"

namespace Sablewind {

gameData* dataStore = nullptr;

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

bool isKind(const std::filesystem::path& path, bool wantFolder) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (error) return false;
  return wantFolder ? std::filesystem::is_directory(status)
                    : std::filesystem::is_regular_file(status);
}

// The entry of folder named like component: the exact name if it is there, else the first
// in name order whose name differs only in letter case. Data copied from a file system that
// ignores case keeps whatever case its folders and files had.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder,
                                               const std::string& component, bool wantFolder) {
  if (isKind(folder / component, wantFolder)) return folder / component;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  std::optional<std::filesystem::path> found;
  for (const auto& entry : entries) {
    std::string name = entry.path().filename().string();
    if (!equalIgnoringCase(name, component) || !isKind(entry.path(), wantFolder)) continue;
    if (!found || name < found->filename().string()) found = entry.path();
  }
  return found;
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

std::optional<byteBuffer> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  if (length < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  byteBuffer bytes(static_cast<std::size_t>(length));
  in.read(reinterpret_cast<char*>(bytes.data()), length);
  if (in.gcount() != length) return std::nullopt;
  return bytes;
}

}  // namespace

gameData::gameData(std::string basePath) : basePath(withTrailingSeparator(std::move(basePath))) {
  const std::string gamePath = (hostPath(this->basePath) / "Game").string();
  auto raw = readWholeFile("Game");
  if (!raw) throw dataError(gamePath, "missing or unreadable");
  unpackResult unpacked = unpackFile(*raw, gameImage::kExtraRoom);
  if (!unpacked.ok()) throw dataError(gamePath, unpacked.error);
  raw.reset();
  unpackedLength = unpacked.unpackedLength;
  image = std::move(unpacked.bytes);
  // A file with no layers comes back as it is, without the extra room every reader expects.
  if (unpacked.layers == 0) image.resize(unpackedLength + gameImage::kExtraRoom, 0);
  if (image.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw dataError(gamePath, "image of " + std::to_string(unpackedLength) + " bytes is too large");
  imageSize = static_cast<int32_t>(image.size());
  buildFontsAndTextScreens();
}

gameData::gameData(std::string basePath, byteBuffer unpackedImage)
    : basePath(withTrailingSeparator(std::move(basePath))),
      unpackedLength(unpackedImage.size()),
      image(std::move(unpackedImage)) {
  image.resize(unpackedLength + gameImage::kExtraRoom, 0);
  imageSize = static_cast<int32_t>(image.size());
  buildFontsAndTextScreens();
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

std::optional<std::filesystem::path> gameData::locate(const std::string& name) const {
  std::filesystem::path exact = hostPath(basePath + name);
  if (isKind(exact, false)) return exact;
  std::vector<std::string> parts = components(name);
  if (parts.empty()) return std::nullopt;
  std::optional<std::filesystem::path> at = hostPath(basePath);
  for (std::size_t i = 0; i < parts.size() && at; ++i)
    at = findEntry(*at, parts[i], i + 1 < parts.size());
  return at;
}

std::optional<byteBuffer> gameData::readWholeFile(const std::string& name) const {
  auto path = locate(name);
  if (!path) return std::nullopt;
  return readFile(*path);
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

std::optional<byteBuffer> loadNamedFile(const std::string& name) {
  if (!dataStore) return std::nullopt;
  return dataStore->readWholeFile(name);
}

std::optional<byteBuffer> loadNumberedFile(uint32_t number) {
  if (!dataStore) return std::nullopt;
  const std::string name = numberedFileName(number);
  for (const char* folder : kDiskFolders)
    if (auto file = dataStore->readWholeFile(folder + name)) return file;
  return std::nullopt;
}

graphicTextScreen* getTextScreen(uint32_t index) {
  if (!dataStore || index >= dataStore->textScreens.size()) return nullptr;
  return dataStore->textScreens[index].get();
}

}  // namespace Sablewind
