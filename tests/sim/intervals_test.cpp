// The interval code on cases worked in the textbooks, and the percentiles on
// the nearest-rank examples.

#include "tools/sim/intervals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ft::sim {
namespace {

struct WilsonCase {
  std::uint64_t successes, n;
  double lo, hi;
};

// Newcombe (1998), "Two-sided confidence intervals for the single
// proportion", table I (Wilson score method without continuity correction),
// and the usual worked cases of 0 and 5 out of 10.
TEST(Intervals, WilsonMatchesPublishedCases) {
  const WilsonCase cases[] = {
      {81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611},  {1, 29, 0.0061, 0.1718},
      {0, 10, 0.0, 0.2775},      {5, 10, 0.2366, 0.7634},   {10, 10, 0.7225, 1.0},
  };
  for (const WilsonCase& c : cases) {
    const Interval i = WilsonInterval(c.successes, c.n);
    EXPECT_NEAR(i.lo, c.lo, 6e-5) << c.successes << "/" << c.n;
    EXPECT_NEAR(i.hi, c.hi, 6e-5) << c.successes << "/" << c.n;
  }
}

TEST(Intervals, WilsonBoundsStayInsideZeroToOne) {
  EXPECT_EQ(WilsonInterval(0, 1'000'000).lo, 0.0);
  EXPECT_EQ(WilsonInterval(1'000'000, 1'000'000).hi, 1.0);
  const Interval none = WilsonInterval(0, 0);
  EXPECT_EQ(none.lo, 0.0);
  EXPECT_EQ(none.hi, 1.0);
}

// 2, 4, 4, 4, 5, 5, 7, 9: mean 5, sample variance 32/7.
TEST(Intervals, NormalMeanOfAWorkedSample) {
  const int xs[] = {2, 4, 4, 4, 5, 5, 7, 9};
  std::int64_t sum = 0, squares = 0;
  for (int x : xs) {
    sum += x;
    squares += x * x;
  }
  const MeanEstimate e = NormalMean(8, sum, squares);
  const double sd = std::sqrt(32.0 / 7.0);
  EXPECT_DOUBLE_EQ(e.mean, 5.0);
  EXPECT_NEAR(e.sd, sd, 1e-12);
  EXPECT_NEAR(e.ci.lo, 5.0 - kZ95 * sd / std::sqrt(8.0), 1e-12);
  EXPECT_NEAR(e.ci.hi, 5.0 + kZ95 * sd / std::sqrt(8.0), 1e-12);
}

TEST(Intervals, NormalMeanOfTooFewOrEqualObservations) {
  EXPECT_EQ(NormalMean(0, 0, 0).mean, 0.0);
  const MeanEstimate one = NormalMean(1, 7, 49);
  EXPECT_EQ(one.mean, 7.0);
  EXPECT_EQ(one.ci.lo, 7.0);
  EXPECT_EQ(one.ci.hi, 7.0);
  // A million games with the same bank: no spread, whatever the rounding.
  const MeanEstimate same = NormalMean(1'000'000, 37'000'000, 1'369'000'000);
  EXPECT_EQ(same.sd, 0.0);
  EXPECT_EQ(same.ci.lo, 37.0);
}

// The nearest-rank examples: 15, 20, 35, 40, 50 and 3, 6, 7, 8, 8, 10, 13,
// 15, 16, 20 (each value counted in the histogram).
TEST(Intervals, NearestRankPercentiles) {
  const std::map<int, std::uint64_t> five = {{15, 1}, {20, 1}, {35, 1}, {40, 1}, {50, 1}};
  EXPECT_EQ(Percentile(five, 5), 15);
  EXPECT_EQ(Percentile(five, 30), 20);
  EXPECT_EQ(Percentile(five, 40), 20);
  EXPECT_EQ(Percentile(five, 50), 35);
  EXPECT_EQ(Percentile(five, 100), 50);
  const std::map<int, std::uint64_t> ten = {{3, 1},  {6, 1},  {7, 1},  {8, 2}, {10, 1},
                                            {13, 1}, {15, 1}, {16, 1}, {20, 1}};
  EXPECT_EQ(Percentile(ten, 25), 7);
  EXPECT_EQ(Percentile(ten, 50), 8);
  EXPECT_EQ(Percentile(ten, 75), 15);
  EXPECT_EQ(Percentile(ten, 100), 20);
  EXPECT_EQ(Percentile({}, 50), 0);
}

// Ranks that fall exactly on a boundary are whole-number arithmetic: the
// 5th percentile of 20 games is the first game's value, not the second's.
TEST(Intervals, PercentileRanksOnBoundariesAreExact) {
  const std::map<int, std::uint64_t> h = {{1, 1}, {2, 19}};
  EXPECT_EQ(Percentile(h, 5), 1);
  EXPECT_EQ(Percentile(h, 6), 2);
}

// The exact Poisson intervals of the standard tables (Garwood 1936; as
// printed by Ulm 1990, 95 %).
TEST(Intervals, PoissonExactMatchesPublishedCases) {
  struct Case {
    std::uint64_t count;
    double lo, hi;
  };
  const Case cases[] = {{0, 0.0, 3.689},     {1, 0.0253, 5.572},   {2, 0.2422, 7.225},
                        {5, 1.6235, 11.668}, {10, 4.7954, 18.390}, {50, 37.111, 65.919}};
  for (const Case& c : cases) {
    const Interval i = PoissonExactInterval(c.count);
    EXPECT_NEAR(i.lo, c.lo, 6e-4 * std::max(1.0, c.lo)) << c.count;
    EXPECT_NEAR(i.hi, c.hi, 6e-4 * c.hi) << c.count;
  }
}

// Per-game counts: never below 0, never a zero-width interval when nothing
// was seen, and the normal interval once the count is large.
TEST(Intervals, CountsPerGameHaveHonestBounds) {
  const MeanEstimate none = CountPerGame(100'000, 0, 0);
  EXPECT_EQ(none.ci.lo, 0.0);
  EXPECT_NEAR(none.ci.hi, 3.689 / 100'000, 1e-8);
  // Three games with one each out of 1,000: the exact interval, not the
  // normal one, whose lower end would fall below 0.
  const MeanEstimate few = CountPerGame(1000, 3, 3);
  EXPECT_GT(few.ci.lo, 0.0);
  EXPECT_NEAR(few.ci.lo, 0.6187 / 1000, 1e-6);
  EXPECT_NEAR(few.ci.hi, 8.767 / 1000, 1e-6);
  // 12 seen, all in one game: the normal interval on the games, floored at 0.
  const MeanEstimate clustered = CountPerGame(1000, 12, 144);
  EXPECT_EQ(clustered.ci.lo, 0.0);
  EXPECT_NEAR(clustered.ci.hi, 0.012 + kZ95 * clustered.sd / std::sqrt(1000.0), 1e-12);
  const MeanEstimate many = CountPerGame(1000, 500, 700);
  EXPECT_EQ(many.ci.lo, NormalMean(1000, 500, 700).ci.lo);
}

// The order-statistic intervals of the textbooks' tables (Conover,
// "Practical Nonparametric Statistics", the median of 10 and of 20), and
// the binomial sums they rest on.
TEST(Intervals, PercentileRanksMatchPublishedCases) {
  EXPECT_NEAR(BinomialCdf(1, 10, 0.5), 11.0 / 1024, 1e-12);
  EXPECT_NEAR(BinomialCdf(8, 10, 0.5), 1013.0 / 1024, 1e-12);
  EXPECT_NEAR(BinomialCdf(3, 20, 0.1), 0.8670, 1e-4);
  struct Case {
    std::uint64_t n;
    int percent;
    std::uint64_t lo, hi;
    double coverage;
  };
  const Case cases[] = {{10, 50, 2, 9, 0.9785}, {20, 50, 6, 15, 0.9586}, {100, 50, 40, 61, 0.9648}};
  for (const Case& c : cases) {
    const RankInterval r = PercentileRanks(c.n, c.percent);
    EXPECT_EQ(r.lo, c.lo) << c.n;
    EXPECT_EQ(r.hi, c.hi) << c.n;
    EXPECT_NEAR(r.coverage, c.coverage, 1e-4) << c.n;
  }
  // A million games: the interval holds the percentile's own rank and is narrow.
  const RankInterval big = PercentileRanks(1'000'000, 95);
  EXPECT_LT(big.lo, 950'000u);
  EXPECT_GT(big.hi, 950'000u);
  EXPECT_LT(big.hi - big.lo, 1000u);
  EXPECT_GE(big.coverage, 0.95);
}

TEST(Intervals, ValueOfRankWalksTheHistogram) {
  const std::map<int, std::uint64_t> h = {{0, 5}, {3, 2}, {10, 1}};
  EXPECT_EQ(ValueOfRank(h, 1), 0);
  EXPECT_EQ(ValueOfRank(h, 5), 0);
  EXPECT_EQ(ValueOfRank(h, 6), 3);
  EXPECT_EQ(ValueOfRank(h, 8), 10);
  EXPECT_EQ(ValueOfRank({}, 1), 0);
}

}  // namespace
}  // namespace ft::sim
