// Holds and nudges: what the three buttons under the reels do in each state,
// CANCEL, and the nudge itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

const char* const kNudge[4] = {"", "NudgeReel1", "NudgeReel2", "NudgeReel3"};

bool Held(TestGame& t, int reel) {
  return reel == 1 ? t.g.reel.hold1 : reel == 2 ? t.g.reel.hold2 : t.g.reel.hold3;
}

// --- Holds -----------------------------------------------------------------

TEST(NudgeReel, HoldsAReelOnlyWhereHoldsAreTaken) {
  const struct {
    GameState state;
    bool holds;
    std::vector<Clip> sounds;
  } cases[] = {
      {GameState::IdleHold, true, {Clip::Hold}},
      {GameState::Bonus, true, {}},  // kept for a RESPIN, silently
      {GameState::Idle, false, {}},
      {GameState::Spinning, false, {}},
      {GameState::AddingToTrail, false, {}},
      {GameState::Trail2, false, {}},
  };
  for (const auto& c : cases) {
    for (int reel = 1; reel <= 3; ++reel) {
      TestGame t;
      t.SetState(c.state);
      t.Sounds();
      t.Press(kNudge[reel]);
      std::string where = std::string(StateName(c.state)) + ", reel " + std::to_string(reel);
      EXPECT_EQ(Held(t, reel), c.holds) << where;
      for (int other = 1; other <= 3; ++other) {
        if (other != reel) {
          EXPECT_FALSE(Held(t, other)) << where;
        }
      }
      EXPECT_EQ(t.Sounds(), c.sounds) << where;
      EXPECT_EQ(t.state(), c.state) << where;
    }
  }
}

TEST(NudgeReel, ASecondPressOnAHeldReelHoldsAndSoundsAgain) {
  TestGame t;
  t.SetState(GameState::IdleHold);
  t.Press("NudgeReel2");
  t.Press("NudgeReel2");
  EXPECT_TRUE(t.g.reel.hold2);
  EXPECT_EQ(t.Sounds(), (std::vector<Clip>{Clip::Hold, Clip::Hold}));
}

TEST(CancelHold, ReleasesHoldsOnlyWhileHoldsAreOffered) {
  const struct {
    GameState state;
    bool released;
  } cases[] = {{GameState::IdleHold, true},
               {GameState::Idle, false},
               {GameState::Nudges, false},
               {GameState::Spinning, false}};
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(c.state);
    t.g.reel.hold1 = t.g.reel.hold2 = t.g.reel.hold3 = true;
    t.Sounds();
    t.Press("CancelHold");
    const char* where = StateName(c.state).data();
    EXPECT_EQ(t.g.reel.hold1, !c.released) << where;
    EXPECT_EQ(t.g.reel.hold2, !c.released) << where;
    EXPECT_EQ(t.g.reel.hold3, !c.released) << where;
    EXPECT_EQ(t.Sounds(), c.released ? std::vector<Clip>{Clip::Cancel} : std::vector<Clip>{}) << where;
    EXPECT_EQ(t.state(), c.state) << where;
  }
}

// --- Nudges ----------------------------------------------------------------

struct NudgeGame : TestGame {
  explicit NudgeGame(int nudges, int plays = 10) {
    SetState(GameState::Nudges);
    g.shared.nudges = nudges;
    g.shared.plays = plays;
    p.audio.nudge_music.Play();
  }
};

// Two steps, one a frame; the third frame after the press completes the nudge
// with the reel one position on.
TEST(Nudging, MovesTheReelOnePositionInTwoSteps) {
  for (int reel = 1; reel <= 3; ++reel) {
    NudgeGame t(3);
    t.PlaceLine(3, 3, 3);  // Cherry, Cherry, Melon
    t.PlaceReel(reel, 26);
    t.g.reel.currentSpin1 = t.g.reel.currentSpin2 = t.g.reel.currentSpin3 = 98;  // left by the last spin
    t.Press(kNudge[reel]);
    EXPECT_EQ(StateName(t.state()), "Nudging" + std::to_string(reel));
    EXPECT_EQ(t.g.shared.nudges, 2);
    t.Frame();
    t.Frame();
    EXPECT_NE(t.state(), GameState::Nudges) << "reel " << reel << ": still nudging after two steps";
    t.Frame();
    EXPECT_EQ(t.state(), GameState::Nudges) << "reel " << reel;
    EXPECT_EQ(t.Position(reel), 1.0f) << "reel " << reel;
    EXPECT_EQ(t.PictureOnLine(reel), 1) << "reel " << reel;
    for (int other = 1; other <= 3; ++other) {
      if (other != reel) {
        EXPECT_EQ(t.Position(other), 3.0f) << "reel " << reel;
      }
    }
  }
}

TEST(Nudging, PressesDuringANudgeDoNothing) {
  NudgeGame t(3);
  t.Press("NudgeReel1");
  for (const char* op : {"NudgeReel1", "NudgeReel2", "NudgeReel3"}) {
    t.Press(op);
    EXPECT_EQ(t.state(), GameState::Nudging1) << op;
    EXPECT_EQ(t.g.shared.nudges, 2) << op;
  }
  t.Frame();
  t.Press("NudgeReel2");
  EXPECT_EQ(t.state(), GameState::Nudging1);
  EXPECT_EQ(t.g.reel.currentSpin1, 1.0f);
  EXPECT_EQ(t.g.reel.currentSpin2, 0.0f);
}

