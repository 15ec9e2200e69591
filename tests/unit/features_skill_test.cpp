// Super Hold: the swing of each free reel over the three positions around
// where it rested, wrapping at the strip ends, the holds, and the stop. (Reel
// Skill is played through in features_reel_skill.ft.)

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "reels_fixture.h"

namespace ft {
namespace {

using S = GameState;
using Positions = std::array<float, 3>;

Positions Line(const ReelControllerScript& r) { return {r.reel1Position, r.reel2Position, r.reel3Position}; }

void Rest(ReelControllerScript& r, const Positions& p) {
  r.reel1Position = p[0];
  r.reel2Position = p[1];
  r.reel3Position = p[2];
}

// With frames of 0.25 s the swing clock passes one second in every fifth
// frame, so each call makes exactly one swing step.
void SwingStep(test::TestGame& t) {
  t.Frames(4, 0.25f);
  const Positions before = Line(t.g.reel);
  t.Frame(0.25f);
  ASSERT_NE(Line(t.g.reel), before) << "the fifth frame swings";
}

struct SwingCase {
  const char* name;
  const char* hold;              // the hold pressed at the start, or null
  std::vector<Positions> shown;  // after each of four swing steps
};

// The reels rest at 10, 26 and 1: the middle of a strip and both its ends.
TEST(SuperHold, FreeReelsSwingOverThePositionsAroundWhereTheyRested) {
  const SwingCase cases[] = {
      {"no hold", nullptr, {{11, 1, 2}, {10, 26, 1}, {9, 25, 26}, {10, 26, 1}}},
      {"reel 2 held", "NudgeReel2", {{11, 26, 2}, {10, 26, 1}, {9, 26, 26}, {10, 26, 1}}},
  };
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame t;
    Rest(t.g.reel, {10, 26, 1});
    t.SetState(S::SuperHold);
    if (c.hold != nullptr) t.Press(c.hold);
    std::vector<Positions> shown;
    for (int step = 0; step < 4; ++step) {
      t.Frames(5, 0.25f);
      shown.push_back(Line(t.g.reel));
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(t.state(), S::SuperHold) << "nothing but Start ends Super Hold";
  }
}

TEST(SuperHold, CancelReleasesTheHeldReelsToSwingOnFromTheirPhase) {
  test::TestGame t;
  Rest(t.g.reel, {10, 10, 10});
  t.SetState(S::SuperHold);
  t.Press("NudgeReel2");
  SwingStep(t);
  SwingStep(t);
  SwingStep(t);  // reels 1 and 3 at 9, reel 2 still at 10
  ASSERT_EQ(Line(t.g.reel), (Positions{9, 10, 9}));
  t.Sounds();
  t.Press("CancelHold");
  EXPECT_FALSE(t.g.reel.superHoldHold2);
  EXPECT_EQ(t.Sounds(), std::vector<Clip>{Clip::Cancel});
  SwingStep(t);
  EXPECT_EQ(Line(t.g.reel), (Positions{10, 11, 10}));
}

// Resting at 26, the first swing brings three Bells to the line; reel 1 is
// held there and Start judges the line: the cash trail at step 12.
TEST(SuperHold, StartJudgesTheLineAndResetsTheSwing) {
  test::TestGame t;
  ReelControllerScript& r = t.g.reel;
  Rest(r, {26, 26, 26});
  t.SetState(S::SuperHold);
  SwingStep(t);
  ASSERT_EQ(Line(r), (Positions{1, 1, 1}));
  t.Press("NudgeReel1");
  ASSERT_TRUE(r.superHoldHold1);

  t.Press("SpinReels");
  EXPECT_EQ(t.state(), S::Trail2);
  EXPECT_EQ(t.g.shared.trail2, 12);
  EXPECT_EQ((std::array<int, 3>{r.addToTrail1, r.addToTrail2, r.addToTrail3}), (std::array<int, 3>{}))
      << "the line's numbers are not added";
  EXPECT_EQ((std::array<int, 3>{r.superHoldPos1, r.superHoldPos2, r.superHoldPos3}),
            (std::array<int, 3>{1, 1, 1}));
  EXPECT_TRUE(r.superHoldNugeDown1 && r.superHoldNugeDown2 && r.superHoldNugeDown3);
  EXPECT_FALSE(r.superHoldHold1 || r.superHoldHold2 || r.superHoldHold3);
  EXPECT_EQ(r.superHoldTimer, 0);
}

}  // namespace
}  // namespace ft
