// The reel controller's frame step: start-up, the return to idle, the chains
// that the fixed order of tests makes within one frame, the button labels and
// lamps, and the message timers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::kRedDark;
using test::kRedLight;
using test::kUntouched;
using test::TestGame;

std::vector<Button*> HoldButtons(TestGame& t) {
  return {&t.g.layout.Hold1Button, &t.g.layout.Hold2Button, &t.g.layout.Hold3Button};
}

void Paint(std::vector<Button*> buttons, Color c) {
  for (Button* b : buttons) b->image.color = c;
}

TEST(ReelStartUp, LoadsTheRecordsAndClearsTheHighlights) {
  TestGame t({{"HighScore", 321}, {"TotalJackpots", 4}, {"GamesPlayed", 9}});
  EXPECT_EQ(t.g.shared.highScore, 321);
  EXPECT_EQ(t.g.shared.totalJackpots, 4);
  EXPECT_EQ(t.g.shared.gamesPlayed, 0) << "games played are read only at game over";
  for (const Image& h : t.g.layout.ReelHighlight) EXPECT_EQ(h.color, test::kAlphaFull);
}

// --- The return to idle --------------------------------------------------

TEST(GoToIdle, DrawsTheHoldOfferThenLetsStepperAndGameOverOverride) {
  const struct {
    int draw;
    int stepperSteps;
    int plays;
    GameState after;
  } cases[] = {
      {1, 0, 5, GameState::Idle},          {50, 0, 5, GameState::Idle},
      {51, 0, 5, GameState::IdleHold},     {99, 0, 5, GameState::IdleHold},
      {99, 2, 5, GameState::Stepper},      {1, 0, 0, GameState::GoToGameOver},
      {99, 3, 0, GameState::GoToGameOver}, {51, 0, -1, GameState::GoToGameOver},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(GameState::AddingToTrail);
    t.g.shared.plays = c.plays;
    t.g.reel.stepperSteps = c.stepperSteps;
    t.g.reel.hold1 = t.g.reel.hold2 = t.g.reel.hold3 = true;
    t.g.reel.gameOverTimer = 5;
    t.p.audio.feature_music.Play();
    Paint(HoldButtons(t), kUntouched);
    t.p.random.Queue(c.draw);

    t.Press("GoToIdle");

    const std::string where = "draw " + std::to_string(c.draw) + ", stepper " +
                              std::to_string(c.stepperSteps) + ", plays " + std::to_string(c.plays);
    EXPECT_EQ(t.state(), c.after) << where;
    EXPECT_EQ(t.p.random.queued(), 0u) << where << ": the draw is made in every case";
    EXPECT_FALSE(t.g.reel.hold1 || t.g.reel.hold2 || t.g.reel.hold3) << where;
    for (Button* b : HoldButtons(t)) EXPECT_EQ(b->image.color, kRedDark) << where;
    EXPECT_FALSE(t.p.audio.feature_music.IsPlaying()) << where;
    EXPECT_EQ(t.g.reel.gameOverTimer, c.after == GameState::GoToGameOver ? 0.0f : 5.0f) << where;
  }
}

// --- Same-frame chains ---------------------------------------------------------

// A branch early in the frame step sets a state that a later test of the same
// frame acts on.
TEST(ReelFrameStep, ALaterTestActsOnTheStateAnEarlierOneSet) {
  struct Case {
    const char* name;
    void (*setUp)(TestGame&);
    GameState after;
    const char* message;  // nullptr: not checked
  };
  const Case cases[] = {
      {"game over shows its first message", [](TestGame& t) { t.SetState(GameState::GoToGameOver); },
       GameState::GameOver, "GAME OVER"},
      {"the bonus start hands over to the bonus reel",
       [](TestGame& t) {
         t.SetState(GameState::GoToBonus);
         t.g.reel.bonusStartTimer = 0.99f;
         t.g.reel.bonusType = 0;
       },
       GameState::Bonus, "SUPER BOOST"},
      {"the Big Shot counter hands over to Big Shot",
       [](TestGame& t) {
         t.SetState(GameState::GoToBigShot);
         t.g.reel.bigShotStartTimer = 10;
       },
       GameState::BigShot, "BIG SHOT"},
      {"a trail count-up that finds a bonus mark shows BONUS",
       [](TestGame& t) {
         t.SetState(GameState::AddingToTrail);
         t.g.reel.tempReel1Pos = 1;  // reel 1 position 2: the bonus mark
         t.p.random.Queue(1);
       },
       GameState::GoToBonus, "BONUS"},
  };
  for (const Case& c : cases) {
    TestGame t;
    c.setUp(t);
    t.Frame();
    EXPECT_EQ(t.state(), c.after) << c.name;
    if (c.message != nullptr) {
      EXPECT_EQ(t.Message(), c.message) << c.name;
    }
  }
}

