// The shared game values: the catalogue of state names, the starting values,
// the PLAYS and BANK labels and the jackpot timers.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

// The names are the machine's own and scripts type them: each prints and
// parses exactly, mixed case and spaces included.
TEST(GameStateNames, EveryNamePrintsAndParsesExactly) {
  // Written out by hand rather than built from StateName, so a renamed, added or dropped state
  // shows up as a difference between the two sets.
  const std::set<std::string> catalogue = {
      "StartScreen",     "GameOver",        "GoToGameOver",  "Idle",          "IdleHold",
      "Spinning",        "AddingToTrail",   "AddToBank",     "Nudges",        "Nudging1",
      "Nudging2",        "Nudging3",        "JackpotAnim",   "JackpotRepeat", "ShockwaveRepeat",
      "VortaneRepeat",   "WinSeriesRepeat", "GoToBonus",     "Bonus",         "Stepper",
      "Go to Big Shot",  "Big Shot",        "Trail1",        "Trail2",        "Trail3",
      "PickATrail",      "HiLoSpinning",    "SpinAWinStart", "SpinAWin",      "PickAWinStart",
      "PickAWin",        "PickAWinChoose",  "HiddenCash",    "CashFlash",     "StoppaFruit",
      "WinSeriesStart",  "WinSeries",       "SuperHold",     "ReelSkill",     "SkillShot",
      "SkillShotChoose", "Shockwave",       "Vortane"};
  // A set drops repeats, so a name typed twice in the list above would give fewer than 43 and stop
  // the test here.
  ASSERT_EQ(catalogue.size(), 43u);
  std::set<std::string> printed;
  for (int i = 0; i < kGameStateCount; ++i) {
    const auto s = static_cast<GameState>(i);
    const std::string name(StateName(s));
    printed.insert(name);
    // Two states printing the same name would fail here, since that name can parse to only one of
    // them.
    EXPECT_EQ(ParseState(name), s) << name;
  }
  EXPECT_EQ(printed, catalogue);
}

// Parsing does not fold case, trim the ends or squeeze a double space into one. Trail4 is one past
// the last numbered trail, and an empty name gives no state rather than a default one.
TEST(GameStateNames, NearMissesAreNotStates) {
  for (const char* name :
       {"GoToBigShot", "BigShot", "idle", "IDLE", "Idle ", " Idle", "Trail4", "", "Go to  Big Shot"}) {
    EXPECT_FALSE(ParseState(name).has_value()) << '"' << name << '"';
  }
}

// The values are read before any frame has run, so they come from setting the game up alone.
TEST(SharedState, StartsAtTheValuesOfANewRun) {
  TestGame t;
  const SharedState& s = t.g.shared;
  EXPECT_EQ(s.gameState, GameState::StartScreen);
  EXPECT_EQ(s.plays, 20);
  EXPECT_EQ(s.bank, 0);
  EXPECT_EQ(s.trail1 + s.trail2 + s.trail3, 0);
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(s.nudges, 0);
  EXPECT_EQ(s.bonusReel, 3);
  EXPECT_EQ(s.pickAWinSpins, 5);
  EXPECT_EQ(s.hiddenCash1, 1);
  EXPECT_EQ(s.hiddenCash2, 2);
  EXPECT_EQ(s.hiddenCash3, 3);
  EXPECT_TRUE(s.reelSkillStarted);
  EXPECT_EQ(t.p.stats.starts, 1) << "the game controller starts the usage statistics";
}

TEST(GameController, TheFirstFrameShowsTwentyPlaysAndAnEmptyBank) {
  TestGame t;
  t.Frame();
  EXPECT_EQ(t.g.layout.PlaysText.text.view(), "PLAYS 20");
  EXPECT_EQ(t.g.layout.BankText.text.view(), "BANK £0");
}

TEST(GameController, WritesThePlaysAndTheBankInEveryStateAndFrame) {
  // The numbers are printed as they stand: negative values keep their sign after the pound sign,
  // and the largest int appears whole with no digit grouping.
  const struct {
    GameState state;
    int plays, bank;
    const char* playsText;
    const char* bankText;
  } cases[] = {
      {GameState::Spinning, 19, 0, "PLAYS 19", "BANK £0"},
      {GameState::AddToBank, 3, 12345, "PLAYS 3", "BANK £12345"},
      {GameState::Idle, -1, 2147483647, "PLAYS -1", "BANK £2147483647"},
      {GameState::GameOver, 0, -5, "PLAYS 0", "BANK £-5"},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(c.state);
    t.g.shared.plays = c.plays;
    t.g.shared.bank = c.bank;
    // The placeholders make sure that a label the step fails to write cannot pass on text left
    // from before.
    t.g.layout.PlaysText.text = "?";
    t.g.layout.BankText.text = "?";
    t.g.game.FrameStep();
    EXPECT_EQ(t.g.layout.PlaysText.text.view(), c.playsText);
    EXPECT_EQ(t.g.layout.BankText.text.view(), c.bankText);
  }
}

// With frames of 0.25 s: 0.25, then 0.5 (not above), then 0.75 wraps to 0.
TEST(GameController, TheJackpotAnimationTimerWrapsAboveHalfASecond) {
  TestGame t;
  t.SetState(GameState::JackpotAnim);
  // The phase starts again from 0 after wrapping, while the total runs on to 1.0. Multiples of
  // 0.25 are exact in binary, so the floats can be compared for equality.
  const float anim[] = {0.25f, 0.5f, 0, 0.25f};
  const float total[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    t.g.time.seconds = 0.25f;
    t.g.game.FrameStep();
    EXPECT_EQ(t.g.shared.jackpotAnimTimer, anim[i]) << "frame " << i + 1;
    EXPECT_EQ(t.g.shared.jackpotTimer, total[i]) << "frame " << i + 1;
  }
}

// Outside the animation the total reads 0 every frame; the phase is kept.
TEST(GameController, TheJackpotTimerRestartsOutsideTheAnimation) {
  TestGame t;
  t.SetState(GameState::JackpotAnim);
  // Two frames of 0.2 s bring the phase to 0.4, still under the half second at which it would
  // wrap, so the value kept through AddToBank is not 0 by chance.
  t.g.time.seconds = 0.2f;
  t.g.game.FrameStep();
  t.g.game.FrameStep();
  t.SetState(GameState::AddToBank);
  t.g.game.FrameStep();
  EXPECT_EQ(t.g.shared.jackpotTimer, 0.0f);
  EXPECT_EQ(t.g.shared.jackpotAnimTimer, 0.4f);
  t.SetState(GameState::JackpotAnim);
  t.g.game.FrameStep();
  // One frame back in the animation gives 0.2, not 0.6: the total counts from 0 again instead of
  // picking up the earlier 0.4.
  EXPECT_EQ(t.g.shared.jackpotTimer, 0.2f);
}

}  // namespace
}  // namespace ft
