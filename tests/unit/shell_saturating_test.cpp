// Counting at the ends of int, and reading any reel counter as a strip
// position: values in play count as plain arithmetic does, values at the
// ends stop there.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "reels/strips.h"
#include "shell/saturating.h"

namespace ft {
namespace {

// Feeds tables of edge values to the saturating helpers and to StripPosition, and compares each
// result with one worked out by hand. The integer cases cover sum, difference and product for the
// same pair, the float cases cover conversion to int, and the last test carries both ideas over to
// reel counters.
TEST(Saturating, SumsAndDifferencesStopAtTheEndsOfInt) {
  struct Case {
    int a, b, sum, difference, product;
  };
  // INT_MIN times -1 is 2^31, one more than int can hold, so it stops at INT_MAX, as does 0 minus
  // INT_MIN.
  const Case cases[] = {
      {20, 1, 21, 19, 20},
      {-3, 5, 2, -8, -15},
      {INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
      {INT_MIN, 1, INT_MIN + 1, INT_MIN, INT_MIN},
      {INT_MAX, INT_MAX, INT_MAX, 0, INT_MAX},
      {INT_MIN, INT_MAX, -1, INT_MIN, INT_MIN},
      {0, INT_MIN, INT_MIN, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

TEST(Saturating, AFloatsWholePartTruncatesAndStopsAtTheEndsOfInt) {
  struct Case {
    float value;
    int whole;
  };
  // Fractions are cut towards zero, so -2.9 gives -2, and NaN, which has no whole part, reads as
  // 0.
  const Case cases[] = {
      {26.0f, 26},
      {2.9f, 2},
      {-2.9f, -2},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, INT_MAX},
      {1e30f, INT_MAX},
      {-2147483648.0f, INT_MIN},
      {-2147483904.0f, INT_MIN},
      {-std::numeric_limits<float>::max(), INT_MIN},
      {std::numeric_limits<float>::infinity(), INT_MAX},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SaturatingWholePart(c.value), c.whole) << c.value;
}

TEST(Saturating, EveryReelCounterReadsAsAPositionOnTheStrip) {
  for (int p = 1; p <= kStripLength; ++p) EXPECT_EQ(StripPosition(static_cast<float>(p)), p);
  struct Case {
    float counter;
    int position;
  };
  // Positions run from 1 to 26 and wrap both ways: 0 is 26, and 53 - 2 * 26 is 1. The 23 for 1e30
  // is what INT_MAX leaves when divided by 26.
  const Case cases[] = {
      {0.0f, 26}, {27.0f, 1}, {-1.0f, 25}, {53.0f, 1}, {1e30f, 23}, {-1e30f, 3}, {2.5f, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(StripPosition(c.counter), c.position) << c.counter;
}

}  // namespace
}  // namespace ft
