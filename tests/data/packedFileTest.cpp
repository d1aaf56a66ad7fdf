/*
 * Builds packed files and single blocks in memory, decodes them and compares bytes, lengths and
 * error texts. A file is a layer count, the letters LOB and a block; a block is a method byte, a
 * three-byte unpacked length U, a four-byte payload length P and the payload. lzStream assembles
 * LZ payloads, writeBlock puts the block header before them and fileOf the file header. unpackFile
 * then peels the layers, or unpackBlock decodes one block alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "authoring/packer.h"
#include "data/packedFile.h"

namespace Sablewind {
namespace {

// Writes an LZ stream item by item, each flag byte in front of its eight items.
class lzStream {
 public:
  lzStream& literal(uint8_t value) {
    announce(true);
    bytes.push_back(value);
    return *this;
  }
  lzStream& literals(const std::string& text) {
    for (char c : text) literal(static_cast<uint8_t>(c));
    return *this;
  }
  // The high half of b0 is the top four bits of the distance and its low half is the length less
  // 3; b1 is the rest of the distance. So 0x0E, 0x03 copies 17 bytes from 3 back.
  lzStream& match(uint8_t b0, uint8_t b1) {
    announce(false);
    bytes.push_back(b0);
    bytes.push_back(b1);
    return *this;
  }
  lzStream& raw(uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  byteBuffer bytes;

 private:
  // Has to run before the item's own bytes are appended, since at items 0, 8, 16 and so on it
  // first appends their flag byte. Bits go from the highest down, 1 for a literal: three literals
  // and a match give 0xE0.
  void announce(bool isLiteral) {
    if (items % 8 == 0) {
      // Kept as an index, because a later push_back may move the buffer and leave a pointer
      // dangling.
      flagAt = bytes.size();
      bytes.push_back(0);
    }
    if (isLiteral) bytes[flagAt] |= static_cast<uint8_t>(0x80 >> (items % 8));
    ++items;
  }
  std::size_t items = 0;
  std::size_t flagAt = 0;
};

byteBuffer fileOf(uint8_t layers, const byteBuffer& block) {
  byteBuffer file(4 + block.size());
  file[0] = layers;
  file[1] = 'L';
  file[2] = 'O';
  file[3] = 'B';
  std::copy(block.begin(), block.end(), file.begin() + 4);
  return file;
}

std::string text(const unpackResult& result) {
  return std::string(result.bytes.begin(), result.bytes.begin() + result.unpackedLength);
}

TEST(packedFile, literalsThenAnOverlappingMatchRepeatTheirSource) {
  const byteBuffer file = {1, 'L', 'O', 'B',  6,    0,    0,    20,   0,
                           0, 0,   6,   0xE0, 0x61, 0x62, 0x63, 0x0E, 0x03};
  // The header says method 6, U = 20 and P = 6. After the literals a, b and c, the match copies 17
  // bytes from 3 back, and 3 + 17 = 20. It reads bytes that it has just written, so a copy that
  // took its source as a whole beforehand would not repeat abc.
  unpackResult result = unpackFile(file, 100);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(text(result), "abcabcabcabcabcabcab");
  EXPECT_EQ(result.bytes.size(), 20u + 100u);
  EXPECT_EQ(result.layers, 1u);
}

TEST(packedFile, matchBytesGiveTwelveBitDistanceAndLengthPlusThree) {
  // "ABCDE", a zero, 294 more zeros by distance-1 matches, then 0x12 0x2C: distance 300,
  // length 5, which reaches back to "ABCDE".
  lzStream stream;
  stream.literals("ABCDE").literal(0);
  // Six literals, 16 x 18 = 288 zeros and 6 more zeros make 300 bytes, so the last match starts
  // reading at position 0 and ends the output at 305.
  for (int i = 0; i < 16; ++i) stream.match(0x0F, 0x01);
  stream.match(0x03, 0x01).match(0x12, 0x2C);
  unpackResult result = unpackBlock(writeBlock(kMethodLz, 305, stream.bytes), 0);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.unpackedLength, 305u);
  EXPECT_EQ(text(result).substr(0, 6), std::string("ABCDE") + '\0');
  EXPECT_EQ(text(result).substr(6, 294), std::string(294, '\0'));
  EXPECT_EQ(text(result).substr(300), "ABCDE");
}

TEST(packedFile, theNinthItemTakesTheFirstBitOfANewFlagByte) {
  // The second flag byte marks item nine as a match and leaves seven bits unused; the
  // payload bytes after the last item are ignored.
  lzStream stream;
  // The first flag byte and eight literals fill indexes 0 to 8, which puts the second flag byte at
  // 9. The match copies 18 bytes from 8 back, and 8 + 18 = 26 completes the output before the raw
  // bytes.
  stream.literals("abcdefgh").match(0x0F, 0x08).raw(0x77).raw(0x99);
  ASSERT_EQ(stream.bytes[9], 0x00);
  unpackResult result = unpackBlock(writeBlock(kMethodLz, 26, stream.bytes), 0);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(text(result), "abcdefghabcdefghabcdefghab");
}

TEST(packedFile, theLastMatchIsCompletedIntoTheExtraRoomAsFarAsItReaches) {
  // Three literals and a match of 18 write 21 bytes for U = 20.
  const byteBuffer payload = {0xE0, 'a', 'b', 'c', 0x0F, 0x03};
  // With 8 bytes of extra room the 21st byte is kept, a c again, and the room after it stays zero.
  // With none, the copy is cut off at 20 bytes, which does not count as an error.
  unpackResult roomy = unpackBlock(writeBlock(kMethodLz, 20, payload), 8);
  ASSERT_TRUE(roomy.ok()) << roomy.error;
  EXPECT_EQ(roomy.bytes[20], 'c');
  EXPECT_EQ(roomy.bytes[21], 0);
  unpackResult tight = unpackBlock(writeBlock(kMethodLz, 20, payload), 0);
  ASSERT_TRUE(tight.ok()) << tight.error;
  EXPECT_EQ(tight.bytes.size(), 20u);
  EXPECT_EQ(text(tight), "abcabcabcabcabcabcab");
}

TEST(packedFile, reinterleaveGathersWordIOfEachPlaneRowIntoGroupI) {
  byteBuffer payload(320);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i);
  unpackResult result = unpackBlock(writeBlock(kMethodReinterleave, 320, payload), 1000);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.bytes.size(), 320u + 1000u);
  struct groupCase {
    std::size_t group;
    std::size_t firstPayloadByte;  // of plane 0; planes 1 to 3 follow 40, 80, 120 later
  };
  // A line of 160 bytes is four plane rows of 40 and gives 20 groups of four words. Group 20
  // therefore starts the second line at payload byte 160, and group 39 takes that line's last
  // words, from 160 + 19 x 2 = 198.
  for (auto [group, first] : {groupCase{0, 0}, groupCase{1, 2}, groupCase{19, 38},
                              groupCase{20, 160}, groupCase{39, 198}}) {
    SCOPED_TRACE("group " + std::to_string(group));
    for (std::size_t plane = 0; plane < 4; ++plane)
      for (std::size_t byte = 0; byte < 2; ++byte)
        EXPECT_EQ(result.bytes[group * 8 + plane * 2 + byte],
                  static_cast<uint8_t>(first + plane * 40 + byte));
  }
}

TEST(packedFile, aFileWithNoLayersComesBackUnchanged) {
  const byteBuffer file = {0, 'L', 'O', 'B', 9, 8, 7};
  // With a layer count of 0 the four header bytes stay in the result, and the extra room asked for
  // is not added.
  unpackResult result = unpackFile(file, 20480);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.bytes, file);
  EXPECT_EQ(result.unpackedLength, file.size());
  EXPECT_EQ(result.layers, 0u);
}

TEST(packedFile, eachLayerDecodesTheBlockTheOneBeforeItProduced) {
  byteBuffer picture(320);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i % 7 * 3);
  // The packer applies the chain from first to last, so the LZ block ends up outermost and is
  // decoded first. Its output begins with the method byte of the re-interleave block.
  const packLayer chain[] = {packLayer::reinterleave, packLayer::lz};
  const byteBuffer file = writePackedFile(picture, chain);
  ASSERT_EQ(file[0], 2);
  ASSERT_EQ(file[4], kMethodLz);
  unpackResult outer = unpackBlock(std::span<const uint8_t>(file).subspan(4), 0);
  ASSERT_TRUE(outer.ok()) << outer.error;
  EXPECT_EQ(outer.bytes[0], kMethodReinterleave);

  unpackResult result = unpackFile(file, 1000);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.layers, 2u);
  EXPECT_EQ(result.unpackedLength, 320u);
  EXPECT_EQ(result.bytes.size(), 320u + 1000u);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), result.bytes.begin()));
}

// The layer count in byte 0 plays no part, four bytes are enough, and the letters must be
// capitals.
TEST(packedFile, signatureIsLobAtBytesOneToThree) {
  EXPECT_TRUE(hasPackedSignature(byteBuffer{0, 'L', 'O', 'B'}));
  EXPECT_TRUE(hasPackedSignature(byteBuffer{7, 'L', 'O', 'B', 1}));
  EXPECT_FALSE(hasPackedSignature(byteBuffer{'L', 'O', 'B', 0}));
  EXPECT_FALSE(hasPackedSignature(byteBuffer{1, 'L', 'O'}));
  EXPECT_FALSE(hasPackedSignature(byteBuffer{1, 'l', 'o', 'b'}));
}

struct malformedCase {
  const char* name;
  byteBuffer file;
  const char* reason;  // a part of the error text
};

byteBuffer lzFile(uint32_t unpackedLength, const byteBuffer& payload) {
  return fileOf(1, writeBlock(kMethodLz, unpackedLength, payload));
}

std::vector<malformedCase> malformedCases() {
  // A stream that decodes 91 bytes from its first 12: its writes overtake the payload still
  // to be read when, as here, U - P is only 8 (junk fills the payload up to P).
  lzStream overtaking;
  overtaking.literal(0);
  for (int i = 0; i < 5; ++i) overtaking.match(0x0F, 0x01);
  overtaking.literals("abcdefghi");
  byteBuffer overtakingPayload = overtaking.bytes;
  overtakingPayload.resize(92, 0xEE);

  byteBuffer truncatedPayload = writeBlock(kMethodLz, 40, byteBuffer(10, 0xFF));
  truncatedPayload.pop_back();
  // Only one payload byte is there. Added to the 8 header bytes in 32 bits, this length would wrap
  // to 7 and seem to fit the file.
  byteBuffer hugePayloadLength = {1, 'L', 'O', 'B', 6, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  // An LZ block needs U - P of at least 8: 13 - 6 = 7 is refused, while 100 - 92 = 8 gets as far
  // as the overtaking check. Three literals and a match of 6 give the 9 bytes reported for two of
  // the short streams. In the last case a re-interleave block of length 0 is accepted as layer 1,
  // and its empty output leaves layer 2 no header to read.
  return {
      {"empty file", {}, "empty file"},
      {"file header cut", {1, 'L', 'O'}, "file header truncated"},
      {"block header cut", {1, 'L', 'O', 'B', 6, 0, 0, 20, 0}, "block header truncated"},
      {"payload cut", fileOf(1, truncatedPayload), "payload truncated"},
      {"payload length far past the file", hugePayloadLength, "payload truncated"},
      {"LZ block larger than its output", lzFile(13, byteBuffer(6, 0xFF)), "does not fit in place"},
      {"LZ block of nothing", lzFile(0, {}), "does not fit in place"},
      {"first item a match", lzFile(20, {0x00, 0x00, 0x01, 0, 0, 0}), "before the start"},
      {"match further back than written",
       lzFile(20, lzStream().literals("ab").match(0x00, 0x03).bytes), "before the start"},
      {"match of distance 0", lzFile(20, lzStream().literals("ab").match(0x05, 0x00).bytes),
       "before the start"},
      {"writes overtake the payload", lzFile(100, overtakingPayload), "overtakes"},
      {"stream ends early", lzFile(20, lzStream().literals("abc").match(0x03, 0x03).bytes),
       "ends after 9 of 20"},
      {"stream ends inside a match",
       lzFile(20, lzStream().literals("abc").match(0x03, 0x03).raw(0x00).bytes),
       "ends after 9 of 20"},
      {"stream ends where a flag byte is due", lzFile(40, lzStream().literals("abcdefgh").bytes),
       "ends after 8 of 40"},
      {"unpacked length of 16 MiB from a short stream",
       lzFile(0xFFFFFF, lzStream().literal(1).match(0x0F, 0x01).bytes), "ends after 19 of"},
      {"method 7", fileOf(1, writeBlock(7, 16, byteBuffer(8, 0))), "unknown packing method 7"},
      {"method 0", fileOf(1, writeBlock(0, 16, byteBuffer(8, 0))), "unknown packing method 0"},
      {"re-interleave with P != U",
       fileOf(1, writeBlock(kMethodReinterleave, 160, byteBuffer(320, 0))), "whole 160-byte lines"},
      {"re-interleave of part lines",
       fileOf(1, writeBlock(kMethodReinterleave, 100, byteBuffer(100, 0))), "whole 160-byte lines"},
      {"more layers than blocks", fileOf(2, writeBlock(kMethodReinterleave, 0, {})),
       "layer 2 of 2: block header truncated"},
  };
}

TEST(packedFile, malformedInputIsRejectedWithAReason) {
  for (const auto& [name, file, reason] : malformedCases()) {
    SCOPED_TRACE(name);
    // A refusal must also leave bytes empty, so a caller never gets half-decoded output, even when
    // a later layer is the one that fails.
    unpackResult result = unpackFile(file, 64);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
    EXPECT_TRUE(result.bytes.empty());
  }
}

TEST(packedFile, everyTruncationOfAValidFileIsRejected) {
  byteBuffer picture(1600);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * i >> 5);
  const packLayer chain[] = {packLayer::reinterleave, packLayer::lz};
  const byteBuffer file = writePackedFile(picture, chain);
  // Stops one byte short of the full size. The whole file is decoded afterwards, which shows that
  // the cuts alone caused the refusals.
  for (std::size_t length = 0; length < file.size(); ++length) {
    unpackResult result = unpackFile(std::span<const uint8_t>(file).first(length), 0);
    EXPECT_FALSE(result.ok()) << "length " << length;
  }
  EXPECT_TRUE(unpackFile(file, 0).ok());
}

// Corrupted copies of valid files decode or are rejected, never touching memory outside
// their buffers (the sanitizer build checks that part).
TEST(packedFile, corruptedFilesDecodeOrAreRejectedSafely) {
  // The fixed seed makes a failing trial repeatable; an added or moved random() call changes the
  // trials after it.
  std::mt19937 random(7);
  byteBuffer data(3000);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i % 97 < 40 ? 0 : random() % 5);
  const packLayer lzOnly[] = {packLayer::lz};
  const packLayer pictureChain[] = {packLayer::reinterleave, packLayer::lz};
  const byteBuffer originals[] = {writePackedFile(data, lzOnly),
                                  writePackedFile(data, pictureChain)};
  for (const byteBuffer& original : originals) {
    for (int trial = 0; trial < 1500; ++trial) {
      byteBuffer file = original;
      // Changes one to four bytes. The mask runs from 1 to 255, since XOR with 0 would leave the
      // byte as it was.
      for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
        file[random() % file.size()] ^= static_cast<uint8_t>(1 + random() % 255);
      unpackResult result = unpackFile(file, static_cast<uint32_t>(random() % 32));
      if (result.ok())
        EXPECT_GE(result.bytes.size(), result.unpackedLength);
      else
        EXPECT_TRUE(result.bytes.empty());
    }
  }
}

}  // namespace
}  // namespace Sablewind
