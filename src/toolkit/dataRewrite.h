#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "data/gameData.h"
#include "toolkit/pictureCatalogue.h"

namespace Sablewind {

// The data files an import writes new. Bytes are changed in the unpacked files in place, so
// every table and address keeps its meaning; then each changed file is packed again with the
// layers it had. A room background is a packed file of its own inside its room pictures file:
// packed again, it takes its old place when it fits there, and otherwise its place grows by
// whole 512-byte units, the pictures after it move and its room's size entry in the game image
// grows with it.
class dataRewrite {
 public:
  explicit dataRewrite(const pictureCatalogue& catalogue);

  // Copies bytes into the unpacked file at place.offset (bytes.size() must fit place).
  void write(const dataPlace& place, std::span<const uint8_t> bytes);
  // The changed files as they are to be stored, by the name the engine asks for. Throws
  // std::runtime_error naming the file when one cannot be packed as it was or a background
  // cannot grow.
  std::map<std::string, byteBuffer> finish();

 private:
  using unpackedKey = std::pair<std::string, std::optional<std::size_t>>;
  void placeBackgrounds(std::map<std::string, byteBuffer>& stored);
  void placeBackground(byteBuffer& picturesFile, const std::string& file, std::size_t start,
                       std::span<const uint8_t> picture);
  byteBuffer storedBytes(const std::string& file) const;

  const pictureCatalogue& catalogue_;
  std::map<unpackedKey, byteBuffer> changed_;
};

}  // namespace Sablewind
