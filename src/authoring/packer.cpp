#include "authoring/packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string>

#include "data/packedFile.h"

namespace Sablewind {

namespace {

void checkLength(std::size_t length) {
  if (length > kMaxUnpackedLength)
    throw packError("a block holds at most " + std::to_string(kMaxUnpackedLength) + " bytes, not " +
                    std::to_string(length));
}

// For every position the longest earlier repeat of the bytes there: up to 18 bytes, at a
// distance of 1 to 4095, not running past the end (a repeat may overlap the position, as
// the decoder copies byte by byte). Any shorter prefix of it is a repeat too, so the
// longest one is all the parser needs.
struct repeats {
  std::vector<uint8_t> length;  // 0 where no repeat of 3 or more bytes exists
  std::vector<uint16_t> distance;
};

struct repeat {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// Earlier positions chained by a hash of the prefixLength bytes that start there, newest
// first, so a walk meets the candidates of the window nearest first.
class prefixChains {
 public:
  prefixChains(std::span<const uint8_t> data, std::size_t prefixLength)
      : data_(data),
        prefixLength_(prefixLength),
        hashBits_(std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(data.size())), 8, 16)),
        newest_(std::size_t{1} << hashBits_, -1),
        older_(data.size(), -1) {}

  bool covers(std::size_t p) const { return p + prefixLength_ <= data_.size(); }

  void insert(std::size_t p) {
    uint32_t h = hash(p);
    older_[p] = newest_[h];
    newest_[h] = static_cast<int32_t>(p);
  }

  // The longest run, at most cap bytes, that p shares with a chained position in the window.
  repeat longest(std::size_t p, std::size_t cap) const {
    repeat best;
    for (int32_t q = newest_[hash(p)]; q >= 0 && p - q <= kLzMaxDistance; q = older_[q]) {
      // Only a candidate that also matches one byte beyond the best so far can beat it.
      if (data_[q + best.length] != data_[p + best.length]) continue;
      std::size_t length = 0;
      while (length < cap && data_[q + length] == data_[p + length]) ++length;
      if (length > best.length) {
        best = {length, p - q};
        if (length == cap) break;
      }
    }
    return best;
  }

 private:
  uint32_t hash(std::size_t p) const {
    uint32_t h = 0;
    for (std::size_t i = 0; i < prefixLength_; ++i) h = (h ^ data_[p + i]) * 2654435761u;
    return h >> (32 - hashBits_);
  }

