#pragma once
// The interval estimates the summary states, each with its method named in
// the output: Wilson's score interval for a share of games, the normal
// approximation for a mean, the exact Poisson interval for a count too small
// for the normal one, and nearest-rank percentiles read from an exact
// histogram, with their distribution-free intervals from the order
// statistics.

#include <cstdint>
#include <map>

namespace ft::sim {

// The two-sided 95 % point of the standard normal distribution.
inline constexpr double kZ95 = 1.959963984540054;

struct Interval {
  double lo = 0;
  double hi = 0;
};

// Wilson score interval for successes out of n trials; [0, 1] when n is 0.
Interval WilsonInterval(std::uint64_t successes, std::uint64_t n, double z = kZ95);

struct MeanEstimate {
  double mean = 0;
  double sd = 0;  // the sample standard deviation (n - 1 in the denominator)
  Interval ci;    // mean -/+ z * sd / sqrt(n)
};

// From the count, the sum and the sum of squares of the observations.
MeanEstimate NormalMean(std::uint64_t n, std::int64_t sum, std::int64_t sumOfSquares, double z = kZ95);

// The nearest-rank percentile (1 to 100 per cent) of the observations
// counted by value: the smallest value with at least ceil(percent n / 100)
// of the n observations at or below it. 0 when the histogram is empty.
int Percentile(const std::map<int, std::uint64_t>& histogram, int percent);

// The exact (Garwood) interval for the mean of a Poisson count of which
// `count` were seen: from the chi-square quantiles, [0, 3.689] for none.
Interval PoissonExactInterval(std::uint64_t count, double confidence = 0.95);

// The mean count of an event per game, from its per-game counts: the normal
// interval on those counts (which keeps a game's cluster of events
// together), floored at 0; when fewer than kFewCounts were seen in all, the
// exact Poisson interval on the count divided by the games instead, so that
// an event never seen still has an upper bound.
inline constexpr std::uint64_t kFewCounts = 10;
MeanEstimate CountPerGame(std::uint64_t n, std::int64_t sum, std::int64_t sumOfSquares, double z = kZ95);

// P(X <= k) for X binomial with n trials of chance p.
double BinomialCdf(std::uint64_t k, std::uint64_t n, double p);

// A distribution-free interval for a percentile: the order statistics of
// ranks lo and hi (1-based, among n) that cover it with at least the
// confidence asked, whatever the distribution; ranks are clamped to 1..n.
struct RankInterval {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
  double coverage = 0;  // the exact binomial chance that [x(lo), x(hi)] covers the percentile
};
RankInterval PercentileRanks(std::uint64_t n, int percent, double confidence = 0.95);

// The value of the given rank (1-based) among the observations counted by
// value; 0 when the histogram is empty.
int ValueOfRank(const std::map<int, std::uint64_t>& histogram, std::uint64_t rank);

}  // namespace ft::sim
