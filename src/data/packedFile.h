#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Sablewind {

// A packed file: byte 0 the layer count (0: not packed), bytes 1..3 "LOB", then a block.
// A block: byte 0 the method, bytes 1..3 the unpacked length U (24-bit), bytes 4..7 the
// payload length P (32-bit), then P payload bytes. Each layer's output is the next block.
constexpr uint8_t kMethodLz = 6;
constexpr uint8_t kMethodReinterleave = 8;
constexpr std::size_t kPackedFileHeaderSize = 4;
constexpr std::size_t kBlockHeaderSize = 8;
constexpr std::size_t kMaxUnpackedLength = 0xFFFFFF;  // a block's 24-bit length
// The work of one file is bounded by what all its layers write together: two whole layers.
// A chain of 255 layers of 16 MiB would otherwise take seconds to decode to nothing of use.
constexpr std::size_t kMostUnpackedInAll = 2 * (kMaxUnpackedLength + 1);

// LZ payload: a flag byte before every eight items, bit 7 first; 1 a literal byte, 0 a match of
// two bytes b0 b1 with distance (b0 >> 4) x 256 + b1 and length (b0 & 15) + 3.
constexpr std::size_t kLzItemsPerFlag = 8;
constexpr std::size_t kLzMinMatch = 3;
constexpr std::size_t kLzMaxMatch = 18;
constexpr std::size_t kLzMaxDistance = 4095;

// Re-interleave payload: lines of four 40-byte plane rows (plane 0 first) of a 320-pixel
// picture; each line becomes 20 groups of one 16-bit word per plane.
constexpr std::size_t kReinterleaveLineBytes = 160;
constexpr std::size_t kReinterleavePlaneRowBytes = 40;
constexpr std::size_t kReinterleaveGroupsPerLine = 20;
constexpr std::size_t kReinterleavePlanes = 4;

// Bytes 1..3 are "LOB"; the test every loader but the game image's makes before unpacking.
bool hasPackedSignature(std::span<const uint8_t> file);

// The outcome of unpacking. On success `bytes` holds U + extra room bytes (the size the
// format reports), of which the first `unpackedLength` are the data; on failure `error`
// says why and `bytes` is empty. A file whose layer count is 0 comes back unchanged with
// `layers` 0 and `unpackedLength` its own length.
struct unpackResult {
  std::vector<uint8_t> bytes;
  std::size_t unpackedLength = 0;
  unsigned layers = 0;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Every layer allocates U + extraRoom bytes, and U is 24-bit: at most 16 MiB per layer, with
// no more than two layers' buffers alive at a time. Data that breaks the format is refused
// with a reason (see docs/behaviour.md), never decoded past its buffers.
unpackResult unpackFile(std::span<const uint8_t> file, uint32_t extraRoom);
// A data file as the loaders take it: it must carry the signature, have at least one layer and
// unpack; otherwise `error` is "not a packed file", "packed file with no layers" or the reason
// the unpacker gives.
unpackResult unpackSignedFile(std::span<const uint8_t> file, uint32_t extraRoom);
unpackResult unpackBlock(std::span<const uint8_t> block, uint32_t extraRoom);

}  // namespace Sablewind
