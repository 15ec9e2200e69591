// Start, the spin and the stop: what Start does in each state, the run
// lengths, the stop order and sounds, and held reels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::kRedDark;
using test::kUntouched;
using test::TestGame;

// Between games Start begins a new game and spins at once.
TEST(SpinReels, BetweenGamesStartsANewGameAndTakesItsFirstPlay) {
  for (GameState between : {GameState::StartScreen, GameState::GameOver}) {
    SCOPED_TRACE(std::string(StateName(between)));
    TestGame t;
    t.SetState(between);
    t.g.shared.bank = 57;
    t.g.shared.plays = 0;
    t.g.shared.trail1 = 4;
    t.g.shared.trail2 = 9;
    t.g.shared.trail3 = 15;
    t.g.layout.CreditsCanvas.visible = true;
    t.g.layout.RateMyAppCanvas.visible = true;
    t.p.stats.events.clear();

    t.Spin(41, 62, 83);

    EXPECT_EQ(t.state(), GameState::Spinning);
    EXPECT_EQ(t.g.shared.bank, 0);
    EXPECT_EQ(t.g.shared.plays, 19);
    EXPECT_EQ(t.g.shared.trail1, 0);
    EXPECT_EQ(t.g.shared.trail2, 0);
    EXPECT_EQ(t.g.shared.trail3, 0);
    EXPECT_FALSE(t.g.layout.CreditsCanvas.visible);
    EXPECT_FALSE(t.g.layout.RateMyAppCanvas.visible);
    ASSERT_EQ(t.p.stats.events.size(), 1u);
    EXPECT_EQ(t.p.stats.events[0].label, "Game Started");
    EXPECT_EQ(t.p.stats.events[0].value, 1);
    EXPECT_EQ(t.g.reel.spinLength1, 82.0f);
    EXPECT_EQ(t.g.reel.spinLength2, 124.0f);
    EXPECT_EQ(t.g.reel.spinLength3, 166.0f);
    t.Frame();
    EXPECT_EQ(t.g.layout.PlaysText.text.view(), "PLAYS 19");
    EXPECT_EQ(t.g.layout.BankText.text.view(), "BANK £0");
  }
}

TEST(SpinReels, InIdleSpinsWithinTheGame) {
  for (GameState idle : {GameState::Idle, GameState::IdleHold}) {
    SCOPED_TRACE(std::string(StateName(idle)));
    TestGame t;
    t.SetState(idle);
    t.g.shared.plays = 7;
    t.g.shared.bank = 12;
    t.g.shared.trail1 = 3;
    t.g.reel.checkedForBonus = true;
    t.p.stats.events.clear();
    t.Spin(40, 60, 80);
    EXPECT_EQ(t.state(), GameState::Spinning);
    EXPECT_EQ(t.g.shared.plays, 6);
    EXPECT_EQ(t.g.shared.bank, 12);
    EXPECT_EQ(t.g.shared.trail1, 3);
    EXPECT_FALSE(t.g.reel.checkedForBonus);
    EXPECT_TRUE(t.p.stats.events.empty());
  }
}

TEST(SpinReels, DoesNothingInStatesWithoutAStart) {
  const GameState states[] = {GameState::Spinning,  GameState::AddingToTrail, GameState::AddToBank,
                              GameState::Nudges,    GameState::Nudging2,      GameState::Trail1,
                              GameState::Trail2,    GameState::Trail3,        GameState::PickATrail,
                              GameState::GoToBonus, GameState::Bonus,         GameState::GoToGameOver,
                              GameState::Stepper,   GameState::JackpotAnim,   GameState::HiddenCash};
  for (GameState s : states) {
    TestGame t;
    t.SetState(s);
    t.g.shared.plays = 5;
    t.p.random.Queue(45);
    t.Press("SpinReels");
    EXPECT_EQ(t.state(), s) << StateName(s);
    EXPECT_EQ(t.g.shared.plays, 5) << StateName(s);
    EXPECT_EQ(t.p.random.queued(), 1u) << StateName(s) << ": no run length drawn";
  }
}

// The draws are inclusive ranges: a queued value just outside is refused and
// the refusal names the range the spin asked for.
TEST(SpinReels, DrawsEachRunLengthFromItsOwnRange) {
  const struct {
    int reel;
    int lo, hi;
  } ranges[] = {{1, 40, 49}, {2, 60, 69}, {3, 80, 89}};
  for (const auto& r : ranges) {
    for (int outside : {r.lo - 1, r.hi + 1}) {
      TestGame t;
      t.SetState(GameState::Idle);
      for (int reel = 1; reel <= 3; ++reel) {
        const int inside = ranges[reel - 1].lo;
        t.p.random.Queue(reel == r.reel ? outside : inside);
      }
      t.Press("SpinReels");
      ASSERT_TRUE(t.p.random.has_fault()) << "reel " << r.reel << " took " << outside;
      ScriptedRandom::Fault f = t.p.random.TakeFault();
      EXPECT_EQ(f.lo, r.lo) << "reel " << r.reel;
      EXPECT_EQ(f.hi_inclusive, r.hi) << "reel " << r.reel;
    }
  }
  TestGame t;
  t.SetState(GameState::Idle);
  t.Spin(49, 69, 89);
  EXPECT_FALSE(t.p.random.has_fault());
  EXPECT_EQ(t.g.reel.spinLength1, 98.0f);
  EXPECT_EQ(t.g.reel.spinLength2, 138.0f);
  EXPECT_EQ(t.g.reel.spinLength3, 178.0f);
}

