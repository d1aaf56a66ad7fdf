#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Sablewind {

// The one way any code reads game data: a bounded big-endian reader over a byte span.
// Every read checks the range first; a read that does not fit sets a sticky error and
// returns 0 (or an empty span), so a record can be read whole and checked once with ok().
// Positioned reads (the ...At forms) do not move the cursor but share the sticky error.
class byteReader {
 public:
  byteReader() = default;
  explicit byteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::span<const uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool ok() const { return !failed_; }
  void fail() { failed_ = true; }

  // Moves the cursor; a position past the end fails and leaves the cursor at the end.
  void seek(std::size_t position);
  void skip(std::size_t count) { seek(count <= remaining() ? position_ + count : size() + 1); }

  uint8_t u8();
  uint16_t u16();
  int16_t s16();
  uint32_t u24();
  uint32_t u32();
  // The next count bytes, or an empty span (and the error) when fewer remain.
  std::span<const uint8_t> take(std::size_t count);

  uint8_t u8At(std::size_t offset);
  uint16_t u16At(std::size_t offset);
  int16_t s16At(std::size_t offset);
  uint32_t u24At(std::size_t offset);
  uint32_t u32At(std::size_t offset);
  // Exactly length bytes at offset, or an empty span and the error.
  std::span<const uint8_t> spanAt(std::size_t offset, std::size_t length);
  // As many of the length bytes at offset as exist (possibly none); never an error. For
  // pictures that are drawn as far as their data is valid.
  std::span<const uint8_t> availableAt(std::size_t offset, std::size_t length) const;
  // A reader over exactly length bytes at offset; out of range gives an empty, failed reader
  // and fails this one too.
  byteReader sub(std::size_t offset, std::size_t length);

  bool fits(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }

 private:
  uint32_t bigEndianAt(std::size_t offset, std::size_t width);

  std::span<const uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace Sablewind
