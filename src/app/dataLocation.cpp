#include "app/dataLocation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Sablewind {

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> userDataDirectory() {
  if (const char* base = std::getenv("XDG_DATA_HOME"); base != nullptr && *base != '\0')
    return (std::filesystem::path(base) / "sablewind" / "data").string();
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return (std::filesystem::path(home) / ".local" / "share" / "sablewind" / "data").string();
  return std::nullopt;
}

}  // namespace

bool holdsGameImage(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    if (equalIgnoringCase(entry.path().filename().string(), "Game") && !entry.is_directory(error))
      return true;
  return false;
}

dataLocation findDataDirectory(const std::optional<std::string>& given) {
  dataLocation location;
  if (given) {
    location.tried.push_back(*given);
  } else {
    location.tried.push_back("data");
    if (auto user = userDataDirectory()) location.tried.push_back(*user);
  }
  for (const auto& candidate : location.tried) {
    if (holdsGameImage(candidate)) {
      location.directory = candidate;
      break;
    }
  }
  return location;
}

std::string describeMissingData(const dataLocation& location) {
  std::string places;
  for (const auto& candidate : location.tried)
    places += (places.empty() ? "" : ", ") + candidate + "/Game";
  return "no game image found (tried " + places +
         "); copy the game's data files into one of these folders or point the engine at them "
         "with --data DIR";
}

}  // namespace Sablewind
