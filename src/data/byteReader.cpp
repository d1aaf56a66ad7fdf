/*
 * Fixed-width reads go through bigEndianAt, which checks the range and records a failure; the
 * cursor forms then advance only while no error stands. Spans view the same bytes without copying,
 * so the buffer must outlive them. Nothing here clears the error: after one, a fixed-width cursor
 * read that fits still returns its bytes but stays in place.
 */
#include "data/byteReader.h"

namespace Sablewind {

void byteReader::seek(std::size_t position) {
  if (position > bytes_.size()) {
    failed_ = true;
    position_ = bytes_.size();
    return;
  }
  position_ = position;
}

uint32_t byteReader::bigEndianAt(std::size_t offset, std::size_t width) {
  if (!fits(offset, width)) {
    failed_ = true;
    return 0;
  }
  uint32_t value = 0;
  // Bytes 12 34 give 0x12, then 0x1234; a width above 4 would shift the first bytes out.
  for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes_[offset + i];
  return value;
}

uint8_t byteReader::u8() {
  auto value = static_cast<uint8_t>(bigEndianAt(position_, 1));
  if (ok()) position_ += 1;
  return value;
}

uint16_t byteReader::u16() {
  auto value = static_cast<uint16_t>(bigEndianAt(position_, 2));
  if (ok()) position_ += 2;
  return value;
}

int16_t byteReader::s16() {
  // The same 16 bits read as two's complement: 0xFFFE becomes -2.
  return static_cast<int16_t>(u16());
}

uint32_t byteReader::u24() {
  uint32_t value = bigEndianAt(position_, 3);
  if (ok()) position_ += 3;
  return value;
}

uint32_t byteReader::u32() {
  uint32_t value = bigEndianAt(position_, 4);
  if (ok()) position_ += 4;
  return value;
}

std::span<const uint8_t> byteReader::take(std::size_t count) {
  // An earlier error refuses even a count that fits, since the cursor may have stopped short.
  if (failed_ || !fits(position_, count)) {
    failed_ = true;
    return {};
  }
  auto result = bytes_.subspan(position_, count);
  position_ += count;
  return result;
}

uint8_t byteReader::u8At(std::size_t offset) {
  return static_cast<uint8_t>(bigEndianAt(offset, 1));
}
uint16_t byteReader::u16At(std::size_t offset) {
  return static_cast<uint16_t>(bigEndianAt(offset, 2));
}
int16_t byteReader::s16At(std::size_t offset) {
  return static_cast<int16_t>(u16At(offset));
}
uint32_t byteReader::u24At(std::size_t offset) {
  return bigEndianAt(offset, 3);
}
uint32_t byteReader::u32At(std::size_t offset) {
  return bigEndianAt(offset, 4);
}

std::span<const uint8_t> byteReader::spanAt(std::size_t offset, std::size_t length) {
  if (!fits(offset, length)) {
    failed_ = true;
    return {};
  }
  return bytes_.subspan(offset, length);
}

std::span<const uint8_t> byteReader::availableAt(std::size_t offset, std::size_t length) const {
  if (offset >= bytes_.size()) return {};
  std::size_t available = bytes_.size() - offset;
  // With 10 bytes, offset 8 and length 5 give the last 2.
  return bytes_.subspan(offset, length < available ? length : available);
}

byteReader byteReader::sub(std::size_t offset, std::size_t length) {
  if (!fits(offset, length)) {
    failed_ = true;
    byteReader empty;
    empty.failed_ = true;
    return empty;
  }
  // The new reader starts at 0 without an error, even if this one has failed.
  return byteReader(bytes_.subspan(offset, length));
}

}  // namespace Sablewind
