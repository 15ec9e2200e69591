#include "tools/sim/intervals.h"

#include <cmath>

namespace ft::sim {

Interval WilsonInterval(std::uint64_t successes, std::uint64_t n, double z) {
  if (n == 0) return {0, 1};
  const double nn = static_cast<double>(n);
  const double p = static_cast<double>(successes) / nn;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = z / (1 + z2 / nn) * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn));
  // At 0 and n the bound is exactly 0 or 1; rounding must not push it past.
  return {successes == 0 ? 0.0 : centre - half, successes == n ? 1.0 : centre + half};
}

MeanEstimate NormalMean(std::uint64_t n, std::int64_t sum, std::int64_t sumOfSquares, double z) {
  MeanEstimate e;
  if (n == 0) return e;
  const long double nn = static_cast<long double>(n);
  const long double mean = static_cast<long double>(sum) / nn;
  e.mean = static_cast<double>(mean);
  e.ci = {e.mean, e.mean};
  if (n < 2) return e;
  long double squares = static_cast<long double>(sumOfSquares) - mean * static_cast<long double>(sum);
  if (squares < 0) squares = 0;  // rounding only: every deviation is 0
  e.sd = static_cast<double>(std::sqrt(squares / (nn - 1)));
  const double half = z * e.sd / std::sqrt(static_cast<double>(n));
  e.ci = {e.mean - half, e.mean + half};
  return e;
}

int Percentile(const std::map<int, std::uint64_t>& histogram, int percent) {
  std::uint64_t n = 0;
  for (const auto& [value, count] : histogram) n += count;
  if (n == 0) return 0;
  const auto p = static_cast<std::uint64_t>(percent < 1 ? 1 : percent > 100 ? 100 : percent);
  const std::uint64_t rank = (p * n + 99) / 100;  // whole numbers: no rounding at the ranks
  std::uint64_t seen = 0;
  for (const auto& [value, count] : histogram) {
    seen += count;
    if (seen >= rank) return value;
  }
  return histogram.rbegin()->first;
}

}  // namespace ft::sim