TEST(SpinReels, TurnsOffTheLampsOfUnheldReelsCollectAndStart) {
  TestGame t;
  t.SetState(GameState::IdleHold);
  for (Button* b : {&t.g.layout.Hold1Button, &t.g.layout.Hold2Button, &t.g.layout.Hold3Button,
                    &t.g.layout.CollectButton, &t.g.layout.StartButton}) {
    b->image.color = kUntouched;
  }
  t.g.reel.hold2 = true;
  t.Spin(40, 60, 80);
  EXPECT_EQ(t.g.layout.Hold1Button.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.Hold2Button.image.color, kUntouched);
  EXPECT_EQ(t.g.layout.Hold3Button.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.CollectButton.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.StartButton.image.color, kRedDark);
}

// One step a frame: the reels stop after 2 x draw frames, in the order 1, 2,
// 3, each with its own stop sound, and the spin ends with the third.
TEST(Spinning, ReelsStopInOrderEachWithItsSound) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.g.layout.ReelHighlight[4].color = kUntouched;
  t.Spin(40, 61, 80);
  std::vector<int> stopFrames;
  int endFrame = 0;
  for (int frame = 1; frame <= 200 && endFrame == 0; ++frame) {
    t.Frame();
    for (Clip c : t.Sounds()) {
      if (c == Clip::Reel) stopFrames.push_back(frame);
    }
    if (frame == 1) {
      EXPECT_EQ(t.g.layout.ReelHighlight[4].color, test::kAlphaFull);
    }
    if (t.state() != GameState::Spinning) endFrame = frame;
  }
  EXPECT_EQ(stopFrames, (std::vector<int>{80, 122, 160}));
  EXPECT_EQ(endFrame, 160);
  EXPECT_EQ(t.g.reel.reel1End, 0);
  EXPECT_EQ(t.g.reel.reel2End, 0);
  EXPECT_EQ(t.g.reel.reel3End, 0);
}

// A held reel neither moves nor sounds; all three held end the spin in its
// first frame and judge the unchanged line once more.
TEST(Spinning, HeldReelsStandStillAndStaySilent) {
  const struct {
    bool hold1, hold2, hold3;
    int line[3];
    GameState after;    // the state at the end of the spin
    int framesToEnd;    // frames until the spin ends
    int stopSounds;     // reel-stop sounds heard
    int addToTrail[3];  // numbers pending after the spin
  } cases[] = {
      {true, true, true, {1, 1, 1}, GameState::Trail2, 1, 0, {0, 0, 0}},         // three Bells again
      {true, true, true, {4, 1, 7}, GameState::AddingToTrail, 1, 0, {2, 0, 3}},  // the marks again
      {false, true, false, {4, 1, 7}, GameState::AddingToTrail, 160, 2, {2, 0, 3}},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(GameState::Idle);
    t.PlaceLine(c.line[0], c.line[1], c.line[2]);
    t.g.reel.hold1 = c.hold1;
    t.g.reel.hold2 = c.hold2;
    t.g.reel.hold3 = c.hold3;
    t.SpinTo(c.line[0], c.line[1], c.line[2]);
    t.Sounds();
    const int frames = t.FramesWhile(GameState::Spinning);
    std::vector<Clip> sounds = t.Sounds();
    const auto stops = std::count(sounds.begin(), sounds.end(), Clip::Reel);
    std::string where = std::to_string(c.line[0]) + "," + std::to_string(c.line[1]) + "," +
                        std::to_string(c.line[2]) + (c.hold1 ? " H" : " -") + (c.hold2 ? "H" : "-") +
                        (c.hold3 ? "H" : "-");
    EXPECT_EQ(frames, c.framesToEnd) << where;
    EXPECT_EQ(stops, c.stopSounds) << where;
    EXPECT_EQ(t.state(), c.after) << where;
    EXPECT_EQ(t.Position(1), static_cast<float>(c.line[0])) << where;
    EXPECT_EQ(t.Position(2), static_cast<float>(c.line[1])) << where;
    EXPECT_EQ(t.Position(3), static_cast<float>(c.line[2])) << where;
    EXPECT_EQ(t.PictureOnLine(2), c.line[1]) << where;
    EXPECT_EQ(t.g.reel.addToTrail1, c.addToTrail[0]) << where;
    EXPECT_EQ(t.g.reel.addToTrail2, c.addToTrail[1]) << where;
    EXPECT_EQ(t.g.reel.addToTrail3, c.addToTrail[2]) << where;
    EXPECT_FALSE(t.g.reel.hold1 || t.g.reel.hold2 || t.g.reel.hold3) << where << ": the stop releases holds";
  }
}

// The return to idle at the end of a spin only releases the holds: the line's
// evaluation replaces the state it drew, even the end of the game.
TEST(Spinning, TheEndOfTheLastSpinStillCountsTheLine) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.g.shared.plays = 1;
  t.SpinTo(4, 1, 7);
  EXPECT_EQ(t.g.shared.plays, 0);
  t.FramesWhile(GameState::Spinning);
  EXPECT_EQ(t.state(), GameState::AddingToTrail);
  EXPECT_EQ(t.Message(), "");
}

}  // namespace
}  // namespace ft
