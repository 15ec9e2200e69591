// The bonus reel's seven outcomes, NUMBERS IN VIEW at the strip ends, the Big
// Shot's start, the Stepper on the last play, RESPIN's free spin with held
// reels, and bonus marks on two reels played one after the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "reels_fixture.h"

namespace ft {
namespace {

using S = GameState;

constexpr std::array<std::string_view, 7> kBonusNames = {
    "BOOST", "SUPER BOOST", "NUMBERS IN VIEW", "DOUBLE TRAIL", "BIG SHOT", "RESPIN", "STEPPER"};

// Runs the bonus reel for one frame so that `type` is the name showing, as
// the player sees it before pressing the stop.
void ShowBonus(test::TestGame& t, int type) {
  ASSERT_EQ(t.state(), S::Bonus);
  t.g.reel.bonusType = (type + 6) % 7;
  t.Frame();
  ASSERT_EQ(t.g.reel.bonusType, type);
  ASSERT_EQ(t.Message(), kBonusNames[type]);
}

// Lets the bonus reel run on until `type` shows.
void RunBonusReelTo(test::TestGame& t, int type) {
  for (int i = 0; i < 7 && t.g.reel.bonusType != type; ++i) t.Frame();
  ASSERT_EQ(t.g.reel.bonusType, type);
  ASSERT_EQ(t.Message(), kBonusNames[type]);
}

int Count(const std::vector<Clip>& clips, Clip c) {
  return static_cast<int>(std::count(clips.begin(), clips.end(), c));
}

bool IsIdle(GameState s) { return s == S::Idle || s == S::IdleHold; }

struct OutcomeCase {
  int bonusType;
  int reel;  // the reel whose bonus is played
  std::vector<int> draws;
  GameState after;
  std::array<int, 3> additions;
  std::array<bool, 3> flagsLeft;
  int stepperSteps;
  bool bigShotArmed;
};

// Every reel stands at position 1, whose nine rows in view carry the numbers
// 1 (reel 1), 0 (reel 2) and 5 (reel 3); the trails stand at 4, 2 and 0, and
// one play is left. Reel 3's bonus is pending beside the one played.
TEST(BonusReel, EachOutcomeActsOnTheReelWhoseBonusIsPlayed) {
  const OutcomeCase cases[] = {
      {0, 3, {3}, S::AddingToTrail, {0, 0, 3}, {false, false, false}, 0, false},
      {1, 2, {5}, S::AddingToTrail, {0, 5, 0}, {false, false, true}, 0, false},
      {2, 1, {}, S::AddingToTrail, {1, 0, 5}, {false, false, true}, 0, false},
      {3, 1, {}, S::AddingToTrail, {4, 0, 0}, {false, false, true}, 0, false},
      {4, 2, {}, S::GoToBigShot, {0, 0, 0}, {false, false, true}, 0, true},
      {5, 1, {}, S::Spinning, {0, 0, 0}, {false, false, false}, 0, false},
      {6, 1, {5}, S::Stepper, {0, 0, 0}, {false, false, false}, 5, false},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(kBonusNames[c.bonusType]);
    test::TestGame t;
    ReelControllerScript& r = t.g.reel;
    t.g.shared.plays = 1;
    t.g.shared.trail1 = 4;
    t.g.shared.trail2 = 2;
    t.g.shared.trail3 = 0;
    t.g.board.bigShotCounter = 7;
    r.bigShotStartTimer = 5;
    r.checkedForBonus = true;
    (c.reel == 1 ? r.bonus1 : c.reel == 2 ? r.bonus2 : r.bonus3) = true;
    r.bonus3 = true;
    t.SetState(S::Bonus);
    ShowBonus(t, c.bonusType);
    EXPECT_EQ(t.g.shared.bonusReel, c.reel);

    for (int d : c.draws) t.p.random.Queue(d);
    t.Press("BonusStop");

    EXPECT_EQ(t.state(), c.after);
    EXPECT_EQ((std::array<int, 3>{r.addToTrail1, r.addToTrail2, r.addToTrail3}), c.additions);
    EXPECT_EQ((std::array<bool, 3>{r.bonus1, r.bonus2, r.bonus3}), c.flagsLeft);
    EXPECT_EQ(r.stepperSteps, c.stepperSteps);
    EXPECT_EQ(t.g.board.bigShotCounter, c.bigShotArmed ? 1 : 7);
    EXPECT_EQ(r.bigShotStartTimer, c.bigShotArmed ? 0 : 5);
    EXPECT_EQ(t.g.shared.plays, 1) << "only RESPIN spins, and its spin is free";
    EXPECT_EQ(t.p.random.queued(), 0u) << "a drawn outcome takes its draw";
    EXPECT_FALSE(t.p.random.has_fault()) << "the draw's range holds the highest outcome";
  }
}

TEST(BonusReel, StopDoesNothingOutsideTheBonusReel) {
  for (S state : {S::GoToBonus, S::Idle, S::AddingToTrail, S::BigShot}) {
    test::TestGame t;
    t.SetState(state);
    t.g.reel.bonus2 = true;
    t.g.reel.bonusType = 0;
    t.Press("BonusStop");
    EXPECT_EQ(t.state(), state) << StateName(state);
    EXPECT_TRUE(t.g.reel.bonus2);
    EXPECT_EQ(t.g.reel.addToTrail2, 0);
  }
}

TEST(BonusReel, DoubleTrailTakesTheTrailIntoItsFeatureZone) {
  test::TestGame t;
  t.g.shared.trail1 = 4;
  t.g.reel.bonus1 = true;
  t.g.reel.checkedForBonus = true;
  t.SetState(S::Bonus);
  ShowBonus(t, 3);
  t.Press("BonusStop");
  t.FramesWhile(S::AddingToTrail);
  EXPECT_EQ(t.state(), S::Trail1);
  EXPECT_EQ(t.g.shared.trail1, 8);
}

struct InViewCase {
  std::array<float, 3> positions;
  std::array<std::array<int, 3>, 3> rows;  // per reel: win line, before, after
  std::array<int, 3> additions;
};

// The rows before and after the win line wrap at the strip ends, and a row
// showing the bonus mark adds nothing.
TEST(BonusReel, NumbersInViewReadsTheNineRowsInView) {
  const InViewCase cases[] = {
      {{1, 1, 1}, {{{0, 25, 1}, {0, 25, 1}, {0, 25, 1}}}, {1, 0, 5}},
      {{26, 26, 26}, {{{25, 24, 0}, {25, 24, 0}, {25, 24, 0}}}, {1, 3, 2}},
      // every win line shows the bonus mark, the rows beside it nothing
      {{2, 11, 13}, {{{1, 0, 2}, {10, 9, 11}, {12, 11, 13}}}, {0, 0, 0}},
  };
  for (const InViewCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "reels at " << c.positions[0] << ", " << c.positions[1] << ", " << c.positions[2]);
    test::TestGame t;
    ReelControllerScript& r = t.g.reel;
    r.reel1Position = c.positions[0];
    r.reel2Position = c.positions[1];
    r.reel3Position = c.positions[2];
    r.bonus1 = true;
    t.SetState(S::Bonus);
    ShowBonus(t, 2);
    t.Press("BonusStop");

    const std::array<std::array<int, 3>, 3> rows = {{{r.reel1NIV, r.reel1NIVAbove, r.reel1NIVBelow},
                                                     {r.reel2NIV, r.reel2NIVAbove, r.reel2NIVBelow},
                                                     {r.reel3NIV, r.reel3NIVAbove, r.reel3NIVBelow}}};
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ((std::array<int, 3>{r.addToTrail1, r.addToTrail2, r.addToTrail3}), c.additions);
    EXPECT_EQ(t.state(), S::AddingToTrail);
  }
}

// The counter is armed at the stop, the Big Shot proper begins in the
// eleventh frame, and its stop is refused until then.
TEST(BonusReel, BigShotStartsElevenFramesAfterTheStop) {
  test::TestGame t;
  t.g.reel.bonus2 = true;
  t.SetState(S::Bonus);
  ShowBonus(t, 4);
  t.Press("BonusStop");
  for (int frame = 1; frame <= 10; ++frame) {
    t.Frame();
    ASSERT_EQ(t.state(), S::GoToBigShot) << "frame " << frame;
    EXPECT_EQ(t.Message(), "BIG SHOT");
    t.Press("BigShotStop");
    ASSERT_EQ(t.state(), S::GoToBigShot) << "a stop after frame " << frame << " must do nothing";
  }
  t.Frame();
  ASSERT_EQ(t.state(), S::BigShot);
  EXPECT_EQ(t.g.shared.trail2, t.g.board.bigShotCounter) << "the counter drives the trail of reel 2's bonus";
  EXPECT_LE(t.g.shared.trail2, 2) << "the counter starts from 1";

  t.Press("BigShotStop");
  EXPECT_TRUE(IsIdle(t.state())) << StateName(t.state());
}

// On the last play the first step's count-up ends in game over; the steps
// left are kept.
TEST(BonusReel, StepperOnTheLastPlayEndsTheGameAfterOneStep) {
  test::TestGame t;
  ReelControllerScript& r = t.g.reel;
  t.g.shared.plays = 0;
  r.bonus1 = true;
  r.checkedForBonus = true;
  // Position 8 shows no win, no number and no bonus mark on any reel.
  r.reel1Position = r.reel2Position = r.reel3Position = 7;
  t.SetState(S::Bonus);
  ShowBonus(t, 6);
  t.p.random.Queue(3);
  t.Press("BonusStop");
  ASSERT_EQ(t.state(), S::Stepper);

  std::vector<GameState> seen;
  for (int frame = 0; frame < 500 && t.state() != S::GameOver; ++frame) {
    if (seen.empty() || seen.back() != t.state()) seen.push_back(t.state());
    t.Frame();
  }
  ASSERT_EQ(t.state(), S::GameOver);
  EXPECT_EQ(seen, (std::vector<GameState>{S::Stepper, S::AddingToTrail, S::GoToGameOver}));
  EXPECT_EQ((std::array<float, 3>{r.reel1Position, r.reel2Position, r.reel3Position}),
            (std::array<float, 3>{8, 8, 8}));
  EXPECT_EQ(r.stepperSteps, 2);
}

TEST(BonusReel, RespinIsFreeAndKeepsTheReelsHeldDuringTheBonusReel) {
  test::TestGame t;
  ReelControllerScript& r = t.g.reel;
  t.g.shared.plays = 1;
  r.bonus1 = true;
  r.bonus2 = true;
  t.SetState(S::Bonus);
  t.Sounds();
  t.Press("NudgeReel2");
  EXPECT_TRUE(r.hold2);
  EXPECT_TRUE(t.Sounds().empty()) << "a hold on the bonus reel is silent";

  ShowBonus(t, 5);
  t.Press("BonusStop");
  EXPECT_EQ(t.state(), S::Spinning);
  EXPECT_EQ(t.g.shared.plays, 1);
  EXPECT_FALSE(r.bonus1 || r.bonus2 || r.bonus3);

  t.FramesWhile(S::Spinning);
  EXPECT_EQ(r.reel2Position, 1) << "the held reel stays";
  EXPECT_NE(r.reel1Position, 1);
  EXPECT_NE(r.reel3Position, 1);
}

// Reels 1 and 3 show the bonus mark on a line with nothing else: two bonus
// reels in reel order, the line's marks read once, and the second bonus reel
// going on from where the first stopped.
TEST(BonusReel, TwoMarksPlayTwoBonusReelsInReelOrder) {
  test::TestGame t;
  ReelControllerScript& r = t.g.reel;
  r.reel1Position = 2;
  r.reel2Position = 1;
  r.reel3Position = 13;
  r.currentSpin1 = r.spinLength1;
  r.currentSpin2 = r.spinLength2;
  r.currentSpin3 = r.spinLength3;
  t.g.shared.plays = 5;
  t.SetState(S::Spinning);
  t.Frame();  // the reels stop
  ASSERT_EQ(t.state(), S::AddingToTrail);
  t.Sounds();
  t.Frame();  // nothing to count: the marks are read
  ASSERT_EQ(t.state(), S::GoToBonus);
  EXPECT_EQ((std::array<bool, 3>{r.bonus1, r.bonus2, r.bonus3}), (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(Count(t.Sounds(), Clip::Bonus), 3) << "once per mark, once more for the pending bonus";

  t.FramesWhile(S::GoToBonus, 100);
  ASSERT_EQ(t.state(), S::Bonus);
  EXPECT_EQ(t.g.shared.bonusReel, 1);
  RunBonusReelTo(t, 3);
  t.Press("BonusStop");  // DOUBLE TRAIL on an empty trail: nothing to count
  t.Frame();
  ASSERT_EQ(t.state(), S::GoToBonus) << "the count-up ends in its first frame";
  EXPECT_FALSE(r.bonus1) << "the line's marks are not read a second time";
  EXPECT_TRUE(r.bonus3);

  t.FramesWhile(S::GoToBonus, 100);
  ASSERT_EQ(t.state(), S::Bonus);
  EXPECT_EQ(t.g.shared.bonusReel, 3);
  EXPECT_EQ(t.Message(), "BIG SHOT") << "the second bonus reel goes on after DOUBLE TRAIL";
  RunBonusReelTo(t, 0);
  t.p.random.Queue(1);
  t.Press("BonusStop");
  t.FramesWhile(S::AddingToTrail);
  EXPECT_EQ(t.g.shared.trail1, 0);
  EXPECT_EQ(t.g.shared.trail3, 1);
  EXPECT_TRUE(IsIdle(t.state())) << StateName(t.state());
}

}  // namespace
}  // namespace ft