  std::span<const uint8_t> data_;
  std::size_t prefixLength_;
  // A table no larger than the data: short data (every block of a small file) is packed
  // without clearing 256 KiB for it. Every chain still holds each earlier position of its
  // prefix, so the repeats found are the same.
  unsigned hashBits_;
  std::vector<int32_t> newest_;
  std::vector<int32_t> older_;
};

// Data with few distinct 3-byte prefixes (bitplanes of plain pictures, two-valued noise)
// makes the 3-byte chains thousands long. Chains over 8-byte prefixes find every repeat of
// 8 bytes or more on their own; only where none exists is the 3-byte chain walked, and then
// no further than a repeat of 7.
constexpr std::size_t kLongPrefix = 8;

repeats findRepeats(std::span<const uint8_t> data) {
  const std::size_t n = data.size();
  repeats found{std::vector<uint8_t>(n, 0), std::vector<uint16_t>(n, 0)};
  prefixChains shortPrefixes(data, kLzMinMatch);
  prefixChains longPrefixes(data, kLongPrefix);
  for (std::size_t p = 0; shortPrefixes.covers(p); ++p) {
    const std::size_t limit = std::min(kLzMaxMatch, n - p);
    repeat best;
    if (longPrefixes.covers(p)) best = longPrefixes.longest(p, limit);
    if (best.length < kLongPrefix)
      best = shortPrefixes.longest(p, std::min(limit, kLongPrefix - 1));
    if (best.length >= kLzMinMatch) {
      found.length[p] = static_cast<uint8_t>(best.length);
      found.distance[p] = static_cast<uint16_t>(best.distance);
    }
    shortPrefixes.insert(p);
    if (longPrefixes.covers(p)) longPrefixes.insert(p);
  }
  return found;
}

// The cheapest stream by dynamic programming from the end: the state is a position and the
// number of items already announced by the current flag byte, so the flag bytes are counted
// exactly. cost is the stream length from there on. With inPlace, a state whose stream
// would be longer than the output still to come is ruled out: that is the decoder's
// condition before each item, written <= U - P + consumed.
struct parse {
  std::vector<uint8_t> items;  // per item: 1 for a literal, else the match length
  std::size_t streamLength = 0;
  std::size_t worstOvertake = 0;  // largest excess of stream over output left, any item
};

constexpr uint32_t kUnreachable = UINT32_MAX;

std::optional<parse> cheapestParse(std::span<const uint8_t> data, const repeats& found,
                                   bool inPlace) {
  const std::size_t n = data.size();
  constexpr std::size_t kRows = 32;  // items reach at most 18 positions ahead
  std::array<std::array<uint32_t, kLzItemsPerFlag>, kRows> cost{};
  std::vector<uint8_t> choice(n * kLzItemsPerFlag, 0);
  cost[n % kRows].fill(0);
  for (std::size_t p = n; p-- > 0;) {
    for (std::size_t announced = 0; announced < kLzItemsPerFlag; ++announced) {
      const uint32_t flagByte = announced == 0 ? 1 : 0;
      const std::size_t next = (announced + 1) % kLzItemsPerFlag;
      uint32_t best = kUnreachable;
      uint8_t bestItem = 0;
      auto consider = [&](std::size_t produced, uint32_t itemBytes) {
        uint32_t rest = cost[(p + produced) % kRows][next];
        if (rest == kUnreachable || flagByte + itemBytes + rest >= best) return;
        best = flagByte + itemBytes + rest;
        bestItem = static_cast<uint8_t>(produced);
      };
      consider(1, 1);
      for (std::size_t length = kLzMinMatch; length <= found.length[p]; ++length)
        consider(length, 2);
      if (inPlace && best != kUnreachable && best > n - p) best = kUnreachable;
      cost[p % kRows][announced] = best;
      choice[p * kLzItemsPerFlag + announced] = best == kUnreachable ? 0 : bestItem;
    }
  }
  if (n > 0 && cost[0][0] == kUnreachable) return std::nullopt;

  parse result;
  result.streamLength = n > 0 ? cost[0][0] : 0;
  std::size_t consumed = 0;
  for (std::size_t p = 0, announced = 0; p < n; announced = (announced + 1) % kLzItemsPerFlag) {
    uint8_t item = choice[p * kLzItemsPerFlag + announced];
    std::size_t left = result.streamLength - consumed;
    if (left > n - p) result.worstOvertake = std::max(result.worstOvertake, left - (n - p));
    consumed += (announced == 0 ? 1 : 0) + (item == 1 ? 1 : 2);
    result.items.push_back(item);
    p += item;
  }
  return result;
}

byteBuffer encodeStream(std::span<const uint8_t> data, const repeats& found,
                        const std::vector<uint8_t>& items) {
  byteBuffer stream;
  std::size_t flagAt = 0;
  std::size_t p = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    unsigned bit = 7 - static_cast<unsigned>(i % kLzItemsPerFlag);
    if (bit == 7) {
      flagAt = stream.size();
      stream.push_back(0);
    }
    if (items[i] == 1) {
      stream[flagAt] |= static_cast<uint8_t>(1u << bit);
      stream.push_back(data[p]);
    } else {
      unsigned distance = found.distance[p];
      stream.push_back(static_cast<uint8_t>((distance >> 8) << 4 | (items[i] - kLzMinMatch)));
      stream.push_back(static_cast<uint8_t>(distance & 0xFF));
    }
    p += items[i];
  }
  return stream;
}

bool fitsInPlace(const parse& candidate, std::size_t unpackedLength) {
  return candidate.worstOvertake == 0 &&
         candidate.streamLength + kBlockHeaderSize <= unpackedLength;
}

// The LZ block of data if one decodes in place, else none; overtake reports by how many
// bytes the cheapest unconstrained stream misses the condition.
std::optional<byteBuffer> packLzInPlace(std::span<const uint8_t> data, std::size_t& overtake) {
  checkLength(data.size());
  repeats found = findRepeats(data);
  if (auto best = cheapestParse(data, found, true); best && fitsInPlace(*best, data.size()))
    return writeBlock(kMethodLz, static_cast<uint32_t>(data.size()),
                      encodeStream(data, found, best->items));
  auto unconstrained = cheapestParse(data, found, false);
  std::size_t blockFits = unconstrained->streamLength + kBlockHeaderSize;
  overtake =
      std::max(unconstrained->worstOvertake, blockFits > data.size() ? blockFits - data.size() : 0);
  return std::nullopt;
}

}  // namespace

