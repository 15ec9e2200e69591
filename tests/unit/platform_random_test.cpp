// The game's own random engine and the headless platform services the game
// leans on: the seeded draws, the range reduction, scripted draws and the
// routine waiter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/pcg32.h"

namespace ft {
namespace {

// The published output of PCG32 (XSH RR) for state 42, sequence 54: the
// engine must be the reference generator, or a seed would mean a different
// game on another build.
TEST(Pcg32, MatchesTheReferenceGenerator) {
  Pcg32 rng(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.Next(), e);
}

// The game's default seed and stream, through the range reduction the game
// draws with. A change to the engine, its seeding or the reduction moves
// every game of every seed.
TEST(Pcg32, PinsTheFirstDrawsOfSeedOne) {
  const struct {
    int lo, hi;
    std::vector<int> draws;
  } cases[] = {
      {1, 100, {93, 69, 97, 65, 31, 76, 13, 51}},
      {0, 9, {8, 6, 8, 5, 2, 6, 1, 4}},
      // A span just over 2^31: about half of the raw values are rejected.
      {-1073741824, 1073741825, {1008826721, -419387712, -796397234, 27325593}},
  };
  for (const auto& c : cases) {
    Pcg32 rng(1);
    for (int expected : c.draws) EXPECT_EQ(rng.Range(c.lo, c.hi), expected) << c.lo << ".." << c.hi;
  }
  Pcg32 raw(1);
  EXPECT_EQ(raw.Next(), 0xf063dc4bu);
  EXPECT_EQ(raw.Next(), 0xb1241f91u);
}

TEST(Pcg32, ReseedingStartsTheSameSequenceAgain) {
  Pcg32 rng(7);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(rng.Next());
  rng.Seed(7);
  for (std::uint32_t v : first) EXPECT_EQ(rng.Next(), v);
}

// Pearson's chi-square over the inclusive ranges the game draws from. The
// seed is fixed, so the statistic is a fixed number; the bound (the mean plus
// eight standard deviations of the chi-square distribution) only fails for a
// reduction that is plainly uneven or misses values.
TEST(Pcg32, RangeIsUniformOverTheGamesRanges) {
  const struct { int lo, hiInclusive; } ranges[] = {{1, 99}, {0, 8}, {1, 12}, {40, 49}};
  for (const auto& r : ranges) {
    const int bins = r.hiInclusive - r.lo + 1;
    const int perBin = 2000;
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    Pcg32 rng(20251223);
    for (int i = 0; i < bins * perBin; ++i) {
      int v = rng.Range(r.lo, r.hiInclusive + 1);
      ASSERT_GE(v, r.lo);
      ASSERT_LE(v, r.hiInclusive);
      ++counts[static_cast<std::size_t>(v - r.lo)];
    }
    double chi2 = 0;
    for (int c : counts) chi2 += (c - perBin) * static_cast<double>(c - perBin) / perBin;
    const double dof = bins - 1;
    EXPECT_LT(chi2, dof + 8 * std::sqrt(2 * dof)) << r.lo << ".." << r.hiInclusive;
  }
}

TEST(Pcg32, RangeCoversExtremeBoundsWithoutOverflow) {
  Pcg32 rng(3);
  for (int i = 0; i < 1000; ++i) {
    int v = rng.Range(-5, 5);
    ASSERT_GE(v, -5);
    ASSERT_LT(v, 5);
  }
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 64; ++i) {
    int v = rng.Range(INT32_MIN, INT32_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
    ASSERT_LT(v, INT32_MAX);
  }
  EXPECT_TRUE(sawNegative && sawPositive);
  EXPECT_EQ(rng.Range(4, 4), 4);
  EXPECT_EQ(rng.Range(4, 1), 4);
}

// --- Scripted draws -------------------------------------------------------

TEST(ScriptedRandom, FollowsTheEngineOfItsSeed) {
  ScriptedRandom source(1);
  Pcg32 engine(1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(source.Range(1, 100), engine.Range(1, 100));
  source.Reseed(9);
  engine.Seed(9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(source.Range(0, 9), engine.Range(0, 9));
}

TEST(ScriptedRandom, QueuedValuesComeFirstThenTheEngineGoesOn) {
  ScriptedRandom source(1);
  Pcg32 engine(1);
  source.Queue(99);
  source.Queue(1);
  EXPECT_EQ(source.queued(), 2u);
  EXPECT_EQ(source.Range(1, 100), 99);
  EXPECT_EQ(source.Range(1, 100), 1);
  EXPECT_EQ(source.queued(), 0u);
  // The queue did not use up the engine's draws.
  EXPECT_EQ(source.Range(1, 100), engine.Range(1, 100));
  EXPECT_FALSE(source.has_fault());
}

// The upper bound is excluded: 100 is out of range for a draw from 1 to 99.
TEST(ScriptedRandom, AQueuedValueOutsideTheRangeIsAFaultAndTheEngineDraws) {
  ScriptedRandom source(1);
  Pcg32 engine(1);
  source.Queue(100, 17);
  source.Queue(0, 18);
  EXPECT_EQ(source.Range(1, 100), engine.Range(1, 100));
  EXPECT_EQ(source.Range(1, 100), engine.Range(1, 100));
  ASSERT_TRUE(source.has_fault());
  ScriptedRandom::Fault f = source.TakeFault();
  EXPECT_EQ(f.value, 100);
  EXPECT_EQ(f.lo, 1);
  EXPECT_EQ(f.hi_inclusive, 99);
  EXPECT_EQ(f.tag, 17);  // the first fault is the one kept
  EXPECT_FALSE(source.has_fault());
}

// --- The routine waiter ---------------------------------------------------

struct CountingRoutine final : Routine {
  int resumes = 0;
  int finishAfter = 3;
  float wait = 0.5f;
  float Resume() override { return ++resumes >= finishAfter ? -1.0f : wait; }
};

TEST(FrameWaiter, ResumesARoutineOnceItsWaitHasPassed) {
  FrameWaiter waiter;
  CountingRoutine routine;
  waiter.Start(routine);
  EXPECT_EQ(routine.resumes, 1);  // a routine runs up to its first wait at once
  EXPECT_EQ(waiter.waiting(), 1u);
  waiter.Advance(0.2f);
  waiter.Advance(0.2f);
  EXPECT_EQ(routine.resumes, 1);
  waiter.Advance(0.2f);
  EXPECT_EQ(routine.resumes, 2);
  waiter.Advance(0.25f);
  waiter.Advance(0.25f);
  EXPECT_EQ(routine.resumes, 3);  // finished: it asked for no more waiting
  EXPECT_EQ(waiter.waiting(), 0u);
  waiter.Advance(5);
  EXPECT_EQ(routine.resumes, 3);
}

}  // namespace
}  // namespace ft
