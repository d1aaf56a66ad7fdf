#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Sablewind {

// Lays out a game image (the unpacked "Game" file): records at the fixed offsets the engine
// reads, and tables reached through addresses appended behind everything written so far. All
// numbers are written big-endian; an address names image offset address - 4124.
class gameImageBuilder {
 public:
  // The fixed locations end with the glyphs at offset 51560; the image starts as that many zeros.
  static constexpr std::size_t kFixedAreaEnd = 51560;

  gameImageBuilder();

  // Writes bytes at a fixed offset, growing the image with zeros as needed.
  void place(std::size_t offset, std::span<const uint8_t> bytes);
  void placeU8(std::size_t offset, uint8_t value);
  void placeU16(std::size_t offset, uint16_t value);
  void placeU32(std::size_t offset, uint32_t value);
  // Appends bytes at the end of the image and returns the address that names them.
  uint32_t append(std::span<const uint8_t> bytes);
  // The address of the image's current end: where the next append lands.
  uint32_t endAddress() const;

  static uint32_t addressOf(std::size_t offset);
  static std::size_t offsetOf(uint32_t address);

  const std::vector<uint8_t>& bytes() const { return image_; }
  // The image as the file "Game": a packed file of one LZ layer.
  std::vector<uint8_t> packedFile() const;

 private:
  std::vector<uint8_t> image_;
};

// Big-endian numbers appended to a byte buffer, for the writers' records.
void appendU8(std::vector<uint8_t>& bytes, uint8_t value);
void appendU16(std::vector<uint8_t>& bytes, uint16_t value);
void appendU32(std::vector<uint8_t>& bytes, uint32_t value);

}  // namespace Sablewind
