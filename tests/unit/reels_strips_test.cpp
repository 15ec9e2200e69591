// The three reel strips: what is on them, and the positions at which all
// three show the same symbol.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "reels/strips.h"

namespace ft {
namespace {

TEST(Strips, EachReelCarriesTheSameSymbolMix) {
  // Cherry, Lemon, Orange, Plum, Straw, Melon, Bell, Bar, Seven, Diamond.
  const std::array<int, 11> expected = {0, 4, 4, 4, 3, 3, 2, 2, 2, 1, 1};
  for (int reel = 1; reel <= 3; ++reel) {
    std::array<int, 11> counts{};
    for (const auto& row : StripOf(reel)) {
      ASSERT_GE(row[kSymbolColumn], 1) << "reel " << reel;
      ASSERT_LE(row[kSymbolColumn], 10) << "reel " << reel;
      ++counts[static_cast<std::size_t>(row[kSymbolColumn])];
    }
    EXPECT_EQ(counts, expected) << "reel " << reel;
  }
}

TEST(Strips, EachReelCarriesSeventeenBlanksSevenNumbersAndTwoBonusMarks) {
  const std::map<int, int> expected = {{0, 17}, {1, 3}, {2, 2}, {3, 2}, {kBonusMark, 2}};
  for (int reel = 1; reel <= 3; ++reel) {
    std::map<int, int> counts;
    for (const auto& row : StripOf(reel)) ++counts[row[kMarkColumn]];
    EXPECT_EQ(counts, expected) << "reel " << reel;
  }
}

TEST(Strips, LineUpPositionsAreExactlyTheNineTheFeaturesAimFor) {
  // Position, symbol: Bell, Lemon, Plum, Cherry, Orange, Bar, Melon, Diamond, Straw.
  const std::map<int, int> expected = {{1, 7}, {2, 2},  {4, 4},   {5, 1}, {6, 3},
                                       {9, 8}, {10, 6}, {15, 10}, {17, 5}};
  std::map<int, int> found;
  for (int row = 0; row < kStripLength; ++row) {
    int s = kReel1Strip[row][kSymbolColumn];
    if (kReel2Strip[row][kSymbolColumn] == s && kReel3Strip[row][kSymbolColumn] == s) found[row + 1] = s;
  }
  EXPECT_EQ(found, expected);
}

// Spot rows across the strips, read as the machine reads them: position p is
// row p - 1.
TEST(Strips, SpotPositionsHoldTheirSymbolAndMark) {
  const struct {
    int reel, position, symbol, mark;
  } cases[] = {
      {1, 1, 7, 0},   {1, 2, 2, 9},  {1, 7, 4, 3},  {1, 15, 10, 9}, {1, 18, 8, 2},
      {1, 26, 9, 1},  {2, 3, 1, 1},  {2, 11, 4, 9}, {2, 19, 7, 9},  {2, 23, 9, 0},
      {2, 25, 6, 3},  {2, 26, 1, 0}, {3, 2, 2, 3},  {3, 3, 6, 0},   {3, 13, 4, 9},
      {3, 15, 10, 2}, {3, 19, 9, 1}, {3, 23, 7, 9}, {3, 26, 1, 2},
  };
  for (const auto& c : cases) {
    const auto& row = StripOf(c.reel)[static_cast<std::size_t>(c.position - 1)];
    EXPECT_EQ(row[kSymbolColumn], c.symbol) << "reel " << c.reel << " position " << c.position;
    EXPECT_EQ(row[kMarkColumn], c.mark) << "reel " << c.reel << " position " << c.position;
  }
}

TEST(Strips, NeighbouringPositionsWrapAtTheStripEnds) {
  EXPECT_EQ(NextPosition(26), 1);
  EXPECT_EQ(NextPosition(1), 2);
  EXPECT_EQ(PreviousPosition(1), 26);
  EXPECT_EQ(PreviousPosition(26), 25);
}

TEST(Strips, SymbolValuesAreThePoundsOfEachCode) {
  const std::array<int, 10> pounds = {1, 2, 5, 10, 15, 20, 30, 50, 75, 100};
  for (int code = 1; code <= 10; ++code) EXPECT_EQ(kSymbolValue[code], pounds[code - 1]) << "code " << code;
}

}  // namespace
}  // namespace ft
