#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "authoring/packer.h"
#include "data/byteReader.h"
#include "data/packedFile.h"

namespace Sablewind {
namespace {

struct inputCase {
  std::string name;
  byteBuffer data;
};

byteBuffer noise(std::size_t length, uint32_t seed, unsigned alphabet = 256) {
  std::mt19937 random(seed);
  byteBuffer bytes(length);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random() % alphabet);
  return bytes;
}

byteBuffer runs(std::size_t length, uint32_t seed) {
  std::mt19937 random(seed);
  byteBuffer bytes;
  while (bytes.size() < length) bytes.insert(bytes.end(), 1 + random() % 40, random() % 3 * 85);
  bytes.resize(length);
  return bytes;
}

// Copies of earlier stretches at all distances, with a little noise between them.
byteBuffer repeats(std::size_t length, uint32_t seed) {
  std::mt19937 random(seed);
  byteBuffer bytes = noise(std::min<std::size_t>(length, 64), seed);
  while (bytes.size() < length) {
    std::size_t distance = 1 + random() % std::min<std::size_t>(bytes.size(), 5000);
    for (std::size_t i = 0, count = 1 + random() % 30; i < count; ++i)
      bytes.push_back(distance <= bytes.size() ? bytes[bytes.size() - distance] : 0);
    if (random() % 3 == 0) bytes.push_back(static_cast<uint8_t>(random()));
  }
  bytes.resize(length);
  return bytes;
}

// A 4-plane, 320-pixel-wide picture in the word-interleaved layout: bands and a gradient.
byteBuffer picture(std::size_t lines) {
  byteBuffer bytes(lines * 160);
  for (std::size_t line = 0; line < lines; ++line)
    for (std::size_t group = 0; group < 20; ++group)
      for (std::size_t plane = 0; plane < 4; ++plane) {
        uint16_t word = ((line / 8 + group) >> plane & 1) ? 0xFFFF : uint16_t(0x0F0F << (line % 4));
        std::size_t at = line * 160 + group * 8 + plane * 2;
        bytes[at] = static_cast<uint8_t>(word >> 8);
        bytes[at + 1] = static_cast<uint8_t>(word);
      }
  return bytes;
}

byteBuffer withZeroTail(byteBuffer bytes, std::size_t zeros) {
  bytes.resize(bytes.size() + zeros, 0);
  return bytes;
}

std::vector<inputCase> inputCases() {
  std::vector<inputCase> cases;
  for (std::size_t length : {0, 1, 2, 3, 18, 19, 4095, 4096, 4097}) {
    cases.push_back({"zeros " + std::to_string(length), byteBuffer(length, 0)});
    cases.push_back({"noise " + std::to_string(length), noise(length, 11)});
    cases.push_back({"runs " + std::to_string(length), runs(length, 12)});
    cases.push_back({"repeats " + std::to_string(length), repeats(length, 13)});
  }
  for (uint32_t seed = 0; seed < 12; ++seed) {
    std::size_t length = 100 + seed * 487;
    cases.push_back({"binary noise " + std::to_string(seed), noise(length, seed, 2)});
    cases.push_back({"four-letter noise with zero tail " + std::to_string(seed),
                     withZeroTail(noise(length, seed, 4), 200)});
    cases.push_back({"runs " + std::to_string(seed), runs(length, seed)});
    cases.push_back({"repeats " + std::to_string(seed), repeats(length, seed)});
  }
  // A short noisy tail after a run: the stream must end on a flag byte that leaves room.
  for (std::size_t tail = 1; tail <= 9; ++tail)
    for (std::size_t run : {100, 101, 118, 119, 137}) {
      byteBuffer bytes(run, 0);
      byteBuffer end = noise(tail, static_cast<uint32_t>(run + tail), 255);
      for (auto byte : end) bytes.push_back(static_cast<uint8_t>(byte + 1));
      cases.push_back(
          {"run " + std::to_string(run) + " then noise " + std::to_string(tail), bytes});
    }
  cases.push_back({"picture", picture(50)});
  cases.push_back({"large repeats", repeats(200000, 5)});
  cases.push_back({"large noise", noise(150000, 6)});
  return cases;
}

// The reader's original form: one buffer, the block moved so its last byte is at U - 1,
// then decoded forward from the start, reading the payload where it now lies. Only
// correct for streams that meet the in-place condition.
byteBuffer decodeMovedInPlace(std::span<const uint8_t> block) {
  byteReader header(block);
  header.u8();
  const std::size_t unpacked = header.u24();
  const std::size_t packed = header.u32();
  byteBuffer out(unpacked + 17, 0);
  std::copy(block.begin(), block.begin() + 8 + packed, out.begin() + (unpacked - packed - 8));
  std::size_t read = unpacked - packed;
  std::size_t written = 0;
  unsigned flags = 0;
  for (int bit = -1; written < unpacked; --bit) {
    if (bit < 0) {
      flags = out[read++];
      bit = 7;
    }
    if (flags >> bit & 1) {
      out[written++] = out[read++];
      continue;
    }
    std::size_t distance = (out[read] >> 4) * 256u + out[read + 1];
    std::size_t length = (out[read] & 15) + 3u;
    read += 2;
    for (std::size_t i = 0; i < length; ++i, ++written) out[written] = out[written - distance];
  }
  out.resize(unpacked);
  return out;
}

// The simplest parse: the longest repeat wherever there is one of 3 bytes or more. Its
// stream length, or none when that stream would not decode in place.
std::optional<std::size_t> greedyInPlaceLength(const byteBuffer& data) {
  std::vector<std::size_t> itemBytes;
  std::vector<std::size_t> itemStarts;
  for (std::size_t p = 0; p < data.size();) {
    std::size_t best = 0;
    for (std::size_t distance = 1; distance <= std::min<std::size_t>(p, 4095); ++distance) {
      std::size_t length = 0;
      while (length < 18 && p + length < data.size() &&
             data[p + length] == data[p + length - distance])
        ++length;
      best = std::max(best, length);
    }
    std::size_t produced = best >= 3 ? best : 1;
    itemStarts.push_back(p);
    itemBytes.push_back((itemBytes.size() % 8 == 0 ? 1 : 0) + (produced == 1 ? 1 : 2));
    p += produced;
  }
  std::size_t stream = 0;
  for (std::size_t bytes : itemBytes) stream += bytes;
  if (stream + 8 > data.size()) return std::nullopt;
  for (std::size_t i = 0, left = stream; i < itemBytes.size(); left -= itemBytes[i++])
    if (left > data.size() - itemStarts[i]) return std::nullopt;
  return stream;
}

std::size_t payloadLength(const byteBuffer& block) {
  return byteReader(block).u32At(4);
}

TEST(packer, lzBlocksDecodeToTheirDataOrThePaddedDataInPlace) {
  for (const auto& [name, data] : inputCases()) {
    SCOPED_TRACE(name);
    std::optional<byteBuffer> exact;
    try {
      exact = packLz(data);
    } catch (const packError&) {
    }
    byteBuffer padded = packLz(data, packTail::mayPad);
    if (exact) {
      EXPECT_EQ(padded, *exact) << "padded although the data fit";
    }

    unpackResult result = unpackBlock(padded, 0);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_GE(result.unpackedLength, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), result.bytes.begin()));
    EXPECT_TRUE(std::all_of(result.bytes.begin() + data.size(), result.bytes.end(),
                            [](uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(exact.has_value(), result.unpackedLength == data.size());
    EXPECT_EQ(decodeMovedInPlace(padded),
              byteBuffer(result.bytes.begin(), result.bytes.begin() + result.unpackedLength));
  }
}

TEST(packer, lzStreamIsNeverLongerThanTheGreedyParse) {
  for (const auto& [name, data] : inputCases()) {
    if (data.size() > 5000) continue;
    SCOPED_TRACE(name);
    std::optional<std::size_t> greedy = greedyInPlaceLength(data);
    if (!greedy) continue;
    byteBuffer block;
    ASSERT_NO_THROW(block = packLz(data)) << "the greedy stream fits, so an exact one exists";
    EXPECT_LE(payloadLength(block), *greedy);
  }
}

TEST(packer, shortOrIncompressibleDataIsPackedExactlyOnlyWhenAsked) {
  // A run needs a flag byte, a literal and a match: 4 stream bytes, and P + 8 <= U.
  for (std::size_t length : {0, 1, 2, 3, 11}) {
    SCOPED_TRACE(length);
    EXPECT_THROW(packLz(byteBuffer(length, 0x55)), packError);
  }
  EXPECT_THROW(packLz(noise(2000, 3)), packError);
  byteBuffer padded = packLz(noise(2000, 3), packTail::mayPad);
  EXPECT_GT(byteReader(padded).u24At(1), 2000u);
  EXPECT_NO_THROW(packLz(byteBuffer(12, 0x55)));
}

TEST(packer, theParseAvoidsEndingOnAFlagByteThatWouldOvertakeTheOutput) {
  // A literal that opens a new flag byte as the last item costs 2 bytes for 1: the stream
  // would overtake the output. A run of 30 or more can be split into a count of matches that
  // keeps the last literal inside the previous flag byte, so an exact stream always exists.
  for (std::size_t run = 30; run <= 200; ++run) {
    byteBuffer data(run, 0);
    data.push_back(0xAB);
    SCOPED_TRACE(run);
    byteBuffer block;
    ASSERT_NO_THROW(block = packLz(data));
    unpackResult result = unpackBlock(block, 0);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.bytes, data);
  }
}

TEST(packer, repeatsAreFoundUpTo4095BytesBack) {
  // 100 bytes without a zero, zeros, then the same 100 bytes again 4095 or 4096 bytes after
  // the first: only the nearer copy can be matched, saving most of 100 literals.
  byteBuffer head = noise(100, 21, 255);
  for (auto& byte : head) ++byte;
  auto packedLength = [&](std::size_t distance) {
    byteBuffer data = head;
    data.resize(distance, 0);
    data.insert(data.end(), head.begin(), head.end());
    byteBuffer block = packLz(data, packTail::mayPad);
    EXPECT_TRUE(unpackBlock(block, 0).ok());
    return payloadLength(block);
  };
  EXPECT_LT(packedLength(4095) + 60, packedLength(4096));
}

TEST(packer, reinterleaveWritesEachGroupsWordsIntoTheirPlaneRows) {
  byteBuffer data = noise(320, 4);
  byteBuffer block = packReinterleave(data);
  ASSERT_EQ(block.size(), 8u + 320u);
  EXPECT_EQ(block[8 + 2], data[8]);                              // group 1, plane 0
  EXPECT_EQ(block[8 + 40 + 3], data[8 + 2 + 1]);                 // group 1, plane 1, low byte
  EXPECT_EQ(block[8 + 160 + 120 + 38], data[160 + 19 * 8 + 6]);  // line 1, group 19, plane 3
  unpackResult result = unpackBlock(block, 0);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.bytes, data);
}

