/*
 * Computes confidence intervals and percentiles from totals and histograms, without the single
 * observations. The exact methods rest on two special functions: GammaQuantile inverts the
 * incomplete gamma function for PoissonExactInterval, and BinomialCdf turns the incomplete beta
 * function into the chances that PercentileRanks searches. CountPerGame starts from NormalMean and
 * puts the Poisson interval in its place when few events were seen. Nothing is kept between calls,
 * so they may come in any order.
 */
#include "tools/sim/intervals.h"

#include <algorithm>
#include <cmath>

namespace ft::sim {

namespace {

// The regularised lower incomplete gamma function P(a, x), by its series
// below a + 1 and by its continued fraction (modified Lentz) above.
double RegularisedGammaP(double a, double x) {
  if (x <= 0) return 0;
  // The factor x^a e^-x / Gamma(a) is built from logarithms because Gamma(a) itself overflows a
  // double from about a = 172.
  const double logFront = a * std::log(x) - x - std::lgamma(a);
  if (x < a + 1) {
    // Each term is the one before times x / (a + i). For a = 1, x = 1 the terms 1, 1/2, 1/6, ...
    // add up to e - 1, and times e^-1 that gives P = 0.632.
    double term = 1 / a, sum = term;
    for (int i = 1; i < 100000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++i) {
      term *= x / (a + i);
      sum += term;
    }
    return std::min(1.0, sum * std::exp(logFront));
  }
  // Stands in for a denominator that comes out as zero, so that the next division stays finite.
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 100000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < 1e-16) break;
  }
  // The fraction gives the upper tail, so P is its complement; the floor takes off a rounding
  // error below 0.
  return std::max(0.0, 1 - std::exp(logFront) * h);
}

// The continued fraction of the incomplete beta function (modified Lentz).
double BetaFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m < 100000; ++m) {
    const double m2 = 2.0 * m;
    // Each round applies two coefficients of the fraction, this one and the one with the minus
    // sign below; convergence is tested after the second.
    double an = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
    d = 1 + an * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    an = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
    d = 1 + an * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < 1e-16) break;
  }
  return h;
}

// The regularised incomplete beta function I_x(a, b).
double RegularisedBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double logFront =
      std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
  // The fraction converges quickly only for x below this bound. Above it the symmetry I_x(a, b) =
  // 1 - I_(1-x)(b, a) moves the work to the other side.
  if (x < (a + 1) / (a + b + 2)) return std::exp(logFront) * BetaFraction(a, b, x) / a;
  return 1 - std::exp(logFront) * BetaFraction(b, a, 1 - x) / b;
}

