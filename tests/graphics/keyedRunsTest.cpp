#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/keyedRuns.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

constexpr uint32_t K = kFillColour;
constexpr uint32_t G = kLightGrey;
constexpr uint32_t A = 0x204060;

struct runsOfRow {
  bool mixed = false;
  std::vector<std::pair<uint32_t, uint32_t>> runs;  // first column, pixel count
  bool operator==(const runsOfRow&) const = default;
};

void PrintTo(const runsOfRow& row, std::ostream* out) {
  if (row.mixed) *out << "mixed";
  for (const auto& [first, count] : row.runs) *out << " (" << first << ", " << count << ")";
}

std::vector<runsOfRow> rowsOf(const keyedRuns& found) {
  const runTable table = found.table();
  std::vector<runsOfRow> rows;
  for (const rowRuns& row : table.rows) {
    if (row.count == kMixedRow) {
      rows.push_back({true, {}});
      continue;
    }
    runsOfRow listed;
    for (const pixelRun& run : table.runs.subspan(row.first, row.count))
      listed.runs.emplace_back(run.first, run.count);
    rows.push_back(listed);
  }
  return rows;
}

keyedRuns runsOf(const std::vector<uint32_t>& pixels, std::size_t columns, uint32_t firstKey,
                 uint32_t secondKey) {
  return keyedRuns({pixels.data(), columns, pixels.size() / columns, columns}, firstKey, secondKey);
}

// Rows of 48 pixels (room for four runs), each written as letters: K the fill colour, G light
// grey, A a colour; the rest of the row repeats the last letter.
std::vector<uint32_t> rowsOfLetters(std::initializer_list<std::string_view> rows) {
  std::vector<uint32_t> pixels;
  for (const std::string_view row : rows)
    for (std::size_t x = 0; x < 48; ++x) {
      const char letter = row[std::min(x, row.size() - 1)];
      pixels.push_back(letter == 'K' ? K : letter == 'G' ? G : A);
    }
  return pixels;
}

TEST(keyedRuns, ListsEachRowsStretchesOfPixelsThatAreNoKey) {
  // Runs between keys of both kinds, a row of keys, a row without any, a run to the row's end.
  const auto pixels = rowsOfLetters({"KAAGAKKAAK", "KKGGKGKK", "A", "GGGA"});
  EXPECT_EQ(
      rowsOf(runsOf(pixels, 48, K, G)),
      (std::vector<runsOfRow>{
          {false, {{1, 2}, {4, 1}, {7, 2}}}, {false, {}}, {false, {{0, 48}}}, {false, {{3, 45}}}}));
  // With one key the other colour is drawn like any other.
  EXPECT_EQ(rowsOf(runsOf(pixels, 48, K, K))[1], (runsOfRow{false, {{2, 2}, {5, 1}}}));
}

TEST(keyedRuns, KeepsARowOfMoreThanOneRunForEvery16PixelsAndOneMoreAsMixed) {
  // 32 columns allow three runs; the second row has four.
  std::vector<uint32_t> pixels(64, A);
  for (const std::size_t keyed : {5, 10}) pixels[keyed] = K;
  for (const std::size_t keyed : {32 + 5, 32 + 10, 32 + 20}) pixels[keyed] = K;
  const auto rows = rowsOf(runsOf(pixels, 32, K, K));
  EXPECT_EQ(rows[0], (runsOfRow{false, {{0, 5}, {6, 4}, {11, 21}}}));
  EXPECT_TRUE(rows[1].mixed);
}

// Only rows that are one run from the first column to the last count: a row that starts or
// ends with a key, or is mixed, ends a stretch.
TEST(keyedRuns, FindTheLongestStretchOfRowsWithoutAKeyPixel) {
  const std::string_view mixed = "AKAKAKAKAKAKAKAKA";
  struct {
    const char* name;
    std::initializer_list<std::string_view> rows;
    std::size_t first, count;
  } const cases[] = {
      {"no row without a key", {"KA", "AG", "K"}, 0, 0},
      {"every row", {"A", "A", "A"}, 0, 3},
      {"the later, longer stretch", {"A", "GA", "A", "A", "AAK"}, 2, 2},
      {"the first of two as long", {"K", "A", "A", "AG", "A", "A"}, 1, 2},
      {"one key pixel at each end of a row", {"A", "AAAK", "A", "KA", "A", "A"}, 4, 2},
      {"a mixed row between", {"A", "A", mixed, "A", "A", "A"}, 3, 3},
  };
  for (const auto& [name, rows, first, count] : cases) {
    const keyedRuns found = runsOf(rowsOfLetters(rows), 48, K, G);
    const keyedRuns::rowStretch stretch = found.longestKeylessStretch();
    EXPECT_EQ(stretch.count, count) << name;
    if (count > 0) {
      EXPECT_EQ(stretch.first, first) << name;
    }
  }
  // With one key light grey is a colour like any other.
  EXPECT_EQ(runsOf(rowsOfLetters({"GA", "A", "K"}), 48, K, K).longestKeylessStretch().count, 2u);
}

TEST(keyedRuns, AreKeyedByTheSameTwoKeysInEitherOrder) {
  const std::vector<uint32_t> pixels(16, A);
  const keyedRuns found = runsOf(pixels, 16, K, G);
  EXPECT_TRUE(found.keyedBy(K, G));
  EXPECT_TRUE(found.keyedBy(G, K));
  EXPECT_FALSE(found.keyedBy(K, K));
  EXPECT_FALSE(found.keyedBy(K, kBlack));
}

// A picture finds its runs at its second blit with the same keys, keeps them while it stays the
// same, and forgets them at every change.
TEST(graphicSurfaceRuns, AreFoundAtTheSecondBlitAndForgottenAtEveryChange) {
  graphicImage picture(16, 4);
  picture.fill(A);
  graphicImage screen(16, 4);
  EXPECT_EQ(picture.runsFor(K, G), nullptr);
  EXPECT_NE(picture.runsFor(G, K), nullptr);
  EXPECT_NE(picture.runsFor(K, G), nullptr);
  blit(&screen, 0, 0, picture, K, K);  // drawn on
  EXPECT_EQ(picture.runsFor(K, G), nullptr);
  EXPECT_NE(picture.runsFor(K, G), nullptr);
  picture.pixelRow(1)[3] = K;
  EXPECT_EQ(picture.runsFor(K, G), nullptr);
  EXPECT_NE(picture.runsFor(K, G), nullptr);
  picture.doubleSize();
  EXPECT_EQ(picture.runsFor(K, G), nullptr);
  const keyedRuns* found = picture.runsFor(K, G);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->table().rows.size(), 8u);
}

// Asking for the runs found so far neither finds them nor counts as a blit.
TEST(graphicSurfaceRuns, LookingUpTheRunsFoundSoFarIsNoBlit) {
  graphicImage picture(16, 4);
  picture.fill(A);
  EXPECT_EQ(picture.foundRunsFor(K, G), nullptr);
  EXPECT_EQ(picture.foundRunsFor(K, G), nullptr);
  EXPECT_EQ(picture.runsFor(K, G), nullptr);
  EXPECT_EQ(picture.foundRunsFor(K, G), nullptr);
  const keyedRuns* found = picture.runsFor(G, K);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(picture.foundRunsFor(K, G), found);
  EXPECT_EQ(picture.foundRunsFor(K, K), nullptr);
  picture.pixelRow(0)[0] = G;
  EXPECT_EQ(picture.foundRunsFor(K, G), nullptr);
}

}  // namespace
}  // namespace Sablewind