TEST(packer, reinterleavePadsAPictureToWholeLines) {
  byteBuffer screen = noise(128 + 32000, 8);
  byteBuffer block = packReinterleave(screen);
  unpackResult result = unpackBlock(block, 0);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.unpackedLength, 32160u);
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), result.bytes.begin()));
  EXPECT_TRUE(std::all_of(result.bytes.begin() + screen.size(), result.bytes.end(),
                          [](uint8_t byte) { return byte == 0; }));
}

TEST(packer, anyChainOfLayersUnpacksToTheData) {
  using enum packLayer;
  const std::vector<std::vector<packLayer>> chains = {
      {lz},     {reinterleave},     {reinterleave, lz},
      {lz, lz}, {lz, reinterleave}, {reinterleave, lz, lz, reinterleave}};
  const byteBuffer data = picture(40);
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.size());
    byteBuffer file = writePackedFile(data, chain);
    EXPECT_EQ(file[0], chain.size());
    EXPECT_TRUE(hasPackedSignature(file));
    unpackResult result = unpackFile(file, 0);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.bytes, data);
  }
}

TEST(packer, rejectsWhatNoPackedFileCanHold) {
  const byteBuffer data = picture(2);
  EXPECT_THROW(writePackedFile(data, std::vector<packLayer>{}), packError);
  EXPECT_THROW(writePackedFile(data, std::vector<packLayer>(256, packLayer::reinterleave)),
               packError);
  EXPECT_NO_THROW(writePackedFile(data, std::vector<packLayer>(255, packLayer::reinterleave)));
  const byteBuffer tooLong(0x1000000, 0);
  EXPECT_THROW(packLz(tooLong), packError);
  EXPECT_THROW(packReinterleave(tooLong), packError);
}

}  // namespace
}  // namespace Sablewind