// The x at which P(a, x) reaches the chance asked, by bisection (P rises
// with x).
double GammaQuantile(double chance, double a) {
  // A gamma variable of shape a has mean a and standard deviation sqrt(a), so this first upper end
  // is far out already; the doubling makes sure that the answer lies between lo and hi before the
  // halving starts.
  double lo = 0, hi = a + 20 * std::sqrt(a) + 20;
  while (RegularisedGammaP(a, hi) < chance) hi *= 2;
  for (int i = 0; i < 200 && hi - lo > 1e-12 * std::max(1.0, hi); ++i) {
    const double mid = (lo + hi) / 2;
    (RegularisedGammaP(a, mid) < chance ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

Interval WilsonInterval(std::uint64_t successes, std::uint64_t n, double z) {
  if (n == 0) return {0, 1};
  const double nn = static_cast<double>(n);
  const double p = static_cast<double>(successes) / nn;
  const double z2 = z * z;
  // For 0 successes in 10, centre and half are both 0.139, so the interval runs from 0 to 0.278,
  // where the plain normal one would have no width.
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
  // One observation shows no spread, so its interval is the mean alone and sd stays 0.
  e.ci = {e.mean, e.mean};
  if (n < 2) return e;
  // The sum of squared deviations, found without the observations: 1, 2, 3 give 14 - 2 * 6 = 2,
  // and 2 / (3 - 1) makes sd 1. It is a small difference of large numbers, hence the long double.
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
  // Rounds percent * n / 100 up: the 50th percentile of 7 observations has rank (350 + 99) / 100 =
  // 4.
  const std::uint64_t rank = (p * n + 99) / 100;  // whole numbers: no rounding at the ranks
  std::uint64_t seen = 0;
  for (const auto& [value, count] : histogram) {
    seen += count;
    if (seen >= rank) return value;
  }
  return histogram.rbegin()->first;
}

Interval PoissonExactInterval(std::uint64_t count, double confidence) {
  const double tail = (1 - confidence) / 2;
  const double k = static_cast<double>(count);
  // The lower end uses shape k and the upper one shape k + 1. Shape 0 has no gamma distribution,
  // so a count of 0 takes 0 as its lower end directly.
  return {count == 0 ? 0.0 : GammaQuantile(tail, k), GammaQuantile(1 - tail, k + 1)};
}

MeanEstimate CountPerGame(std::uint64_t n, std::int64_t sum, std::int64_t sumOfSquares, double z) {
  MeanEstimate e = NormalMean(n, sum, sumOfSquares, z);
  if (n == 0) return e;
  // Only the interval is replaced; mean and sd stay as NormalMean gave them. The Poisson interval
  // keeps its default 95 % whatever z is. No event in 1000 games gives 0 to 0.003689 per game.
  if (sum >= 0 && static_cast<std::uint64_t>(sum) < kFewCounts) {
    const Interval exact = PoissonExactInterval(static_cast<std::uint64_t>(sum));
    const double games = static_cast<double>(n);
    e.ci = {exact.lo / games, exact.hi / games};
    return e;
  }
  e.ci.lo = std::max(0.0, e.ci.lo);
  return e;
}

double BinomialCdf(std::uint64_t k, std::uint64_t n, double p) {
  if (k >= n || p <= 0) return 1;
  if (p >= 1) return 0;
  // Uses P(X <= k) = I_(1-p)(n - k, k + 1); for n = 1, k = 0 this is 1 - p. The returns above keep
  // both parameters positive.
  return RegularisedBeta(static_cast<double>(n - k), static_cast<double>(k) + 1, 1 - p);
}

RankInterval PercentileRanks(std::uint64_t n, int percent, double confidence) {
  RankInterval r;
  if (n == 0) return r;
  const double p = std::clamp(percent, 1, 100) / 100.0;
  const double tail = (1 - confidence) / 2;
  // B, the number of observations below the percentile, is binomial(n, p),
  // and [x(lo), x(hi)] covers the percentile when lo <= B < hi.
  const auto cdf = [&](std::int64_t k) {
    return k < 0 ? 0.0 : BinomialCdf(static_cast<std::uint64_t>(k), n, p);
  };
  const auto count = static_cast<std::int64_t>(n);
  // lo: the highest rank with P(B < lo) <= tail (rank 0 always has it).
  std::int64_t yes = 0, no = count + 1;
  // Throughout, yes meets the condition and no does not: rank count + 1 fails because cdf(count)
  // is 1. The search relies on cdf rising with the rank.
  while (no - yes > 1) {
    const std::int64_t mid = yes + (no - yes) / 2;
    (cdf(mid - 1) <= tail ? yes : no) = mid;
  }
  const std::int64_t lo = yes;
  // hi: the lowest rank with P(B >= hi) <= tail, i.e. P(B <= hi - 1) >= 1 - tail.
  std::int64_t fails = 0, holds = count + 1;
  while (holds - fails > 1) {
    const std::int64_t mid = fails + (holds - fails) / 2;
    (cdf(mid - 1) >= 1 - tail ? holds : fails) = mid;
  }
  if (cdf(-1) >= 1 - tail) holds = 0;
  const std::int64_t hi = holds;
  r.lo = static_cast<std::uint64_t>(std::clamp<std::int64_t>(lo, 1, count));
  r.hi = static_cast<std::uint64_t>(std::clamp<std::int64_t>(hi, 1, count));
  // Taken from the clamped ranks, so with few observations it can be below the confidence asked:
  // the median of 5 gets ranks 1 and 5 and a coverage of 0.9375.
  r.coverage = cdf(static_cast<std::int64_t>(r.hi) - 1) - cdf(static_cast<std::int64_t>(r.lo) - 1);
  return r;
}

// Walks the values upwards until the running count reaches the rank. Rank 0 gives the smallest
// value, and a rank beyond the total gives the largest.
int ValueOfRank(const std::map<int, std::uint64_t>& histogram, std::uint64_t rank) {
  std::uint64_t seen = 0;
  for (const auto& [value, count] : histogram) {
    seen += count;
    if (seen >= rank) return value;
  }
  return histogram.empty() ? 0 : histogram.rbegin()->first;
}

}  // namespace ft::sim