// The bank count-up ends at test 3 and the idle lamps at test 38 follow in
// the same frame.
TEST(ReelFrameStep, TheIdleLampsFollowTheEndOfABankCountUp) {
  TestGame t;
  t.SetState(GameState::AddToBank);
  t.g.reel.addToBank = 1;
  t.g.reel.addtoBankStartTimer = 2;
  t.g.reel.addToBankTimer = 0.99f;
  t.p.random.Queue(1);
  Paint({&t.g.layout.HiButton, &t.g.layout.LoButton, &t.g.layout.StepButton, &t.g.layout.CollectButton},
        kUntouched);
  t.Frame();
  ASSERT_EQ(t.state(), GameState::Idle);
  EXPECT_EQ(t.g.layout.HiButton.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.LoButton.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.StepButton.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.CollectButton.image.color, kRedDark);
}

// A nudge that ends with nudges left sets "Nudges" at test 35 to 37 and the
// hold buttons flash at test 40 in that frame.
TEST(ReelFrameStep, TheHoldButtonsFlashAsSoonAsANudgeEndsWithNudgesLeft) {
  TestGame t;
  t.PlaceLine(1, 1, 3);  // Bell, Bell, Melon
  t.SetState(GameState::Nudging3);
  t.g.shared.nudges = 2;
  t.g.reel.currentSpin3 = 2;  // both steps done
  Paint(HoldButtons(t), kUntouched);
  t.Frame();
  ASSERT_EQ(t.state(), GameState::Nudges);
  for (Button* b : HoldButtons(t)) EXPECT_NE(b->image.color, kUntouched);
}

// The spin ends at test 31 and the count-up at test 6 has already run: the
// numbers are counted from the next frame.
TEST(ReelFrameStep, TheCountUpAfterASpinStartsInTheNextFrame) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.SpinTo(4, 1, 7);
  t.g.reel.addingToTrailTimer = 0.99f;
  t.FramesWhile(GameState::Spinning);
  ASSERT_EQ(t.state(), GameState::AddingToTrail);
  EXPECT_EQ(t.g.reel.addToTrail1, 2);
  EXPECT_EQ(t.g.shared.trail1, 0);
  t.Frame();
  EXPECT_EQ(t.g.shared.trail1, 1);
}

// --- Labels ----------------------------------------------------------------

TEST(ButtonLabels, FollowTheStateEveryFrame) {
  const struct {
    GameState state;
    const char* hold;
    const char* collect;
  } cases[] = {
      {GameState::Nudges, "NUDGE", "COLLECT"},   {GameState::Nudging1, "NUDGE", "COLLECT"},
      {GameState::Nudging2, "NUDGE", "COLLECT"}, {GameState::Nudging3, "NUDGE", "COLLECT"},
      {GameState::IdleHold, "HOLD", "CANCEL"},   {GameState::Idle, "HOLD", "COLLECT"},
      {GameState::Trail3, "HOLD", "COLLECT"},    {GameState::SuperHold, "HOLD", "COLLECT"},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(c.state);
    for (Label* l : {&t.g.layout.Hold1ButtonText, &t.g.layout.Hold2ButtonText, &t.g.layout.Hold3ButtonText,
                     &t.g.layout.CollectButtonText}) {
      l->text = "?";
    }
    t.Frame();
    const char* where = StateName(c.state).data();
    EXPECT_EQ(t.g.layout.Hold1ButtonText.text.view(), c.hold) << where;
    EXPECT_EQ(t.g.layout.Hold2ButtonText.text.view(), c.hold) << where;
    EXPECT_EQ(t.g.layout.Hold3ButtonText.text.view(), c.hold) << where;
    EXPECT_EQ(t.g.layout.CollectButtonText.text.view(), c.collect) << where;
  }
}

