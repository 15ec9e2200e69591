#pragma once
// The game's own random engine: PCG32 (XSH RR) with Lemire's unbiased range
// reduction. It is written out here rather than taken from <random> so that a
// seed gives the same game under every standard library, natively and in the
// web build.

#include <cstdint>

#include "platform/platform.h"

namespace ft {

class Pcg32 {
 public:
  static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

  explicit Pcg32(std::uint64_t seed = 1, std::uint64_t stream = kDefaultStream) { Seed(seed, stream); }

  void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // The engine's whole position, so that a saved game draws on from exactly
  // where it stopped.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 1;  // always odd
  };
  State Get() const { return State{state_, inc_}; }
  void Set(const State& s) {
    state_ = s.state;
    inc_ = s.inc | 1u;
  }

  // Uniform in [0, bound). Multiplies into 64 bits and rejects the few low
  // products that would make some results more likely than others.
  std::uint32_t Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      std::uint32_t threshold = (0u - bound) % bound;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32u);
  }

  // Uniform in [lo, hi); lo when the range is empty.
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(static_cast<std::int64_t>(lo) + Below(span));
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

inline RandomPosition PositionOf(const Pcg32& engine) {
  const Pcg32::State s = engine.Get();
  return RandomPosition{s.state, s.inc};
}
inline void SetPositionOf(Pcg32& engine, const RandomPosition& p) {
  engine.Set(Pcg32::State{p.state, p.inc});
}

// The engine as a random source, for whatever draws apart from the game's own
// (a player's choices, say) and must not disturb them.
class Pcg32Random final : public RandomSource {
 public:
  explicit Pcg32Random(std::uint64_t seed = 1, std::uint64_t stream = Pcg32::kDefaultStream)
      : engine_(seed, stream) {}
  int Range(int lo, int hi) override { return engine_.Range(lo, hi); }
  RandomPosition Position() const override { return PositionOf(engine_); }
  void SetPosition(const RandomPosition& p) override { SetPositionOf(engine_, p); }

 private:
  Pcg32 engine_;
};

}  // namespace ft
