/*
 * Grows a byte image in memory, by overwriting at given offsets or by appending, and converts
 * between offsets and addresses with one constant base. All writes end in place, which alone
 * resizes the image. A table is appended first, and the address that append returns can then be
 * stored in a record. Packing works on the finished bytes and leaves the image unchanged.
 */
#include "authoring/gameImageBuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "authoring/packer.h"
#include "data/gameImage.h"

namespace Sablewind {

gameImageBuilder::gameImageBuilder() : image_(kFixedAreaEnd, 0) {}

void gameImageBuilder::place(std::size_t offset, std::span<const uint8_t> bytes) {
  // Writing past the end moves the end, so later appends land behind these bytes.
  if (image_.size() < offset + bytes.size()) image_.resize(offset + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void gameImageBuilder::placeU8(std::size_t offset, uint8_t value) {
  place(offset, std::array<uint8_t, 1>{value});
}

void gameImageBuilder::placeU16(std::size_t offset, uint16_t value) {
  std::vector<uint8_t> bytes;
  appendU16(bytes, value);
  place(offset, bytes);
}

void gameImageBuilder::placeU32(std::size_t offset, uint32_t value) {
  std::vector<uint8_t> bytes;
  appendU32(bytes, value);
  place(offset, bytes);
}

uint32_t gameImageBuilder::append(std::span<const uint8_t> bytes) {
  // Taken before place moves the end, so it names the first appended byte.
  const uint32_t address = endAddress();
  place(image_.size(), bytes);
  return address;
}

uint32_t gameImageBuilder::endAddress() const {
  return addressOf(image_.size());
}

uint32_t gameImageBuilder::addressOf(std::size_t offset) {
  return static_cast<uint32_t>(offset + gameImage::kBaseAddress);
}

std::size_t gameImageBuilder::offsetOf(uint32_t address) {
  // Without this check the unsigned subtraction would wrap to a huge offset.
  if (address < gameImage::kBaseAddress) throw std::invalid_argument("address below the image");
  return address - gameImage::kBaseAddress;
}

std::vector<uint8_t> gameImageBuilder::packedFile() const {
  // mayPad lets the packer add zeros behind the image when it needs them to decode in place.
  const std::array layers{packLayer::lz};
  return writePackedFile(image_, layers, packTail::mayPad);
}

void appendU8(std::vector<uint8_t>& bytes, uint8_t value) {
  bytes.push_back(value);
}

void appendU16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value) {
  appendU16(bytes, static_cast<uint16_t>(value >> 16));
  appendU16(bytes, static_cast<uint16_t>(value));
}

}  // namespace Sablewind
