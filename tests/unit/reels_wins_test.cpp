// The win line and the two count-ups: a line of three starts the cash trail,
// the numbers on the line climb the trails, and cash is counted into the bank.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

std::string Line(int p1, int p2, int p3) {
  return "line " + std::to_string(p1) + "," + std::to_string(p2) + "," + std::to_string(p3);
}

// --- The line ----------------------------------------------------------------

TEST(CheckWin, ALineOfThreeStartsTheCashTrailAtTheSymbolsStep) {
  const struct {
    int position;
    int step;
  } lines[] = {{5, 6}, {2, 7}, {6, 8}, {4, 9}, {17, 10}, {10, 11}, {1, 12}, {9, 13}, {15, 15}};
  for (const auto& l : lines) {
    TestGame t;
    t.PlaceLine(l.position, l.position, l.position);
    t.SetState(GameState::Idle);
    t.g.shared.trail1 = 4;
    t.g.shared.trail2 = 14;  // replaced, even when it stood higher
    t.g.shared.trail3 = 5;
    t.g.shared.steps = 3;
    t.g.reel.stepperSteps = 2;
    t.g.reel.bonus1 = true;
    t.p.audio.nudge_music.Play();
    t.g.layout.LCDText.text = "NUDGES 3";

    t.Press("CheckWin");

    const std::string where = Line(l.position, l.position, l.position);
    EXPECT_EQ(t.state(), GameState::Trail2) << where;
    EXPECT_EQ(t.g.shared.trail2, l.step) << where;
    EXPECT_EQ(t.g.shared.trail1, 4) << where;
    EXPECT_EQ(t.g.shared.trail3, 5) << where;
    EXPECT_EQ(t.g.shared.trailPosition, 2) << where;
    EXPECT_EQ(t.g.shared.steps, 1) << where;
    EXPECT_TRUE(t.g.shared.featureTrailStarted) << where;
    EXPECT_EQ(t.g.reel.stepperSteps, 0) << where;
    EXPECT_FALSE(t.g.reel.bonus1) << where;
    EXPECT_FALSE(t.p.audio.nudge_music.IsPlaying()) << where;
    EXPECT_TRUE(t.p.audio.feature_music.IsPlaying()) << where;
    EXPECT_EQ(t.Message(), "") << where;
  }
}

TEST(CheckWin, AnyOtherLineClearsTheMessageAndLeavesTheState) {
  const struct { int p1, p2, p3; } lines[] = {{1, 1, 3}, {26, 26, 26}, {3, 3, 3}, {15, 15, 14}};
  for (const auto& l : lines) {
    TestGame t;
    t.PlaceLine(l.p1, l.p2, l.p3);
    t.SetState(GameState::Idle);
    t.g.shared.trail2 = 3;
    t.g.layout.LCDText.text = "NUDGES 3";
    t.Press("CheckWin");
    const std::string where = Line(l.p1, l.p2, l.p3);
    EXPECT_EQ(t.state(), GameState::Idle) << where;
    EXPECT_EQ(t.g.shared.trail2, 3) << where;
    EXPECT_EQ(t.Message(), "") << where;
    EXPECT_EQ(t.g.reel.tempReel1Pos, l.p1 - 1) << where;
    EXPECT_EQ(t.g.reel.tempReel2Pos, l.p2 - 1) << where;
    EXPECT_EQ(t.g.reel.tempReel3Pos, l.p3 - 1) << where;
  }
}

// The numbers on the line join what is pending; the bonus mark never does;
// after a line of three nothing is added.
TEST(CheckTrails, AddsTheNumbersOnTheLine) {
  const struct {
    int p1, p2, p3;
    int added[3];
  } lines[] = {
      {4, 1, 7, {2, 0, 3}},                           // Plum 2, Bell 0, Straw 3
      {26, 5, 26, {1, 2, 2}},                         // the last row of each strip is read
      {2, 11, 13, {0, 0, 0}},                         // three bonus marks
      {15, 19, 23, {0, 0, 0}}, {1, 1, 1, {0, 0, 0}},  // three Bells: the cash trail, no numbers
      {15, 15, 15, {0, 0, 0}},                        // three Diamonds: reel 1's bonus mark is not read
  };
  for (const auto& l : lines) {
    TestGame t;
    t.PlaceLine(l.p1, l.p2, l.p3);
    t.SetState(GameState::Idle);
    t.g.reel.addToTrail1 = 1;
    t.g.reel.addToTrail3 = 2;
    t.Press("CheckWin");
    t.Press("CheckTrails");
    const std::string where = Line(l.p1, l.p2, l.p3);
    EXPECT_EQ(t.state(), GameState::AddingToTrail) << where;
    EXPECT_EQ(t.g.reel.addToTrail1, 1 + l.added[0]) << where;
    EXPECT_EQ(t.g.reel.addToTrail2, l.added[1]) << where;
    EXPECT_EQ(t.g.reel.addToTrail3, 2 + l.added[2]) << where;
  }
}

