/*
 * Checks byteReader, which reads big-endian values from a fixed run of bytes and never past its
 * end. Each value can be read at the cursor, which then moves on, or at a given offset, which
 * leaves the cursor alone; both kinds report failure through the same ok() flag. One table pairs
 * the two kinds for each width, so the same cases run within the bytes and one byte past them. The
 * remaining tests cover huge offsets, seeking, spans and readers over a part.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "data/byteReader.h"

namespace Sablewind {
namespace {

// Each reader's result type: a reader declared with the wrong width or sign fails here.
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u8()), uint8_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u16()), uint16_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().s16()), int16_t>);
// There is no 24-bit type, so these three bytes come back in 32 bits, without a sign.
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u24()), uint32_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u32()), uint32_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u8At(0)), uint8_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u16At(0)), uint16_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().s16At(0)), int16_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u24At(0)), uint32_t>);
static_assert(std::is_same_v<decltype(std::declval<byteReader&>().u32At(0)), uint32_t>);

// All five bytes differ, so a wrong order shows. The first has its top bit set to expose a false
// sign, and 0xFF, 0xFE is -2 when read as signed.
const uint8_t kBytes[] = {0x80, 0xFF, 0xFE, 0x01, 0x7F};

struct readerCase {
  const char* name;
  std::size_t width;
  // Every result is widened to int64_t so that one table can hold both -2 and 0x80FFFE01 without
  // either changing its value.
  int64_t (*next)(byteReader&);             // the cursor form
  int64_t (*at)(byteReader&, std::size_t);  // the positioned form
  std::size_t offset;
  int64_t expected;
};

const readerCase kReaders[] = {
    {"u8 high bit", 1, [](byteReader& r) -> int64_t { return r.u8(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u8At(o); }, 0, 0x80},
    {"u16 high bit", 2, [](byteReader& r) -> int64_t { return r.u16(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u16At(o); }, 0, 0x80FF},
    {"s16 negative", 2, [](byteReader& r) -> int64_t { return r.s16(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.s16At(o); }, 1, -2},
    {"s16 positive", 2, [](byteReader& r) -> int64_t { return r.s16(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.s16At(o); }, 3, 0x017F},
    {"u24 high bit", 3, [](byteReader& r) -> int64_t { return r.u24(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u24At(o); }, 0, 0x80FFFE},
    {"u24 unaligned", 3, [](byteReader& r) -> int64_t { return r.u24(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u24At(o); }, 2, 0xFE017F},
    {"u32 above the signed range", 4, [](byteReader& r) -> int64_t { return r.u32(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u32At(o); }, 0, 0x80FFFE01},
    {"u32 unaligned", 4, [](byteReader& r) -> int64_t { return r.u32(); },
     [](byteReader& r, std::size_t o) -> int64_t { return r.u32At(o); }, 1, 0xFFFE017F},
};

TEST(byteReader, eachReaderReadsBigEndianWithItsWidthAndSign) {
  for (const auto& c : kReaders) {
    SCOPED_TRACE(c.name);
    byteReader positioned(kBytes);
    EXPECT_EQ(c.at(positioned, c.offset), c.expected);
    // A positioned read must leave the cursor at the start.
    EXPECT_EQ(positioned.position(), 0u);
    EXPECT_TRUE(positioned.ok());

    byteReader cursor(kBytes);
    cursor.seek(c.offset);
    EXPECT_EQ(c.next(cursor), c.expected);
    EXPECT_EQ(cursor.position(), c.offset + c.width);
    EXPECT_TRUE(cursor.ok());
  }
}

TEST(byteReader, aReadOneBytePastTheEndGivesZeroAndAStickyError) {
  for (const auto& c : kReaders) {
    SCOPED_TRACE(c.name);
    byteReader lastFit(kBytes);
    // The last offset that fits: a 3-byte read of 5 bytes may start at 2, while 3 would need a
    // sixth byte.
    c.at(lastFit, sizeof kBytes - c.width);
    EXPECT_TRUE(lastFit.ok());

    byteReader positioned(kBytes);
    EXPECT_EQ(c.at(positioned, sizeof kBytes - c.width + 1), 0);
    EXPECT_FALSE(positioned.ok());
    // This read succeeds, yet the flag stays down, so a caller can make a series of reads and ask
    // ok() once at the end.
    positioned.u8At(0);
    EXPECT_FALSE(positioned.ok()) << "the error stays";

    byteReader cursor(kBytes);
    cursor.seek(sizeof kBytes - c.width + 1);
    EXPECT_EQ(c.next(cursor), 0);
    EXPECT_FALSE(cursor.ok());
    EXPECT_EQ(cursor.position(), sizeof kBytes - c.width + 1) << "a failed read does not move";
  }
}

TEST(byteReader, offsetsNearTheLargestSizeDoNotWrapAround) {
  byteReader reader(kBytes);
  constexpr auto kHuge = std::numeric_limits<std::size_t>::max();
  EXPECT_FALSE(reader.fits(1, kHuge));
  EXPECT_FALSE(reader.fits(kHuge, 1));
  // A check written as offset + width <= size would pass here: the sum wraps round to 2, which is
  // below 5.
  EXPECT_EQ(reader.u32At(kHuge - 1), 0u);
  EXPECT_TRUE(reader.spanAt(kHuge, 2).empty());
  EXPECT_TRUE(reader.availableAt(kHuge, kHuge).empty());
  EXPECT_FALSE(reader.ok());
  byteReader skipping(kBytes);
  skipping.skip(2);
  // From position 2 the sum would wrap to 1 and move backwards. A skip too far goes to the end
  // instead, unlike a failed read, which stays where it was.
  skipping.skip(kHuge);
  EXPECT_FALSE(skipping.ok());
  EXPECT_EQ(skipping.position(), sizeof kBytes);
}

TEST(byteReader, seekAndTakeStopAtTheEnd) {
  byteReader reader(kBytes);
  // The end itself is a valid position with nothing left to read; only one further is an error,
  // and the cursor is then held at the end.
  reader.seek(sizeof kBytes);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
  reader.seek(sizeof kBytes + 1);
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.position(), sizeof kBytes);

  byteReader taking(kBytes);
  taking.u8();
  // Takes exactly the four bytes left after the first, so the next take has nothing and fails.
  auto rest = taking.take(4);
  ASSERT_EQ(rest.size(), 4u);
  EXPECT_EQ(rest[0], 0xFF);
  EXPECT_TRUE(taking.take(1).empty());
  EXPECT_FALSE(taking.ok());
}

TEST(byteReader, availableAtGivesWhatThereIsWithoutAnError) {
  byteReader reader(kBytes);
  // Only bytes 3 and 4 exist from there, so the request for 10 is cut to 2. spanAt below is all or
  // nothing: 3 bytes from 3 would end at 6, so it gives none and sets the error.
  EXPECT_EQ(reader.availableAt(3, 10).size(), 2u);
  EXPECT_EQ(reader.availableAt(3, 10)[1], 0x7F);
  EXPECT_EQ(reader.availableAt(0, 2).size(), 2u);
  EXPECT_TRUE(reader.availableAt(5, 1).empty());
  EXPECT_TRUE(reader.ok());
  EXPECT_TRUE(reader.spanAt(3, 3).empty());
  EXPECT_FALSE(reader.ok());
}

TEST(byteReader, subReadsOnlyItsRangeAndAFailedSubFailsBoth) {
  byteReader reader(kBytes);
  byteReader inner = reader.sub(1, 2);
  EXPECT_EQ(inner.u16(), 0xFFFE);
  // The outer bytes go on with 0x01, but the inner reader ends after its two and must give zero.
  EXPECT_EQ(inner.u8(), 0);
  EXPECT_FALSE(inner.ok());
  EXPECT_TRUE(reader.ok()) << "the inner reader's error is its own";

  // Two bytes from offset 4 would end at 6 of 5. The new reader is empty and already failed, and
  // the outer one fails too because the bad range was asked of it.
  byteReader outside = reader.sub(4, 2);
  EXPECT_FALSE(outside.ok());
  EXPECT_EQ(outside.size(), 0u);
  EXPECT_FALSE(reader.ok());
}

}  // namespace
}  // namespace Sablewind
