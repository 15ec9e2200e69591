#pragma once
// Arithmetic on the machine's counters and positions that stops at the ends
// of int instead of overflowing. Play keeps every value far from the ends,
// where these are plain +, -, * and a float's whole part; a value set or
// loaded at an extreme (plays at INT_MIN, a bank at INT_MAX, a reel position
// of 1e30) then plays on with no undefined behaviour.

#include <climits>

namespace ft {

constexpr int ClampToInt(long long value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }
constexpr int SaturatingSub(int a, int b) { return ClampToInt(static_cast<long long>(a) - b); }
constexpr int SaturatingMul(int a, int b) { return ClampToInt(static_cast<long long>(a) * b); }

// The whole part of a float (truncated towards 0, as a cast does), held to
// int's range; NaN counts as 0.
constexpr int SaturatingWholePart(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT_MAX;
  if (value < -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace ft