// --- The trail count-up --------------------------------------------------

// Frames of 0.25 s make one tick each (5 x 0.25 exceeds 1).
TEST(TrailCountUp, AllTrailsClimbTogetherOneStepATick) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.SpinAndStop(4, 1, 7);  // marks 2, 0 and 3
  ASSERT_EQ(t.state(), GameState::AddingToTrail);
  EXPECT_EQ(t.g.shared.trail1, 0) << "counted from the frame after the stop";
  t.Sounds();
  t.p.random.Queue(1);  // the return to idle at the end: no hold offer

  const struct {
    int trail1, trail3;
    bool blip;
  } ticks[] = {{1, 1, true}, {2, 2, true}, {2, 3, true}};
  for (const auto& tick : ticks) {
    ASSERT_EQ(t.state(), GameState::AddingToTrail);
    t.Frame(0.25f);
    std::vector<Clip> sounds = t.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Clip::Blip), tick.blip ? 1 : 0);
    EXPECT_EQ(t.g.shared.trail1, tick.trail1);
    EXPECT_EQ(t.g.shared.trail2, 0);
    EXPECT_EQ(t.g.shared.trail3, tick.trail3);
  }
  // The last tick's frame ends the count-up.
  EXPECT_EQ(t.state(), GameState::Idle);
  EXPECT_EQ(t.p.random.queued(), 0u);
}

// A tick needs the timer to exceed 1: with 0.05 s frames it reaches exactly
// 1 in the fourth frame and ticks in the fifth.
TEST(TrailCountUp, TicksOnlyOnceTheTimerExceedsOne) {
  TestGame t;
  t.SetState(GameState::AddingToTrail);
  t.g.reel.addToTrail2 = 2;
  for (int frame = 1; frame <= 4; ++frame) {
    t.Frame(0.05f);
    EXPECT_EQ(t.g.shared.trail2, 0) << "frame " << frame;
  }
  t.Frame(0.05f);
  EXPECT_EQ(t.g.shared.trail2, 1);
  EXPECT_EQ(t.g.reel.addingToTrailTimer, 0.0f) << "the excess is dropped";
}

// Even when that first frame is long enough for a tick.
TEST(TrailCountUp, ALineWithoutNumbersGoesIdleInTheFirstFrameWithoutABlip) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.SpinAndStop(1, 1, 3);
  ASSERT_EQ(t.state(), GameState::AddingToTrail);
  t.Sounds();
  t.p.random.Queue(99);
  t.Frame(0.25f);
  EXPECT_EQ(t.state(), GameState::IdleHold);
  std::vector<Clip> sounds = t.Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Clip::Blip), 0);
}

// The bonus mark adds nothing, but the end of the count-up finds it; a second
// count-up in the same spin does not look again.
TEST(TrailCountUp, TheBonusIsLookedForOnceASpin) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.SpinAndStop(2, 1, 3);  // reel 1's Lemon with the bonus mark
  ASSERT_EQ(t.state(), GameState::AddingToTrail);
  EXPECT_EQ(t.g.reel.addToTrail1, 0);
  t.Sounds();
  t.Frame();
  EXPECT_EQ(t.state(), GameState::GoToBonus);
  EXPECT_TRUE(t.g.reel.bonus1);
  EXPECT_TRUE(t.g.reel.checkedForBonus);
  std::vector<Clip> sounds = t.Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), Clip::Bonus), sounds.end());

  t.g.reel.bonus1 = false;  // as the bonus outcome leaves it
  t.g.reel.addToTrail3 = 1;
  t.SetState(GameState::AddingToTrail);
  t.Sounds();
  t.FramesWhile(GameState::AddingToTrail, 20);
  EXPECT_TRUE(t.state() == GameState::Idle || t.state() == GameState::IdleHold) << StateName(t.state());
  sounds = t.Sounds();
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), Clip::Bonus), sounds.end());
}

// --- The bank count-up ---------------------------------------------------

