#pragma once
// The interval estimates the summary states, each with its method named in
// the output: Wilson's score interval for a share of games, the normal
// approximation for a mean, and nearest-rank percentiles read from an exact
// histogram.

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

}  // namespace ft::sim