TEST(ButtonLabels, CancelTurnsBackToCollectWhenTheHoldOfferEnds) {
  TestGame t;
  t.SetState(GameState::IdleHold);
  t.Frame();
  ASSERT_EQ(t.g.layout.CollectButtonText.text.view(), "CANCEL");
  t.Spin(40, 60, 80);
  t.Frame();
  EXPECT_EQ(t.g.layout.CollectButtonText.text.view(), "COLLECT");
}

// --- Lamps -----------------------------------------------------------------

// Frames of no time keep the flash timer where a test puts it, so every lamp
// of the frame, set before or after the timer's own step, reads the same
// half of the cycle: with a flashTimerMax of 1, from 0.5 up the light half.
struct FlashingGame : TestGame {
  explicit FlashingGame(GameState s) {
    SetState(s);
    g.reel.flashTimerMax = 1;
  }
  void LightFrame() { FrameAt(0.5f); }
  void DarkFrame() { FrameAt(0.49f); }
  void FrameAt(float flashTimer) {
    g.reel.flashTimer = flashTimer;
    Frame(0);
  }
};

TEST(Lamps, TheFlashTimerAdvancesFiftyTimesTheFrameAndWrapsAtItsMaximum) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.g.reel.flashTimerMax = 4;
  const float expected[] = {1, 2, 3, 0, 1};
  for (float e : expected) {
    t.Frame(0.02f);
    EXPECT_EQ(t.g.reel.flashTimer, e);
  }
}

TEST(Lamps, FlashInTheirStatesWithTheFlashTimer) {
  const struct {
    GameState state;
    bool start, collect, holds;  // which lamps flash
  } cases[] = {
      {GameState::Idle, true, false, false},
      {GameState::IdleHold, true, true, true},
      {GameState::StartScreen, true, true, false},
      {GameState::GameOver, true, true, false},
      {GameState::Nudges, false, false, true},
      {GameState::HiddenCash, false, false, true},
      {GameState::SkillShotChoose, false, false, true},
  };
  for (const auto& c : cases) {
    for (bool light : {true, false}) {
      FlashingGame t(c.state);
      Paint({&t.g.layout.StartButton, &t.g.layout.CollectButton, &t.g.layout.Hold1Button,
             &t.g.layout.Hold2Button, &t.g.layout.Hold3Button},
            kUntouched);
      light ? t.LightFrame() : t.DarkFrame();
      const Color lamp = light ? kRedLight : kRedDark;
      const std::string where = std::string(StateName(c.state)) + (light ? ", light half" : ", dark half");
      if (c.start) {
        EXPECT_EQ(t.g.layout.StartButton.image.color, lamp) << where;
      }
      if (c.collect) {
        EXPECT_EQ(t.g.layout.CollectButton.image.color, lamp) << where;
      }
      if (c.holds) {
        for (Button* b : HoldButtons(t)) EXPECT_EQ(b->image.color, lamp) << where;
      }
    }
  }
}

TEST(Lamps, IdleTurnsOffCollectHoldsAndTheGambleButtons) {
  FlashingGame t(GameState::Idle);
  Paint({&t.g.layout.CollectButton, &t.g.layout.Hold1Button, &t.g.layout.Hold2Button, &t.g.layout.Hold3Button,
         &t.g.layout.HiButton, &t.g.layout.LoButton, &t.g.layout.StepButton},
        kRedLight);
  t.LightFrame();
  for (Button* b :
       {&t.g.layout.CollectButton, &t.g.layout.Hold1Button, &t.g.layout.Hold2Button, &t.g.layout.Hold3Button,
        &t.g.layout.HiButton, &t.g.layout.LoButton, &t.g.layout.StepButton}) {
    EXPECT_EQ(b->image.color, kRedDark);
  }
}