// Frames of 0.5 s: four frames of pause (0.5 .. 2.0), then a pound a frame.
TEST(BankCountUp, PausesTwoSecondsThenCountsAPoundATick) {
  TestGame t;
  t.SetState(GameState::AddToBank);
  t.g.shared.bank = 10;
  t.g.shared.plays = 4;
  t.g.reel.addToBank = 3;
  t.g.shared.trail1 = 4;
  t.g.shared.trail3 = 2;
  t.p.random.Queue(1);

  const struct {
    const char* message;
    int bank;
    std::vector<Clip> sounds;
  } frames[] = {
      {"YOU WIN £3", 10, {}},
      {"YOU WIN £3", 10, {}},
      {"YOU WIN £3", 10, {}},
      {"YOU WIN £3", 10, {}},
      {"YOU WIN £2", 11, {Clip::AddToBank}},
      {"YOU WIN £1", 12, {Clip::AddToBank}},
      // The last pound and the win sound play together in one frame.
      {"YOU WIN £0", 13, {Clip::AddToBank, Clip::WinCash}},
  };
  int n = 0;
  for (const auto& f : frames) {
    ++n;
    ASSERT_EQ(t.state(), GameState::AddToBank) << "frame " << n;
    t.Frame(0.5f);
    EXPECT_EQ(t.Message(), f.message) << "frame " << n;
    EXPECT_EQ(t.g.shared.bank, f.bank) << "frame " << n;
    EXPECT_EQ(t.Sounds(), f.sounds) << "frame " << n;
  }
  EXPECT_EQ(t.state(), GameState::Idle);
  EXPECT_EQ(t.g.shared.trail1 + t.g.shared.trail3, 0) << "the board goes back to idle too";
  EXPECT_EQ(t.g.reel.addtoBankStartTimer, 0.0f);
  EXPECT_EQ(t.p.random.queued(), 0u);
}

// 30 x 0.03 s is 0.9 a frame: a tick every second frame, as the excess of
// each tick is dropped.
TEST(BankCountUp, CountsAtMostThirtyPoundsASecond) {
  TestGame t;
  t.SetState(GameState::AddToBank);
  t.g.reel.addToBank = 100;
  t.g.reel.addtoBankStartTimer = 2;
  t.Frames(10, 0.03f);
  EXPECT_EQ(t.g.shared.bank, 5);
  EXPECT_EQ(t.g.reel.addToBank, 95);
}

TEST(BankCountUp, TheEndOffersARepeatWhileAPlayIsLeft) {
  const struct {
    bool jackpot, shockwave, vortane, winSeries;
    int plays;
    int idleDraw;
    GameState after;
    bool flagsLeft;  // the flags are kept for the offer
  } cases[] = {
      {true, false, false, false, 3, 1, GameState::JackpotRepeat, true},
      {false, true, false, false, 3, 1, GameState::ShockwaveRepeat, true},
      {false, false, true, false, 3, 1, GameState::VortaneRepeat, true},
      {false, false, false, true, 1, 1, GameState::WinSeriesRepeat, true},
      {true, false, false, true, 3, 1, GameState::JackpotRepeat, true},
      {false, true, true, false, 3, 1, GameState::ShockwaveRepeat, true},
      {true, true, true, true, 0, 1, GameState::GoToGameOver, false},
      {false, false, false, false, 3, 50, GameState::Idle, false},
      {false, false, false, false, 3, 51, GameState::IdleHold, false},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    TestGame t;
    t.SetState(GameState::AddToBank);
    t.g.shared.plays = c.plays;
    t.g.shared.jackpotRepeat = c.jackpot;
    t.g.shared.shockwaveRepeat = c.shockwave;
    t.g.shared.vortaneRepeat = c.vortane;
    t.g.shared.winSeriesRepeat = c.winSeries;
    t.g.reel.addToBank = 1;
    t.g.reel.addtoBankStartTimer = 2;
    t.g.reel.addToBankTimer = 0.99f;
    t.p.random.Queue(c.idleDraw);
    t.Frame();
    EXPECT_EQ(t.state(), c.after) << "row " << row;
    EXPECT_EQ(t.g.shared.jackpotRepeat, c.flagsLeft && c.jackpot) << "row " << row;
    EXPECT_EQ(t.g.shared.shockwaveRepeat, c.flagsLeft && c.shockwave) << "row " << row;
    EXPECT_EQ(t.g.shared.vortaneRepeat, c.flagsLeft && c.vortane) << "row " << row;
    EXPECT_EQ(t.g.shared.winSeriesRepeat, c.flagsLeft && c.winSeries) << "row " << row;
  }
}

}  // namespace
}  // namespace ft
