#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Sablewind {

using byteBuffer = std::vector<uint8_t>;

// Data that no block of the format can hold: longer than a block's 24-bit length, or an LZ
// stream that cannot decode in place where the data may not be padded.
class packError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class packLayer { lz, reinterleave };

// Whether the innermost layer may append zero bytes to the data when the exact data cannot
// be packed (see packLz). Outer layers always may: their output is a block, and the bytes
// behind a block's payload are ignored.
enum class packTail { exact, mayPad };

// A block header (method, 24-bit unpacked length, 32-bit payload length) and the payload.
byteBuffer writeBlock(uint8_t method, uint32_t unpackedLength, std::span<const uint8_t> payload);

// An LZ block of the smallest stream that decodes to data in place: the reader moves the
// payload to the end of its output buffer and decodes forward from the start, so the bytes
// written before each item may not exceed U - P plus the payload bytes read so far, and
// P + 8 <= U. Data whose tail does not compress, or that is shorter than 12 bytes, has no
// such stream; with packTail::mayPad the block then decodes to the data followed by enough
// zero bytes to make one possible, otherwise packError is thrown.
byteBuffer packLz(std::span<const uint8_t> data, packTail tail = packTail::exact);

// A re-interleave block of a 320-pixel-wide 4-plane picture in the word-interleaved layout
// (20 groups of one 16-bit word per plane on each 160-byte line). The format holds whole
// lines only, so a picture that is not whole lines is padded with zero bytes first and
// decodes to the picture followed by those bytes.
byteBuffer packReinterleave(std::span<const uint8_t> picture);

// A packed file: the layer count, "LOB", then the outermost block. The first entry of
// layersInnermostFirst packs the data itself; each further entry packs the block before it,
// so {reinterleave, lz} makes two layers: the stored block is LZ, and unpacking it yields a
// re-interleave block. Between 1 and 255 layers.
byteBuffer writePackedFile(std::span<const uint8_t> data,
                           std::span<const packLayer> layersInnermostFirst,
                           packTail tail = packTail::exact);

// The layers of a packed file, innermost first (as writePackedFile takes them), so that new data
// can be packed as the file was; none when it is not a packed file with at least one layer, a
// layer does not unpack, or a layer's method is neither of the two the packer writes.
std::optional<std::vector<packLayer>> packedLayersOf(std::span<const uint8_t> file);

// The data packed with those layers; an innermost LZ layer pads the data with zero bytes only
// when the exact data cannot be packed in place.
byteBuffer repackWithLayers(std::span<const uint8_t> data, std::span<const packLayer> layers);

}  // namespace Sablewind
