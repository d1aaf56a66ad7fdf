#include "data/packedFile.h"

#include <algorithm>

#include "data/byteReader.h"

namespace Sablewind {

namespace {

unpackResult failure(std::string reason) {
  unpackResult result;
  result.error = std::move(reason);
  return result;
}

// The output of one layer: U decoded bytes followed by the caller's extra room, all zero at
// first. Writes past the end of the buffer are dropped; only a match that completes past U
// can make one, and only when the extra room is shorter than the match's overhang.
class layerOutput {
 public:
  layerOutput(std::size_t unpackedLength, uint32_t extraRoom)
      : bytes_(unpackedLength + extraRoom, 0) {}

  std::size_t written() const { return written_; }
  void put(uint8_t value) {
    if (written_ < bytes_.size()) bytes_[written_] = value;
    ++written_;
  }
  // Copies length bytes starting distance bytes back, byte by byte in increasing order, so a
  // match longer than its distance repeats bytes it has just written. The
  // caller ensures that distance bytes have been written.
  void repeat(std::size_t distance, std::size_t length) {
    const std::size_t end = std::min(written_ + length, bytes_.size());
    uint8_t* out = bytes_.data();
    for (std::size_t at = written_; at < end; ++at) out[at] = out[at - distance];
    written_ += length;
  }
  std::vector<uint8_t> release() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t written_ = 0;
};

// LZ items, each announced by one bit of a flag byte (bit 7 first): 1 is a literal byte,
// 0 a match of two bytes b0 b1 that repeats (b0 & 15) + 3 bytes from (b0 >> 4) * 256 + b1
// bytes back, one byte at a time so that a match may overlap its own output. The format
// decodes in place, its payload moved to the end of the output buffer, so a stream is only
// accepted when its writes never overtake its reads: before each item the bytes written
// are at most U - P plus the payload bytes consumed. Decoding from the separate input gives
// the same bytes for every stream so accepted.
std::string decodeLz(std::span<const uint8_t> payload, std::size_t unpackedLength,
                     layerOutput& out) {
  const std::size_t slack = unpackedLength - payload.size();
  std::size_t consumed = 0;
  unsigned flags = 0;
  unsigned flagBitsLeft = 0;
  while (out.written() < unpackedLength) {
    if (out.written() > slack + consumed)
      return "LZ stream overtakes its own payload at output byte " + std::to_string(out.written());
    if (flagBitsLeft == 0) {
      if (consumed >= payload.size()) break;
      flags = payload[consumed++];
      flagBitsLeft = kLzItemsPerFlag;
    }
    --flagBitsLeft;
    bool literal = (flags >> flagBitsLeft) & 1;
    std::size_t itemBytes = literal ? 1 : 2;
    if (payload.size() - consumed < itemBytes) break;
    if (literal) {
      out.put(payload[consumed++]);
      continue;
    }
    uint8_t b0 = payload[consumed++];
    uint8_t b1 = payload[consumed++];
    std::size_t distance = (b0 >> 4) * 256u + b1;
    std::size_t length = (b0 & 0x0F) + kLzMinMatch;
    if (distance == 0 || distance > out.written())
      return "LZ match at output byte " + std::to_string(out.written()) +
             " reaches before the start of the output";
    out.repeat(distance, length);
  }
  if (out.written() < unpackedLength)
    return "LZ stream ends after " + std::to_string(out.written()) + " of " +
           std::to_string(unpackedLength) + " bytes";
  return {};
}

// Lines of four 40-byte plane rows become 20 groups of the four planes' 16-bit words.
void decodeReinterleave(std::span<const uint8_t> payload, layerOutput& out) {
  for (std::size_t line = 0; line < payload.size(); line += kReinterleaveLineBytes)
    for (std::size_t group = 0; group < kReinterleaveGroupsPerLine; ++group)
      for (std::size_t plane = 0; plane < kReinterleavePlanes; ++plane) {
        std::size_t word = line + plane * kReinterleavePlaneRowBytes + group * 2;
        out.put(payload[word]);
        out.put(payload[word + 1]);
      }
}

}  // namespace

bool hasPackedSignature(std::span<const uint8_t> file) {
  return file.size() >= kPackedFileHeaderSize && file[1] == 'L' && file[2] == 'O' && file[3] == 'B';
}

unpackResult unpackBlock(std::span<const uint8_t> block, uint32_t extraRoom) {
  byteReader reader(block);
  uint8_t method = reader.u8();
  uint32_t unpackedLength = reader.u24();
  uint32_t packedLength = reader.u32();
  if (!reader.ok())
    return failure("block header truncated: " + std::to_string(block.size()) + " of " +
                   std::to_string(kBlockHeaderSize) + " bytes");
  std::span<const uint8_t> payload = reader.take(packedLength);
  if (!reader.ok())
    return failure("payload truncated: " + std::to_string(reader.remaining()) + " of " +
                   std::to_string(packedLength) + " bytes");

  layerOutput out(unpackedLength, extraRoom);
  if (method == kMethodLz) {
    if (std::size_t{packedLength} + kBlockHeaderSize > unpackedLength)
      return failure("LZ block of " + std::to_string(packedLength) +
                     " payload bytes does not fit in place in " + std::to_string(unpackedLength) +
                     " bytes");
    if (auto error = decodeLz(payload, unpackedLength, out); !error.empty())
      return failure(std::move(error));
  } else if (method == kMethodReinterleave) {
    if (packedLength != unpackedLength || unpackedLength % kReinterleaveLineBytes != 0)
      return failure("re-interleave block is not whole 160-byte lines of its own length (U " +
                     std::to_string(unpackedLength) + ", P " + std::to_string(packedLength) + ")");
    decodeReinterleave(payload, out);
  } else {
    return failure("unknown packing method " + std::to_string(method));
  }

  unpackResult result;
  result.bytes = out.release();
  result.unpackedLength = unpackedLength;
  result.layers = 1;
  return result;
}

unpackResult unpackFile(std::span<const uint8_t> file, uint32_t extraRoom) {
  if (file.empty()) return failure("empty file");
  unsigned layers = file[0];
  if (layers == 0) {
    unpackResult unchanged;
    unchanged.bytes.assign(file.begin(), file.end());
    unchanged.unpackedLength = file.size();
    return unchanged;
  }
  if (file.size() < kPackedFileHeaderSize)
    return failure("file header truncated: " + std::to_string(file.size()) + " of " +
                   std::to_string(kPackedFileHeaderSize) + " bytes");

  unpackResult current;
  std::span<const uint8_t> block = file.subspan(kPackedFileHeaderSize);
  std::size_t unpackedInAll = 0;
  for (unsigned layer = 1; layer <= layers; ++layer) {
    // The block's unpacked length, checked before its buffer is made; a header cut short is
    // the block decoder's to report.
    unpackedInAll += byteReader(block).u24At(1);
    if (unpackedInAll > kMostUnpackedInAll)
      return failure("layer " + std::to_string(layer) + " of " + std::to_string(layers) +
                     ": the layers would unpack to more than " +
                     std::to_string(kMostUnpackedInAll) + " bytes in all");
    unpackResult next = unpackBlock(block, extraRoom);
    if (!next.ok())
      return failure("layer " + std::to_string(layer) + " of " + std::to_string(layers) + ": " +
                     next.error);
    current = std::move(next);
    block = std::span<const uint8_t>(current.bytes).first(current.unpackedLength);
  }
  current.layers = layers;
  return current;
}

unpackResult unpackSignedFile(std::span<const uint8_t> file, uint32_t extraRoom) {
  unpackResult result;
  if (!hasPackedSignature(file)) {
    result.error = "not a packed file";
    return result;
  }
  result = unpackFile(file, extraRoom);
  if (result.ok() && result.layers == 0) {
    result = unpackResult{};
    result.error = "packed file with no layers";
  }
  return result;
}

}  // namespace Sablewind
