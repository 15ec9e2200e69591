// The hi-lo gamble: the spin and its settling, the step table, and the
// message line's offer cycle on the three trails.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "tests/unit/board_fixture.h"

namespace ft {

static void PrintTo(GameState s, std::ostream* os) { *os << StateName(s); }

namespace {

using test::kOfferState;
constexpr int kSpinLength = 50;

struct Board : test::BoardGame {
  // Calls Hi or Lo on the number shown and runs the spin, whose 50th draw and
  // any redraws of a tie are `last`; returns the frames the spin took.
  int Gamble(bool hi, const std::vector<int>& last) {
    for (int i = 1; i < kSpinLength; ++i) p.random.Queue(i % 12 + 1);
    for (int v : last) p.random.Queue(v);
    hi ? g.board.GambleHi() : g.board.GambleLo();
    int frames = 0;
    while (g.shared.gameState == GameState::HiLoSpinning && frames < 2 * kSpinLength) {
      g.Frame(0.02f);
      ++frames;
    }
    return frames;
  }
};

using Strings = std::vector<std::string>;

// --- Calling and settling ---------------------------------------------------

TEST(BoardGamble, AtTwelveHiAlwaysLosesAndLoAlwaysWinsAndAtOneTheOtherWayRound) {
  const struct {
    int shown;
    bool hi;
    bool wins;
  } cases[] = {{12, true, false}, {12, false, true}, {1, true, true}, {1, false, false}};
  for (const auto& c : cases) {
    for (int final = 1; final <= 12; ++final) {
      if (final == c.shown) continue;
      SCOPED_TRACE(std::string(c.hi ? "Hi" : "Lo") + " on " + std::to_string(c.shown) + ", " +
                   std::to_string(final) + " drawn");
      Board b;
      b.Offer(1, 8);
      b.g.board.hiLoNumber = c.shown;
      b.Gamble(c.hi, {final});
      EXPECT_EQ(b.g.shared.gameState, c.wins ? GameState::Trail1 : GameState::Idle);
      EXPECT_EQ(b.g.shared.trail1, c.wins ? 9 : 0);
      EXPECT_EQ(b.g.board.hiLoNumber, final);
    }
  }
}

// A tie with the number called on is drawn again, in the frame of the 50th
// draw and then once a frame, until the number differs.
TEST(BoardGamble, ATieIsNeverSettled) {
  Board b;
  b.Offer(2, 8);
  b.g.board.hiLoNumber = 7;
  EXPECT_EQ(b.Gamble(true, {7, 7, 7, 9}), kSpinLength + 3);
  EXPECT_EQ(b.g.shared.gameState, GameState::Trail2);
  EXPECT_EQ(b.g.shared.trail2, 9);
  EXPECT_EQ(b.g.board.previousHiLoNumber, 7);
}

TEST(BoardGamble, ANumberThatDiffersOnTheFiftiethDrawSettlesInThatFrame) {
  Board b;
  b.Offer(2, 8);
  b.g.board.hiLoNumber = 7;
  EXPECT_EQ(b.Gamble(false, {3}), kSpinLength);
  EXPECT_EQ(b.g.shared.gameState, GameState::Trail2);
}

// A Lo call gives the same feedback as a Hi call: "LOSE" when lost, and on
// the nudge trail a win opens the messages at the best-win advice again.
TEST(BoardGamble, AWonCallClimbsTheActiveTrailAndALostOneEndsTheOffer) {
  const struct {
    int trail;
    bool hi;
    int shown, final;
    bool wins;
  } cases[] = {
      {1, true, 6, 9, true},  {1, false, 6, 2, true},  {2, true, 6, 7, true},  {2, false, 6, 5, true},
      {3, true, 6, 9, true},  {3, false, 6, 2, true},  {1, true, 6, 5, false}, {1, false, 6, 7, false},
      {2, true, 6, 2, false}, {3, false, 6, 9, false}, {3, true, 6, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("trail " + std::to_string(c.trail) + ", " + (c.hi ? "Hi" : "Lo") + " on " +
                 std::to_string(c.shown) + ", " + std::to_string(c.final) + " drawn");
    Board b;
    b.Offer(c.trail, 8);
    b.g.shared.steps = 2;
    b.g.shared.plays = 5;
    b.p.audio.feature_music.Play();
    b.g.board.hiLoNumber = c.shown;
    b.g.reel.featureText = 2;
    b.g.reel.lcdFlashTimer = 0;
    b.g.reel.lcdText->text = "GAMBLE HI OR LO";
    b.Sounds();
    b.Gamble(c.hi, {c.final});
    if (c.wins) {
      EXPECT_EQ(b.g.shared.gameState, kOfferState[c.trail - 1]);
      EXPECT_EQ(b.Trail(c.trail), 9);
      EXPECT_EQ(b.g.shared.steps, 2);
      EXPECT_EQ(b.Sounds(), Strings{"YesSound"});
      EXPECT_EQ(b.g.reel.featureText, c.trail == 3 ? 3 : 2);
      if (c.trail == 3) {
        EXPECT_FLOAT_EQ(b.g.reel.lcdFlashTimer, 0);
      }
      EXPECT_TRUE(b.p.audio.feature_music.IsPlaying());
    } else {
      EXPECT_EQ(b.g.shared.gameState, GameState::Idle);
      EXPECT_EQ(b.Trail(c.trail), 0);
      EXPECT_EQ(b.Sounds(), Strings{"LoseSound"});
      EXPECT_EQ(b.g.reel.lcdText->text.view(), "LOSE");
      EXPECT_FALSE(b.p.audio.feature_music.IsPlaying());
    }
  }
}

TEST(BoardGamble, ALostCallOnTheLastPlayEndsTheGame) {
  Board b;
  b.Offer(3, 8);
  b.g.shared.plays = 0;
  b.g.board.hiLoNumber = 12;
  b.Gamble(true, {4});
  EXPECT_EQ(b.g.shared.gameState, GameState::GoToGameOver);
}

TEST(BoardGamble, HiLoAndStepAreRefusedOutsideAnOfferAndDuringTheSpin) {
  const GameState states[] = {GameState::HiLoSpinning, GameState::Idle, GameState::PickATrail,
                              GameState::Shockwave, GameState::JackpotAnim};
  for (GameState s : states) {
    SCOPED_TRACE(std::string(StateName(s)));
    Board b;
    b.Offer(2, 8);
    b.g.shared.gameState = s;
    b.g.shared.steps = 2;
    b.g.board.hiLoNumber = 5;
    b.g.board.previousHiLoNumber = 9;
    b.g.board.currentSpin = 20;
    b.g.board.gambleHi = true;
    b.g.board.GambleLo();
    b.g.board.GambleHi();
    b.g.board.StepHiLo();
    EXPECT_EQ(b.g.shared.gameState, s);
    EXPECT_EQ(b.g.shared.steps, 2);
    EXPECT_EQ(b.g.board.hiLoNumber, 5);
    EXPECT_EQ(b.g.board.previousHiLoNumber, 9);
    EXPECT_EQ(b.g.board.currentSpin, 20);
    EXPECT_EQ(b.Sounds(), Strings{});
  }
}

// --- Stepping ------------------------------------------------------------------

TEST(BoardStep, ReplacesTheNumberThroughTheStepTable) {
  const struct {
    int shown, after;
  } table[] = {{1, 6}, {2, 7}, {3, 11}, {4, 10}, {5, 12}, {6, 8}, {7, 9},
               {8, 2}, {9, 5}, {10, 1}, {11, 4}, {12, 3}, {0, 0}, {13, 13}};
  for (const auto& t : table) {
    SCOPED_TRACE("step from " + std::to_string(t.shown));
    Board b;
    b.Offer(2, 8);
    b.g.board.hiLoNumber = t.shown;
    b.Sounds();
    b.g.board.StepHiLo();
    EXPECT_EQ(b.g.board.hiLoNumber, t.after);
    EXPECT_EQ(b.g.shared.steps, 0);
    EXPECT_EQ(b.g.shared.gameState, GameState::Trail2);
    EXPECT_EQ(b.Sounds(), Strings{"StepSound"});
  }
}

TEST(BoardStep, ThreeStepsInHandAllowThreePresses) {
  Board b;
  b.Offer(1, 7);
  b.g.shared.steps = 3;
  ASSERT_EQ(b.g.board.hiLoNumber, 12);  // a fresh run shows 12
  for (int shown : {3, 11, 4, 4}) {
    b.g.board.StepHiLo();
    b.g.Frame(0.02f);
    EXPECT_EQ(b.g.board.hiLoNumber, shown);
    EXPECT_EQ(b.g.board.hiloText->text.view(), std::to_string(shown));
  }
  EXPECT_EQ(b.g.shared.steps, 0);
  EXPECT_EQ(b.Sounds(), (Strings{"StepSound", "StepSound", "StepSound"}));
}

// --- The offer message cycle --------------------------------------------------

// The messages in the order the line shows them, each change once, from the
// start of the cycle until `count` messages have shown.
Strings OfferMessages(Board& b, std::size_t count) {
  Strings shown;
  for (int frame = 0; frame < 5000 && shown.size() < count; ++frame) {
    b.g.Frame(0.02f);
    std::string text(b.g.reel.lcdText->text.view());
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  return shown;
}

TEST(BoardOfferMessages, CycleByTrailStepsAndExchange) {
  const std::string gamble = "GAMBLE HI OR LO", step = "STEP THE NUMBER", exchange = "EXCHANGE TRAIL";
  // Reels at 1, 1, 1 show three Bells: £30 needs no nudge. The first frame of
  // the advice shows the result of the analysis before it, none yet.
  const std::string noWin = "NO WIN AVAILABLE", bestWin = "BEST WIN = £30";
  const struct {
    int trail, steps;
    bool canExchange;
    Strings messages;
  } cases[] = {
      {1, 1, false, {gamble, "TAKE FEATURE", step, gamble, "TAKE FEATURE", step, gamble}},
      {1, 0, false, {gamble, "TAKE FEATURE", gamble, "TAKE FEATURE", gamble}},
      {1, 1, true, {gamble, "TAKE FEATURE", step, exchange, gamble, "TAKE FEATURE", step, exchange, gamble}},
      {2, 1, true, {gamble, "TAKE CASH", step, exchange, gamble, "TAKE CASH", step, exchange, gamble}},
      {2, 0, true, {gamble, "TAKE CASH", exchange, gamble, "TAKE CASH", exchange, gamble}},
      {2, 0, false, {gamble, "TAKE CASH", gamble, "TAKE CASH", gamble}},
      {3,
       1,
       false,
       {gamble, "TAKE NUDGES", noWin, bestWin, step, gamble, "TAKE NUDGES", bestWin, step, gamble}},
      {3,
       0,
       true,
       {gamble, "TAKE NUDGES", noWin, bestWin, exchange, gamble, "TAKE NUDGES", bestWin, exchange, gamble}},
      {3, 0, false, {gamble, "TAKE NUDGES", noWin, bestWin, gamble, "TAKE NUDGES", bestWin, gamble}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("trail " + std::to_string(c.trail) + ", " + std::to_string(c.steps) + " steps" +
                 (c.canExchange ? ", an exchange" : ""));
    Board b;
    b.Offer(c.trail, 8);
    b.g.shared.steps = c.steps;
    if (c.canExchange) (c.trail == 3 ? b.g.board.canExchange2 : b.g.board.canExchange1)[2] = true;
    b.g.reel.featureText = 1;
    b.g.reel.lcdFlashTimer = 0;
    EXPECT_EQ(OfferMessages(b, c.messages.size()), c.messages);
  }
}

// Each message holds the line for a whole period of 10/3 seconds.
TEST(BoardOfferMessages, EachMessageHoldsTheLineForAPeriod) {
  Board b;
  b.Offer(1, 8);
  b.g.reel.featureText = 1;
  b.g.reel.lcdFlashTimer = 0;
  const float dt = 1.0f / 3;  // one second of frame time advances the cycle's clock by 1
  Strings shown;
  for (int frame = 0; frame < 33; ++frame) {
    b.g.Frame(dt);
    shown.emplace_back(b.g.reel.lcdText->text.view());
  }
  // The clock passes 10 at its eleventh frame, which moves the stage on.
  const Strings period1(shown.begin(), shown.begin() + 10);
  const Strings period2(shown.begin() + 10, shown.begin() + 21);
  const Strings period3(shown.begin() + 21, shown.begin() + 32);
  EXPECT_EQ(period1, Strings(10, "GAMBLE HI OR LO"));
  EXPECT_EQ(period2, Strings(11, "TAKE FEATURE"));
  EXPECT_EQ(period3, Strings(11, "STEP THE NUMBER"));
}

}  // namespace
}  // namespace ft