// Nudges add nothing to the trails, even onto a number.
TEST(Nudging, AddsNoNumbersToTheTrails) {
  NudgeGame t(2);
  t.PlaceLine(3, 1, 1);  // reel 1 goes on to Plum with a 2
  t.Press("NudgeReel1");
  t.Frames(3);
  EXPECT_EQ(t.Position(1), 4.0f);
  EXPECT_EQ(t.g.reel.addToTrail1, 0);
  EXPECT_EQ(t.g.shared.trail1, 0);
  EXPECT_EQ(t.state(), GameState::Nudges);
}

TEST(Nudging, ALineOfThreeStartsTheCashTrailWithNudgesLeft) {
  NudgeGame t(4);
  t.PlaceLine(5, 5, 4);  // Cherry, Cherry, Plum; reel 3 goes on to Cherry
  t.Press("NudgeReel3");
  t.Frames(3);
  EXPECT_EQ(t.state(), GameState::Trail2);
  EXPECT_EQ(t.g.shared.trail2, 6);
  EXPECT_EQ(t.g.shared.nudges, 3);
  EXPECT_FALSE(t.p.audio.nudge_music.IsPlaying());
  EXPECT_TRUE(t.p.audio.feature_music.IsPlaying());
}

// The last nudge sets "Idle" directly: no return to idle, so no hold offer is
// drawn. With no plays left the game ends there and then.
TEST(Nudging, TheLastNudgeEndsTheNudges) {
  const struct {
    int plays;
    GameState after;
  } cases[] = {{5, GameState::Idle}, {0, GameState::GoToGameOver}};
  for (const auto& c : cases) {
    NudgeGame t(1, c.plays);
    t.PlaceLine(1, 1, 3);
    t.g.reel.gameOverTimer = 4;
    t.Press("NudgeReel2");
    EXPECT_EQ(t.g.shared.nudges, 0);
    t.p.random.Queue(99);
    t.Frames(3);
    const char* where = StateName(c.after).data();
    EXPECT_EQ(t.state(), c.after) << where;
    EXPECT_FALSE(t.p.audio.nudge_music.IsPlaying()) << where;
    EXPECT_EQ(t.p.random.queued(), 1u) << where << ": a hold offer was drawn";
    if (c.after == GameState::GoToGameOver) {
      EXPECT_EQ(t.g.reel.gameOverTimer, 0.0f);
    }
  }
}

// Without plays the game is over as soon as the last nudge has moved: the
// next frame stores the records and shows the game-over messages.
TEST(Nudging, TheLastNudgeWithoutPlaysEndsTheGameAtOnce) {
  NudgeGame t(1, 0);
  t.PlaceLine(1, 1, 3);
  t.g.shared.bank = 40;
  t.Press("NudgeReel1");
  t.Frames(4);
  EXPECT_EQ(t.state(), GameState::GameOver);
  EXPECT_EQ(t.Message(), "GAME OVER");
  EXPECT_EQ(t.p.store.GetInt("HighScore"), 40);
  EXPECT_EQ(t.p.store.GetInt("GamesPlayed"), 1);
}

// --- The buttons' other meanings -----------------------------------------------

// Only a trail at step 6 or more can be picked; the pick clears the others.
TEST(NudgeReel, PicksATrailThatStandsAtSixOrMore) {
  const struct {
    int reel;
    GameState after;
  } cases[] = {{1, GameState::PickATrail}, {2, GameState::PickATrail}, {3, GameState::Trail3}};
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(GameState::PickATrail);
    t.g.shared.trail1 = 0;
    t.g.shared.trail2 = 5;
    t.g.shared.trail3 = 8;
    t.g.shared.steps = 0;
    t.g.reel.stepperSteps = 3;
    t.Press(kNudge[c.reel]);
    std::string where = "hold " + std::to_string(c.reel);
    EXPECT_EQ(t.state(), c.after) << where;
    if (c.after != GameState::Trail3) {
      EXPECT_EQ(t.g.shared.trail2, 5) << where;
      EXPECT_FALSE(t.p.audio.feature_music.IsPlaying()) << where;
      continue;
    }
    EXPECT_EQ(t.g.shared.trail1, 0);
    EXPECT_EQ(t.g.shared.trail2, 0);
    EXPECT_EQ(t.g.shared.trail3, 8);
    EXPECT_EQ(t.g.shared.trailPosition, 3);
    EXPECT_EQ(t.g.shared.steps, 1);
    EXPECT_TRUE(t.g.shared.featureTrailStarted);
    EXPECT_EQ(t.g.reel.stepperSteps, 0);
    EXPECT_TRUE(t.p.audio.feature_music.IsPlaying());
  }
}

TEST(NudgeReel, PicksAHiddenCashReel) {
  for (int reel = 1; reel <= 3; ++reel) {
    TestGame t;
    t.SetState(GameState::HiddenCash);
    t.g.shared.hiddenCash1 = 7;
    t.g.shared.hiddenCash2 = 11;
    t.g.shared.hiddenCash3 = 13;
    t.Press(kNudge[reel]);
    const int paid[4] = {0, 7, 11, 13};
    EXPECT_EQ(t.state(), GameState::AddToBank) << "reel " << reel;
    EXPECT_EQ(t.g.reel.addToBank, paid[reel]) << "reel " << reel;
    EXPECT_EQ(t.Sounds(), std::vector<Clip>{Clip::WinCash}) << "reel " << reel;
  }
}

}  // namespace
}  // namespace ft
