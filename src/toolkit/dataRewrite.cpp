/*
 * Collects changes to unpacked data in private copies and packs those copies back into whole
 * files, returned by name and not written to disk. A key with a packed position stands for one
 * picture inside a room pictures file; a key without one stands for a whole file. Call write for
 * every change, then finish, which places the pictures first because a growing picture can itself
 * write to the game image. The catalogue is only read, so its offsets and size entries stay those
 * of the data before any change.
 */
#include "toolkit/dataRewrite.h"

#include <algorithm>
#include <stdexcept>

#include "authoring/packer.h"
#include "data/byteReader.h"
#include "data/packedFile.h"

namespace Sablewind {

namespace {

constexpr std::size_t kPictureUnit = 512;
constexpr std::size_t kSizeEntryLimit = 0xFFFF;
const std::string kGameImage = "Game";

// Rounds up to whole units: 512 bytes take 1 unit, 513 take 2, and 0 take none.
std::size_t unitsFor(std::size_t length) {
  return (length + kPictureUnit - 1) / kPictureUnit;
}

// The length of the packed file at start: its header, its block's header and payload.
std::size_t packedFileLength(std::span<const uint8_t> file, std::size_t start) {
  byteReader header(file);
  // The payload length is the 32-bit number 4 bytes into the block header, which follows the file
  // header directly.
  const uint32_t payload = header.u32At(start + kPackedFileHeaderSize + 4);
  return kPackedFileHeaderSize + kBlockHeaderSize + payload;
}

// The high byte goes first: 0x0123 is stored as 01 23. Both bytes must already exist in the
// buffer.
void putU16(byteBuffer& bytes, std::size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(value);
}

}  // namespace

dataRewrite::dataRewrite(const pictureCatalogue& catalogue) : catalogue_(catalogue) {}

void dataRewrite::write(const dataPlace& place, std::span<const uint8_t> bytes) {
  const unpackedKey key{place.file, place.packedAt};
  auto found = changed_.find(key);
  // The first change to a key copies its unpacked bytes, and later changes build on that copy. A
  // key the catalogue does not hold throws std::out_of_range.
  if (found == changed_.end()) found = changed_.emplace(key, catalogue_.unpacked.at(key)).first;
  // A change may end exactly at the end of the file but cannot lengthen it: in 100 bytes, 2 bytes
  // at offset 98 fit and 3 do not.
  if (place.offset + bytes.size() > found->second.size())
    throw std::logic_error(place.file + ": a change past the end of the file");
  std::copy(bytes.begin(), bytes.end(),
            found->second.begin() + static_cast<std::ptrdiff_t>(place.offset));
}

byteBuffer dataRewrite::storedBytes(const std::string& file) const {
  const storedFile& stored = catalogue_.files.at(file);
  fileRead read = readStoredFile(catalogue_.store(), stored);
  if (!read.ok()) throw std::runtime_error(stored.shownName() + ": " + read.problem);
  return std::move(*read.bytes);
}

std::map<std::string, byteBuffer> dataRewrite::finish() {
  std::map<std::string, byteBuffer> stored;
  // The backgrounds first: a background that grows changes its size entry in the game image.
  placeBackgrounds(stored);
  for (const auto& [key, bytes] : changed_) {
    if (key.second) continue;
    const byteBuffer original = storedBytes(key.first);
    // A game image with no layers is the file itself.
    if (key.first == kGameImage && !original.empty() && original[0] == 0) {
      stored[key.first] = bytes;
      continue;
    }
    // The layers are read from the stored file because the unpacked copy no longer shows them.
    const auto layers = packedLayersOf(original);
    if (!layers)
      throw std::runtime_error(catalogue_.files.at(key.first).shownName() +
                               ": its layers cannot be packed again");
    stored[key.first] = repackWithLayers(bytes, *layers);
  }
  return stored;
}

void dataRewrite::placeBackgrounds(std::map<std::string, byteBuffer>& stored) {
  // The starts are gathered before any picture is placed, since placing one can add the game image
  // to changed_.
  std::map<std::string, std::vector<std::size_t>> startsByFile;
  for (const auto& [key, bytes] : changed_)
    if (key.second) startsByFile[key.first].push_back(*key.second);
  for (auto& [file, starts] : startsByFile) {
    byteBuffer pictures = storedBytes(file);
    // From the last picture back, so that a picture that grows moves only those already placed.
    std::sort(starts.rbegin(), starts.rend());
    // With changes at 1024 and 4096, the one at 4096 is placed first. If the one at 1024 then
    // grows by 512, the other moves to 4608, but its old offset is no longer needed.
    for (std::size_t start : starts) {
      const auto layers = packedLayersOf(std::span(pictures).subspan(start));
      if (!layers)
        throw std::runtime_error(catalogue_.files.at(file).shownName() + ": the picture at " +
                                 std::to_string(start) + " cannot be packed again");
      const byteBuffer picture = repackWithLayers(changed_.at({file, start}), *layers);
      placeBackground(pictures, file, start, picture);
    }
    stored[file] = std::move(pictures);
  }
}

void dataRewrite::placeBackground(byteBuffer& picturesFile, const std::string& file,
                                  std::size_t start, std::span<const uint8_t> picture) {
  std::vector<const roomPicturesLayout*> layouts;
  std::size_t extentEnd = picturesFile.size();
  for (const roomPicturesLayout& layout : catalogue_.roomPictureFiles) {
    if (layout.file != file) continue;
    layouts.push_back(&layout);
    // The room for the picture ends at the nearest later start in any level using this file, or at
    // the end of the file.
    for (std::size_t other : layout.starts)
      if (other > start) extentEnd = std::min(extentEnd, other);
  }
  const bool last = extentEnd == picturesFile.size();
  const std::size_t extent = extentEnd - start;
  const std::size_t oldLength = std::min(packedFileLength(picturesFile, start), extent);
  std::size_t grownBy = 0;
  if (picture.size() > extent) {
    // Growth keeps later pictures on unit steps: 1100 bytes in an extent of 1024 insert 512. The
    // last picture is instead filled up to whole units, so 1100 bytes in an extent of 900 add 636,
    // making 1536.
    grownBy = last ? unitsFor(picture.size()) * kPictureUnit - extent
                   : unitsFor(picture.size() - extent) * kPictureUnit;
    picturesFile.insert(picturesFile.begin() + static_cast<std::ptrdiff_t>(extentEnd), grownBy, 0);
  }
  // The new picture, and zeros over what is left of the old one.
  std::fill_n(picturesFile.begin() + static_cast<std::ptrdiff_t>(start),
              std::max(oldLength, picture.size()), 0);
  std::copy(picture.begin(), picture.end(),
            picturesFile.begin() + static_cast<std::ptrdiff_t>(start));

  for (const roomPicturesLayout* layout : layouts) {
    const auto& starts = layout->starts;
    const auto first = std::find(starts.begin(), starts.end(), start);
    if (first == starts.end()) {
      // A level that does not use this picture has no size entry to correct, so any later picture
      // of its own would be lost once the bytes move. Without growth, or with all its starts
      // earlier, it is unaffected.
      if (grownBy != 0 && std::any_of(starts.begin(), starts.end(),
                                      [&](std::size_t other) { return other > start; }))
        throw std::runtime_error(catalogue_.files.at(file).shownName() + ": the picture at " +
                                 std::to_string(start) + " cannot grow: level " +
                                 std::to_string(layout->level) + " places its pictures otherwise");
      continue;
    }
    // The room whose size entry steps from this picture to the next place.
    const auto room = static_cast<std::size_t>(
        std::find_if(first, starts.end(), [&](std::size_t other) { return other != start; }) -
        starts.begin() - 1);
    std::size_t entry = layout->sizes[room];
    if (room + 1 < starts.size()) {
      entry += grownBy / kPictureUnit;
    } else {
      // The last real room's entry places the room after it, which must start past the picture.
      entry = std::max(entry, unitsFor(picture.size()));
    }
    if (entry > kSizeEntryLimit)
      throw std::runtime_error(catalogue_.files.at(file).shownName() + ": the picture at " +
                               std::to_string(start) + " grows past what a size entry can hold");
    // Skipping an equal value keeps the game image out of changed_, so it is not packed again for
    // nothing.
    if (entry == layout->sizes[room]) continue;
    byteBuffer value(2);
    putU16(value, 0, static_cast<uint16_t>(entry));
    // Entries are two bytes each, so room index 3 lies 6 bytes into the table. Going through write
    // keeps other changes to the image.
    write({kGameImage, std::nullopt, layout->sizesOffset + 2 * room, 2}, value);
  }
}

}  // namespace Sablewind