TEST(Lamps, AHeldReelsButtonStaysLitWhileTheOthersFlash) {
  FlashingGame t(GameState::IdleHold);
  t.g.reel.hold2 = true;
  t.DarkFrame();
  EXPECT_EQ(t.g.layout.Hold1Button.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.Hold2Button.image.color, kRedLight);
  EXPECT_EQ(t.g.layout.Hold3Button.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.CollectButton.image.color, kRedDark);
}

TEST(Lamps, PickATrailLightsOnlyTheTrailsThatCanBePicked) {
  FlashingGame t(GameState::PickATrail);
  t.g.shared.trail1 = 6;
  t.g.shared.trail2 = 3;
  t.g.shared.trail3 = 9;
  t.LightFrame();
  EXPECT_EQ(t.g.layout.Hold1Button.image.color, kRedLight);
  EXPECT_EQ(t.g.layout.Hold2Button.image.color, kRedDark);
  EXPECT_EQ(t.g.layout.Hold3Button.image.color, kRedLight);
  t.DarkFrame();
  for (Button* b : HoldButtons(t)) EXPECT_EQ(b->image.color, kRedDark);
}

// The game step advances the jackpot timer first; from a quarter second on
// the word stands at the left.
TEST(Lamps, TheJackpotWordChangesPlaceEveryQuarterSecond) {
  const struct {
    float timerBefore, dt;
    Color lamps;
    const char* message;
  } cases[] = {
      {0.20f, 0.02f, kRedLight, "               JACKPOT!"},
      {0.00f, 0.25f, kRedDark, "JACKPOT!"},
      {0.45f, 0.02f, kRedDark, "JACKPOT!"},
      {0.49f, 0.02f, kRedLight, "               JACKPOT!"},  // 0.51 exceeds 0.5 and wraps to 0
  };
  for (const auto& c : cases) {
    TestGame t;
    t.SetState(GameState::JackpotAnim);
    t.g.shared.jackpotAnimTimer = c.timerBefore;
    t.Frame(c.dt);
    const float at = c.timerBefore + c.dt;
    EXPECT_EQ(t.Message(), c.message) << at;
    for (Button* b : {&t.g.layout.Hold1Button, &t.g.layout.Hold2Button, &t.g.layout.Hold3Button,
                      &t.g.layout.CollectButton, &t.g.layout.StartButton}) {
      EXPECT_EQ(b->image.color, c.lamps) << at;
    }
  }
}

// --- Messages and the offer timer ------------------------------------------------

TEST(ReelFrameStep, ShowsTheNudgesInHand) {
  for (GameState s : {GameState::Nudges, GameState::Nudging1, GameState::Nudging2, GameState::Nudging3}) {
    TestGame t;
    t.SetState(s);
    t.g.shared.nudges = 14;
    t.Frame();
    EXPECT_EQ(t.Message(), "NUDGES 14") << StateName(s);
  }
}

// 3 x dt is added each frame; the message moves on once the timer exceeds 10,
// and after the fifth comes the first.
TEST(ReelFrameStep, TheOfferMessageTimerMovesOnOnceItExceedsTen) {
  TestGame t;
  t.SetState(GameState::Idle);
  t.g.reel.lcdFlashTimer = 7;
  t.g.reel.featureText = 5;
  t.Frame(1.0f);
  EXPECT_EQ(t.g.reel.lcdFlashTimer, 10.0f);
  EXPECT_EQ(t.g.reel.featureText, 5);
  t.Frame(1.0f);
  EXPECT_EQ(t.g.reel.lcdFlashTimer, 0.0f);
  EXPECT_EQ(t.g.reel.featureText, 1);
  t.g.reel.lcdFlashTimer = 10;
  t.Frame(0.02f);
  EXPECT_EQ(t.g.reel.featureText, 2);
}

}  // namespace
}  // namespace ft