byteBuffer writeBlock(uint8_t method, uint32_t unpackedLength, std::span<const uint8_t> payload) {
  byteBuffer block(kBlockHeaderSize + payload.size());
  const uint64_t packedLength = payload.size();
  block[0] = method;
  for (std::size_t i = 0; i < 3; ++i)
    block[1 + i] = static_cast<uint8_t>(unpackedLength >> (16 - 8 * i));
  for (std::size_t i = 0; i < 4; ++i)
    block[4 + i] = static_cast<uint8_t>(packedLength >> (24 - 8 * i));
  std::copy(payload.begin(), payload.end(), block.begin() + kBlockHeaderSize);
  return block;
}

// Zero bytes after the data compress to about 2 stream bytes per 18, so each one buys
// nearly a byte of room between the decoder's writes and its reads. The first try pads
// by the measured shortfall with a margin; should the parse shift, the padding doubles.
byteBuffer packLz(std::span<const uint8_t> data, packTail tail) {
  std::size_t overtake = 0;
  if (auto block = packLzInPlace(data, overtake)) return *std::move(block);
  if (tail == packTail::exact)
    throw packError("no LZ stream of these " + std::to_string(data.size()) +
                    " bytes decodes in place (too short, or a tail that does not compress)");
  byteBuffer padded(data.begin(), data.end());
  for (std::size_t padding = (overtake + 4) * kLzMaxMatch / (kLzMaxMatch - 3) + kLzMaxMatch;;
       padding *= 2) {
    padded.resize(data.size() + padding, 0);
    std::size_t ignored = 0;
    if (auto block = packLzInPlace(padded, ignored)) return *std::move(block);
  }
}

byteBuffer packReinterleave(std::span<const uint8_t> picture) {
  const std::size_t length = (picture.size() + kReinterleaveLineBytes - 1) /
                             kReinterleaveLineBytes * kReinterleaveLineBytes;
  checkLength(length);
  byteBuffer padded(picture.begin(), picture.end());
  padded.resize(length, 0);
  byteBuffer payload(length);
  for (std::size_t line = 0; line < length; line += kReinterleaveLineBytes)
    for (std::size_t group = 0; group < kReinterleaveGroupsPerLine; ++group)
      for (std::size_t plane = 0; plane < kReinterleavePlanes; ++plane) {
        std::size_t from = line + group * kReinterleavePlanes * 2 + plane * 2;
        std::size_t to = line + plane * kReinterleavePlaneRowBytes + group * 2;
        payload[to] = padded[from];
        payload[to + 1] = padded[from + 1];
      }
  return writeBlock(kMethodReinterleave, static_cast<uint32_t>(length), payload);
}

byteBuffer writePackedFile(std::span<const uint8_t> data,
                           std::span<const packLayer> layersInnermostFirst, packTail tail) {
  if (layersInnermostFirst.empty() || layersInnermostFirst.size() > 255)
    throw packError("a packed file has 1 to 255 layers, not " +
                    std::to_string(layersInnermostFirst.size()));
  byteBuffer current(data.begin(), data.end());
  for (std::size_t i = 0; i < layersInnermostFirst.size(); ++i) {
    if (layersInnermostFirst[i] == packLayer::reinterleave)
      current = packReinterleave(current);
    else
      current = packLz(current, i == 0 ? tail : packTail::mayPad);
  }
  byteBuffer file(kPackedFileHeaderSize + current.size());
  file[0] = static_cast<uint8_t>(layersInnermostFirst.size());
  file[1] = 'L';
  file[2] = 'O';
  file[3] = 'B';
  std::copy(current.begin(), current.end(), file.begin() + kPackedFileHeaderSize);
  return file;
}

std::optional<std::vector<packLayer>> packedLayersOf(std::span<const uint8_t> file) {
  if (!hasPackedSignature(file) || file[0] == 0) return std::nullopt;
  std::vector<packLayer> outermostFirst;
  byteBuffer block(file.begin() + kPackedFileHeaderSize, file.end());
  for (unsigned layer = 0; layer < file[0]; ++layer) {
    if (block.empty()) return std::nullopt;
    if (block[0] == kMethodLz)
      outermostFirst.push_back(packLayer::lz);
    else if (block[0] == kMethodReinterleave)
      outermostFirst.push_back(packLayer::reinterleave);
    else
      return std::nullopt;
    unpackResult next = unpackBlock(block, 0);
    if (!next.ok()) return std::nullopt;
    next.bytes.resize(next.unpackedLength);
    block = std::move(next.bytes);
  }
  return std::vector<packLayer>(outermostFirst.rbegin(), outermostFirst.rend());
}

byteBuffer repackWithLayers(std::span<const uint8_t> data, std::span<const packLayer> layers) {
  try {
    return writePackedFile(data, layers, packTail::exact);
  } catch (const packError&) {
    return writePackedFile(data, layers, packTail::mayPad);
  }
}

}  // namespace Sablewind
