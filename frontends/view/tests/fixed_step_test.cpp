/*
 * Checks how many game steps the fixed-step clock grants for given frame times: steady displays,
 * jitter, a long stall, a reset and negative time.
 */
#include "frontends/view/fixed_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace ft::view {
namespace {

struct Pace {
  const char* what;
  double frameSeconds;
  int frames;
  int expectedSteps;  // over all the frames
  // Lets the test library name a failing case by its display rate.
  friend void PrintTo(const Pace& p, std::ostream* os) { *os << p.what; }
};

class FixedStepPace : public ::testing::TestWithParam<Pace> {};

// Whatever the display's rate, the game gets 60 steps for each second.
TEST_P(FixedStepPace, GivesSixtyStepsASecond) {
  FixedStep clock;
  int steps = 0;
  // Only the total is checked, since single frames differ: at 30 Hz they average two steps, at 120
  // Hz half a step.
  for (int i = 0; i < GetParam().frames; ++i) steps += clock.Advance(GetParam().frameSeconds);
  EXPECT_EQ(steps, GetParam().expectedSteps) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Displays, FixedStepPace,
                         ::testing::Values(Pace{"60 Hz", 1.0 / 60, 600, 600},
                                           Pace{"120 Hz", 1.0 / 120, 1200, 600},
                                           Pace{"144 Hz", 1.0 / 144, 1440, 600},
                                           Pace{"30 Hz", 1.0 / 30, 300, 600},
                                           Pace{"75 Hz", 1.0 / 75, 750, 600}));

TEST(FixedStep, ASixtyHertzDisplayThatJittersStillGetsOneStepAFrame) {
  FixedStep clock;
  // Early and late by turns, a sixtieth of a second on average.
  const double jitter[] = {0.0158, 0.0176, 0.0161, 0.0173, 0.0162, 0.0170};
  for (int round = 0; round < 50; ++round) {
    // Plain accumulation would give no step for the first 0.0158 s, which is short of a sixtieth;
    // here every frame must give exactly one.
    for (double t : jitter) EXPECT_EQ(clock.Advance(t), 1) << "frame of " << t << " s";
  }
}

TEST(FixedStep, AStallRunsAFewStepsAndDropsTheRest) {
  FixedStep clock;
  // Two seconds are worth 120 steps; the excess must not leak into the next frame, which gets one.
  EXPECT_EQ(clock.Advance(2.0), FixedStep::kMaxSteps);
  EXPECT_LT(clock.held(), FixedStep::kStep);
  EXPECT_EQ(clock.Advance(1.0 / 60), 1);
}

TEST(FixedStep, ResetForgetsTheTimeGathered) {
  FixedStep clock;
  // Twice 0.012 s is 0.024 s, enough for a step, so the second 0 shows that the reset emptied the
  // clock.
  EXPECT_EQ(clock.Advance(0.012), 0);
  clock.Reset();
  EXPECT_EQ(clock.Advance(0.012), 0);
  EXPECT_EQ(clock.Advance(-5), 0);
}

}  // namespace
}  // namespace ft::view
