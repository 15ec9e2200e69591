// The board's offer: the exchange buttons an offer opens with, collecting
// every trail at every step, the running feature's flashing name, and the
// exchange between neighbouring trails.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "tests/unit/board_fixture.h"

namespace ft {

// Drives the board of a freshly started headless game by direct calls, then reads back the game
// state, trail values, button flags, lamp colours and logged sounds. A case first places the game
// on a trail and step with Offer() or by setting the state, then queues the random draws the
// action will take, and last calls the board method under test. Cases in a table get their own
// Board, so nothing carries over between them. Starting values are often chosen to differ from the
// expected ones, so that a method that does nothing fails the check.
static void PrintTo(const Color& c, std::ostream* os) {
  *os << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
}
// Googletest finds a PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// its argument's type. Moved into the unnamed namespace below, it would no longer be found that
// way and a failure would not show the state's name.
static void PrintTo(GameState s, std::ostream* os) { *os << StateName(s); }

namespace {

using test::kOfferState;

// One started game whose board is driven directly.
struct Board : test::BoardGame {
  // Deals the offer's exchange buttons with numberOfExchanges drawn as n.
  void Deal(int n) {
    // The draw is taken inside StartFeatureTrail, so the number has to be queued before the call.
    p.random.Queue(n);
    g.board.StartFeatureTrail();
  }

  // The indices of a row that are on offer; each must be shown exactly when on offer.
  std::vector<int> Offered(int row) {
    // Any row other than 1 is read as row 2. The references avoid copying and show the board as it
    // is at the moment of the call.
    const auto& flags = row == 1 ? g.board.canExchange1 : g.board.canExchange2;
    const auto& buttons = row == 1 ? g.board.exchange1 : g.board.exchange2;
    std::vector<int> on;
    for (int i = 0; i < 10; ++i) {
      // A mismatch is recorded without ending the loop, so one run reports all the wrong buttons
      // of a row. The returned list follows the flags, not the visibility.
      EXPECT_EQ(buttons[i]->image.visible, flags[i]) << "row " << row << " button " << i;
      if (flags[i]) on.push_back(i);
    }
    return on;
  }
};

using Strings = std::vector<std::string>;
using Indices = std::vector<int>;

// --- Dealing the exchange buttons -------------------------------------------

TEST(BoardDeal, OffersTheTableOfTheTrailAndTheDrawnCount) {
  // Trail 1 gets the two rows one way round and trails 2 and 3 get them swapped. With 5 drawn,
  // trail 1 has 2, 6, 8 in row 1 and 3, 5 in row 2, while the others have 3, 5 in row 1 and 2, 6,
  // 8 in row 2. The two rows of a deal never share an index.
  const struct {
    int drawn;
    Indices featuresRow1, featuresRow2, otherRow1, otherRow2;
  } deals[] = {
      {4, {2, 8}, {3, 5}, {3, 5}, {2, 8}},
      {5, {2, 6, 8}, {3, 5}, {3, 5}, {2, 6, 8}},
      {6, {2, 6, 8}, {3, 5, 7}, {3, 5, 7}, {2, 6, 8}},
      {7, {2, 4, 6, 8}, {3, 5, 7}, {3, 5, 7}, {2, 4, 6, 8}},
      {8, {2, 4, 6, 8}, {3, 5, 7, 9}, {3, 5, 7, 9}, {2, 4, 6, 8}},
  };
  for (const auto& d : deals) {
    for (int t = 1; t <= 3; ++t) {
      SCOPED_TRACE("trail " + std::to_string(t) + ", " + std::to_string(d.drawn) + " drawn");
      Board b;
      b.Offer(t, 6);
      // Any value but 12 would do here; it makes the check for 12 below prove that the deal sets
      // the amount.
      b.g.board.featurePickerAmount = 3;
      b.Deal(d.drawn);
      const Indices row1 = b.Offered(1);
      const Indices row2 = b.Offered(2);
      EXPECT_EQ(row1, t == 1 ? d.featuresRow1 : d.otherRow1);
      EXPECT_EQ(row2, t == 1 ? d.featuresRow2 : d.otherRow2);
      EXPECT_EQ(static_cast<int>(row1.size() + row2.size()), d.drawn);
      EXPECT_EQ(b.g.board.numberOfExchanges, d.drawn);
      EXPECT_EQ(b.g.board.featurePickerAmount, 12);
    }
  }
}

TEST(BoardDeal, DrawsFromFourToEightAndOffersNothingOutsideAnOffer) {
  Board b;
  b.g.shared.gameState = GameState::Idle;
  // 9 lies just above the accepted range, so the scripted random source records a fault holding
  // the bounds it was asked for. That is how the test learns the range of a draw made inside the
  // board.
  b.p.random.Queue(9);
  b.g.board.StartFeatureTrail();
  ASSERT_TRUE(b.p.random.has_fault());
  const ScriptedRandom::Fault fault = b.p.random.TakeFault();
  EXPECT_EQ(fault.lo, 4);
  EXPECT_EQ(fault.hi_inclusive, 8);

  // The game is still in Idle, so the count of 8 is drawn and stored, yet no button is lit or
  // shown.
  b.Deal(8);
  EXPECT_EQ(b.g.board.numberOfExchanges, 8);
  EXPECT_TRUE(b.Offered(1).empty());
  EXPECT_TRUE(b.Offered(2).empty());
}

TEST(BoardDeal, OnlyTheNudgeTrailOpensWithTheBestWinAdvice) {
  for (int t = 1; t <= 3; ++t) {
    SCOPED_TRACE("trail " + std::to_string(t));
    Board b;
    b.Offer(t, 7);
    // Text 2 and timer 4 are marker values: trails 1 and 2 must leave both alone, while trail 3
    // must change the text to 3 and restart the timer at 0.
    b.g.reel.featureText = 2;
    b.g.reel.lcdFlashTimer = 4;
    b.Deal(4);
    EXPECT_EQ(b.g.reel.featureText, t == 3 ? 3 : 2);
    EXPECT_FLOAT_EQ(b.g.reel.lcdFlashTimer, t == 3 ? 0.0f : 4.0f);
  }
}

// --- Collecting ------------------------------------------------------------

TEST(BoardCollect, FeaturesTrailStartsTheFeatureOfItsStep) {
  // Steps 6 to 16 each lead to one state. Steps 6, 11 and 14 enter a separate start state instead
  // of the running feature.
  const struct {
    int step;
    GameState feature;
  } starts[] = {
      {6, GameState::SpinAWinStart}, {7, GameState::HiddenCash}, {8, GameState::CashFlash},
      {9, GameState::StoppaFruit},   {10, GameState::SuperHold}, {11, GameState::PickAWinStart},
      {12, GameState::ReelSkill},    {13, GameState::SkillShot}, {14, GameState::WinSeriesStart},
      {15, GameState::Shockwave},    {16, GameState::Vortane},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    Board b;
    b.Offer(1, s.step);
    // Trails 2 and 3 are given steps of their own so that the checks below can tell whether
    // collecting trail 1 clears them too.
    b.g.shared.trail2 = 4;
    b.g.shared.trail3 = 5;
    // Lights the lamps from the trail values just set. Without it lamp 6 would not be known to be
    // lit, and finding it dark after the collect would prove nothing.
    b.g.board.CheckTrailLights();
    // A draw of 8 lights four buttons in each row, so the empty rows expected afterwards must come
    // from the collect.
    b.Deal(8);
    b.g.board.step1Text->color = b.g.board.greenLight;
    b.g.board.CollectTrail();

    EXPECT_EQ(b.g.shared.gameState, s.feature);
    EXPECT_TRUE(b.Offered(1).empty());
    EXPECT_TRUE(b.Offered(2).empty());
    if (s.step == 6) {
      // Spin A Win plays with the board still lit.
      EXPECT_EQ(b.g.shared.trail1, 6);
      EXPECT_EQ(b.g.shared.trail2, 4);
      EXPECT_EQ(b.g.shared.trail3, 5);
      EXPECT_EQ(b.g.board.LampColor(1, 6), b.g.board.blueLight);
      EXPECT_EQ(b.g.board.step1Text->color, b.g.board.greenLight);
    } else {
      EXPECT_EQ(b.g.shared.trail1, 0);
      EXPECT_EQ(b.g.shared.trail2, 0);
      EXPECT_EQ(b.g.shared.trail3, 0);
      EXPECT_EQ(b.g.board.LampColor(1, 6), b.g.board.blueDark);
      EXPECT_EQ(b.g.board.step1Text->color, b.g.board.greenDark);
    }
  }
}

// Each prime function sets up what the collect will need or overwrite, and prepared then looks for
// the result. They are plain function pointers, so the lambdas must not capture anything and get
// the board as an argument.
TEST(BoardCollect, FeaturesTrailPreparesTheFeatureItStarts) {
  const struct {
    int step;
    void (*prime)(Board&);
    bool (*prepared)(Board&);
  } starts[] = {
      {7,
       [](Board& b) {
         // The three draws are taken in this order: 2 goes to hiddenCash1, 4 to hiddenCash2 and 3
         // to hiddenCash3.
         for (int cash : {2, 4, 3}) b.p.random.Queue(cash);
       },
       [](Board& b) {
         return b.g.shared.hiddenCash1 == 2 && b.g.shared.hiddenCash2 == 4 && b.g.shared.hiddenCash3 == 3;
       }},
      {8, [](Board& b) { b.g.board.featurePickerAmount = 3; },
       [](Board& b) { return b.g.board.featurePickerAmount == 12; }},
      {11, [](Board& b) { b.g.shared.pickAWinSpins = 0; },
       [](Board& b) { return b.g.shared.pickAWinSpins == 5; }},
      {12, [](Board& b) { b.g.shared.reelSkillStarted = false; },
       [](Board& b) { return b.g.shared.reelSkillStarted; }},
      {14, [](Board& b) { b.g.shared.winSeriesRepeat = false; },
       [](Board& b) { return b.g.shared.winSeriesRepeat; }},
      {15,
       [](Board& b) {
         b.g.board.featurePickerAmount = 3;
         b.g.board.shockwaveStartTimer = 7;
       },
       [](Board& b) {
         // Besides refilling the picker from 3 to 12 and clearing the timer from 7, starting
         // Shockwave moves trailPosition from trail 1, where the offer stood, to 2.
         return b.g.board.featurePickerAmount == 12 && b.g.board.shockwaveStartTimer == 0 &&
                b.g.shared.shockwaveRepeat && b.g.shared.trailPosition == 2;
       }},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    Board b;
    b.Offer(1, s.step);
    s.prime(b);
    b.g.board.CollectTrail();
    EXPECT_TRUE(s.prepared(b));
  }
}

// A Vortane started by collecting gets its twelve draws but, unlike one
// started by the trail reaching 16, neither the repeat, the clip nor the event.
TEST(BoardCollect, FeaturesTrailAtSixteenStartsAQuietVortaneThatPaysNothingYet) {
  Board b;
  b.Offer(1, 16);
  b.g.board.featurePickerAmount = 3;
  b.Sounds();
  b.g.board.CollectTrail();
  EXPECT_EQ(b.g.shared.gameState, GameState::Vortane);
  EXPECT_EQ(b.g.board.featurePickerAmount, 12);
  // Nothing is owed yet, because the money comes with a second collect once the game is in
  // Vortane.
  EXPECT_EQ(b.g.reel.addToBank, 0);
  EXPECT_FALSE(b.g.shared.vortaneRepeat);
  EXPECT_EQ(b.Sounds(), Strings{});
  EXPECT_EQ(b.Events(), Strings{});
}

// Below step 6 there is no feature to start, so the plays left decide: step 5 with 1 play returns
// to Idle, and the same step with 0 plays goes to GoToGameOver. A held reel is released in both
// cases.
TEST(BoardCollect, FeaturesTrailBelowSixGoesBackToIdleOrEndsTheGame) {
  const struct {
    int step, plays;
    GameState next;
  } cases[] = {{5, 1, GameState::Idle}, {0, 7, GameState::Idle}, {5, 0, GameState::GoToGameOver}};
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + ", plays " + std::to_string(c.plays));
    Board b;
    b.Offer(1, c.step);
    b.g.shared.plays = c.plays;
    b.g.reel.hold2 = true;
    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.shared.gameState, c.next);
    EXPECT_FALSE(b.g.reel.hold2);
  }
}

// At step 5 nothing is paid and the state stays Trail2, though the win sound still plays. Step 9,
// for example, puts 10 in addToBank. Step 15 leaves addToBank at 0 and goes to JackpotAnim with
// its own sound.
TEST(BoardCollect, CashTrailPaysItsStepAndStartsTheJackpotAtFifteen) {
  const struct {
    int step;
    GameState next;
    int addToBank;
    Strings sounds;
  } cases[] = {
      {5, GameState::Trail2, 0, {"WinCashSound"}},       {6, GameState::AddToBank, 1, {"WinCashSound"}},
      {7, GameState::AddToBank, 2, {"WinCashSound"}},    {8, GameState::AddToBank, 5, {"WinCashSound"}},
      {9, GameState::AddToBank, 10, {"WinCashSound"}},   {10, GameState::AddToBank, 15, {"WinCashSound"}},
      {11, GameState::AddToBank, 20, {"WinCashSound"}},  {12, GameState::AddToBank, 30, {"WinCashSound"}},
      {13, GameState::AddToBank, 50, {"WinCashSound"}},  {14, GameState::AddToBank, 75, {"WinCashSound"}},
      {15, GameState::JackpotAnim, 0, {"JackpotSound"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Board b;
    b.Offer(2, c.step);
    b.Sounds();
    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.shared.gameState, c.next);
    EXPECT_EQ(b.g.reel.addToBank, c.addToBank);
    EXPECT_EQ(b.Sounds(), c.sounds);
  }
}

// Collecting the jackpot at step 15 counts and reports it, but offers no
// jackpot repeat: that is the reward of a trail reaching 16.
TEST(BoardCollect, CashTrailJackpotIsCountedButOffersNoRepeat) {
  Board b;
  b.Offer(2, 15);
  // The music is started by hand so that its silence after the collect shows that the collect
  // stopped it.
  b.p.audio.feature_music.Play();
  // The count is compared with its value before the collect, so the test does not depend on what a
  // new game starts with.
  const int jackpotsBefore = b.g.shared.totalJackpots;
  b.g.board.CollectTrail();
  EXPECT_EQ(b.g.shared.totalJackpots, jackpotsBefore + 1);
  EXPECT_EQ(b.Events(), Strings{"Jackpot Won"});
  EXPECT_FALSE(b.p.audio.feature_music.IsPlaying());
  EXPECT_FALSE(b.g.shared.jackpotRepeat);
}

// From step 6 to 14 the award is twice the number of steps above 5, so step 10 gives 10 and step
// 14 gives 18. Step 15 breaks the pattern with 99. Step 5 awards nothing and keeps the 7 nudges
// already there.
TEST(BoardCollect, NudgeTrailAwardsTheNudgesOfItsStep) {
  const struct {
    int step, nudges;
  } cases[] = {{5, 7},   {6, 2},   {7, 4},   {8, 6},   {9, 8},  {10, 10},
               {11, 12}, {12, 14}, {13, 16}, {14, 18}, {15, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    Board b;
    b.Offer(3, c.step);
    // No step in the table awards 7, so finding it afterwards means the count was left alone.
    b.g.shared.nudges = 7;
    b.p.audio.feature_music.Play();
    // The frame writes the award into nudges while the offer is still open. The collect then keeps
    // that number, empties the trail and switches the music.
    b.g.Frame(0.02f);
    EXPECT_EQ(b.g.shared.nudges, c.nudges);

    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.shared.gameState, GameState::Nudges);
    EXPECT_EQ(b.g.shared.nudges, c.nudges);
    EXPECT_EQ(b.g.shared.trail3, 0);
    EXPECT_FALSE(b.p.audio.feature_music.IsPlaying());
    EXPECT_TRUE(b.p.audio.nudge_music.IsPlaying());
  }
}

// Shockwave ignores the collect until its picker has run twice, so the press
// that started it cannot also end it.
TEST(BoardCollect, ShockwaveIgnoresTheCollectUntilItsSecondFrame) {
  Board b;
  b.Offer(1, 15);
  b.g.board.CollectTrail();
  ASSERT_EQ(b.g.shared.gameState, GameState::Shockwave);
  // The collect is tried after 0 frames and after 1 frame, and must be ignored both times. The
  // second frame runs at the end of the loop, so the collect that follows it is the first to
  // count.
  for (int frame = 0; frame < 2; ++frame) {
    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.shared.gameState, GameState::Shockwave) << "after " << frame << " frames";
    b.g.Frame(0.02f);
  }
  b.Sounds();
  b.g.board.CollectTrail();
  EXPECT_EQ(b.g.shared.gameState, GameState::AddToBank);
  // The first Shockwave since start-up shows step 6 until its first draw.
  EXPECT_EQ(b.g.reel.addToBank, 1);
  EXPECT_EQ(b.Sounds(), Strings{"WinCashSound"});
  EXPECT_EQ(b.g.board.collectButton->image.color, b.g.board.redDarkButton);
}

// A step pays what the cash trail pays for it, and a step shown more than once is paid once. So 6,
// 9, 14 gives 1 + 10 + 75 = 86, while 9, 9, 14 gives 10 + 75 = 85.
TEST(BoardCollect, VortanePaysEachStepOnShowOnce) {
  const struct {
    int a1, a2, a3, pounds;
  } cases[] = {{6, 9, 14, 86}, {12, 13, 14, 155}, {6, 7, 8, 8}, {9, 9, 14, 85}, {6, 6, 6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a1) + "," + std::to_string(c.a2) + "," + std::to_string(c.a3));
    Board b;
    b.g.shared.gameState = GameState::Vortane;
    b.g.board.vortaneAmount1 = c.a1;
    b.g.board.vortaneAmount2 = c.a2;
    b.g.board.vortaneAmount3 = c.a3;
    b.Sounds();
    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.reel.addToBank, c.pounds);
    EXPECT_EQ(b.g.shared.gameState, GameState::AddToBank);
    EXPECT_EQ(b.Sounds(), Strings{"WinCashSound"});
    EXPECT_EQ(b.g.board.collectButton->image.color, b.g.board.redDarkButton);
  }
}

// The first collect starts Vortane and the second ends it with no frame between, so unlike
// Shockwave there is no waiting time. The 1 matches three amounts standing at step 6, paid once.
TEST(BoardCollect, VortaneCollectedBeforeItsFirstDrawPaysTheStartUpSteps) {
  Board b;
  b.Offer(1, 16);
  b.g.board.CollectTrail();
  b.g.board.CollectTrail();
  EXPECT_EQ(b.g.reel.addToBank, 1);
}

TEST(BoardCollect, DoesNothingOutsideTheOffersAndTheBoardFeatures) {
  const GameState states[] = {GameState::Idle,      GameState::HiLoSpinning, GameState::PickATrail,
                              GameState::AddToBank, GameState::JackpotAnim,  GameState::Nudges};
  for (GameState s : states) {
    SCOPED_TRACE(std::string(StateName(s)));
    Board b;
    b.g.shared.gameState = s;
    // Step 10 on the cash trail would pay 15 and change the state, so a collect that wrongly acted
    // would be noticed.
    b.g.shared.trail1 = b.g.shared.trail2 = b.g.shared.trail3 = 10;
    b.g.shared.trailPosition = 2;
    b.Sounds();
    b.g.board.CollectTrail();
    EXPECT_EQ(b.g.shared.gameState, s);
    EXPECT_EQ(b.g.shared.trail2, 10);
    EXPECT_EQ(b.g.reel.addToBank, 0);
    EXPECT_EQ(b.Sounds(), Strings{});
  }
}

// --- The running feature's name --------------------------------------------

TEST(BoardFlashFeature, FlashesTheRunningFeaturesLabelOnTheFeaturesTrail) {
  // The label is the lamp with the same number as the step that starts the feature. The three
  // start states flash nothing, since their feature is not running yet.
  const struct {
    GameState state;
    int label;  // 0: none flashes
  } cases[] = {
      {GameState::SpinAWin, 6},      {GameState::HiddenCash, 7},     {GameState::CashFlash, 8},
      {GameState::StoppaFruit, 9},   {GameState::SuperHold, 10},     {GameState::PickAWin, 11},
      {GameState::ReelSkill, 12},    {GameState::SkillShot, 13},     {GameState::WinSeries, 14},
      {GameState::Shockwave, 15},    {GameState::Vortane, 16},       {GameState::SpinAWinStart, 0},
      {GameState::PickAWinStart, 0}, {GameState::WinSeriesStart, 0}, {GameState::Idle, 0},
  };
  // This grey is neither the lit nor the dark blue, so a lamp that FlashFeature wrote to by
  // mistake stands out.
  const Color untouched{0.5f, 0.5f, 0.5f, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StateName(c.state)));
    Board b;
    b.g.shared.gameState = c.state;
    b.g.board.flashTimerMax = 10;
    for (int k = 1; k <= 16; ++k) b.g.board.LampColor(1, k) = untouched;
    // The flash changes over at half of flashTimerMax. With a maximum of 10, a timer of 4.9 shows
    // the light colour, and exactly 5 already belongs to the dark half.
    const struct {
      float timer;
      Color shown;
    } phases[] = {{4.9f, b.g.board.blueLight}, {5, b.g.board.blueDark}};
    for (const auto& phase : phases) {
      b.g.board.flashTimer = phase.timer;
      b.g.board.FlashFeature();
      for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(b.g.board.LampColor(1, k), k == c.label ? phase.shown : untouched) << "lamp " << k;
      }
    }
  }
}

// --- The exchange -----------------------------------------------------------

TEST(BoardExchange, IsAvailableOnlyFromATrailBesideALitButtonOnItsStep) {
  // Button i stands at step i + 6. Row 1 joins trails 1 and 2, and row 2 joins trails 2 and 3, so
  // trail 2 can use both. Button 2 serves step 8 and is refused at steps 7 and 9; button 9 serves
  // step 15, and step 16 has no button.
  const struct {
    int trail, step, row, index;
    bool available;
  } cases[] = {
      {1, 8, 1, 2, true},  {1, 8, 2, 2, false}, {2, 8, 1, 2, true},   {2, 8, 2, 2, true},
      {3, 8, 2, 2, true},  {3, 8, 1, 2, false}, {2, 9, 1, 2, false},  {2, 7, 1, 2, false},
      {2, 15, 2, 9, true}, {1, 6, 1, 0, true},  {2, 16, 2, 9, false}, {3, 5, 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("trail " + std::to_string(c.trail) + " at " + std::to_string(c.step) + ", row " +
                 std::to_string(c.row) + " button " + std::to_string(c.index));
    Board b;
    b.Offer(c.trail, c.step);
    (c.row == 1 ? b.g.board.canExchange1 : b.g.board.canExchange2)[c.index] = true;
    // No frame runs in this test, so canExchange has to be worked out by an explicit call after
    // the flag is set.
    b.g.board.CheckIfCanExchange();
    EXPECT_EQ(b.g.board.canExchange, c.available);
  }
}

// SwapTrail numbers 1 to 10 are row 1 and 11 to 20 are row 2. SwapTrail 5 is button 4 of row 1, at
// step 10, and takes trail 2 to trail 1 or back. The refused rows cover an unlit button, a button
// not beside the trail, and a trail one step too low or too high.
TEST(BoardExchange, MovesTheOfferAcrossAtTheSameStepAndSpendsOnlyItsButton) {
  const struct {
    int from, step;
    int lit;  // SwapTrail number whose button is lit
    int pressed;
    int to;  // 0: nothing happens
  } cases[] = {
      {2, 10, 5, 5, 1},   {2, 10, 5, 15, 0},  {1, 10, 5, 5, 2},   {2, 6, 11, 11, 3}, {3, 15, 20, 20, 2},
      {3, 10, 5, 5, 0},   {1, 10, 15, 15, 0}, {2, 9, 5, 5, 0},    {2, 11, 5, 5, 0},  {1, 7, 2, 2, 2},
      {3, 14, 19, 19, 2}, {2, 14, 19, 19, 3}, {2, 15, 10, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("trail " + std::to_string(c.from) + " at " + std::to_string(c.step) + ", SwapTrail" +
                 std::to_string(c.pressed) + " with SwapTrail" + std::to_string(c.lit) + " lit");
    Board b;
    b.Offer(c.from, c.step);
    b.g.shared.steps = 2;
    b.g.reel.featureText = 1;
    b.g.reel.lcdFlashTimer = 4;
    // These must be references: the writes below have to reach the board, and the checks after the
    // exchange have to see what it changed.
    auto& flags = c.lit <= 10 ? b.g.board.canExchange1 : b.g.board.canExchange2;
    auto& buttons = c.lit <= 10 ? b.g.board.exchange1 : b.g.board.exchange2;
    // Turns the number, which counts from 1 across both rows, into an index within one row: 15
    // gives 4 and 20 gives 9.
    const int index = (c.lit - 1) % 10;
    flags[index] = true;
    buttons[index]->image.visible = true;
    // Another lit button, which the exchange must leave alone.
    const int other = index == 9 ? 8 : index + 1;
    flags[other] = true;
    buttons[other]->image.visible = true;
    b.Sounds();

    b.g.board.SwapTrail(c.pressed);
    if (c.to == 0) {
      // Trails count from 1 and the array from 0, hence the subtraction.
      EXPECT_EQ(b.g.shared.gameState, kOfferState[c.from - 1]);
      EXPECT_EQ(b.g.shared.trailPosition, c.from);
      EXPECT_EQ(b.g.shared.steps, 2);
      EXPECT_TRUE(flags[index]);
      EXPECT_TRUE(buttons[index]->image.visible);
      EXPECT_EQ(b.Sounds(), Strings{});
      // A refused press must leave everything as it was, so the checks for a completed exchange do
      // not apply to it.
      continue;
    }
    EXPECT_EQ(b.g.shared.gameState, kOfferState[c.to - 1]);
    EXPECT_EQ(b.g.shared.trailPosition, c.to);
    EXPECT_EQ(b.Trail(c.to), c.step);
    EXPECT_EQ(b.Trail(c.from), c.step);  // the next frame empties it
    // An exchange counts as one step, taking the count from 2 to 3.
    EXPECT_EQ(b.g.shared.steps, 3);
    EXPECT_FALSE(flags[index]);
    EXPECT_FALSE(buttons[index]->image.visible);
    EXPECT_TRUE(flags[other]);
    EXPECT_TRUE(buttons[other]->image.visible);
    EXPECT_EQ(b.Sounds(), Strings{"ExchangeSound"});
    // Into the nudge trail the messages open with the best-win advice.
    EXPECT_EQ(b.g.reel.featureText, c.to == 3 ? 3 : 1);
    EXPECT_FLOAT_EQ(b.g.reel.lcdFlashTimer, c.to == 3 ? 0.0f : 4.0f);
  }
}

TEST(BoardExchange, DoesNothingOutsideAnOffer) {
  const GameState states[] = {GameState::HiLoSpinning, GameState::Idle, GameState::PickATrail};
  for (GameState s : states) {
    SCOPED_TRACE(std::string(StateName(s)));
    Board b;
    b.Offer(2, 10);
    b.g.shared.gameState = s;
    // Button 4 of row 1 stands at step 10, where trail 2 is, so the exchange would go through in
    // an offer. The state alone is what blocks it.
    b.g.board.canExchange1[4] = true;
    b.g.board.SwapTrail(5);
    EXPECT_EQ(b.g.shared.gameState, s);
    EXPECT_EQ(b.g.shared.trailPosition, 2);
    EXPECT_TRUE(b.g.board.canExchange1[4]);
  }
}

// An offer that opens above some lit buttons hides them at once; their flags
// stay, but the trail no longer stands on their steps.
TEST(BoardExchange, AnOfferOpeningAtStepNineHidesTheButtonsOfStepsSixToEight) {
  Board b;
  b.Offer(2, 9);
  b.g.shared.featureTrailStarted = true;
  // The deal takes place inside the frame here, not through Deal(), so its draw has to be queued
  // before Frame runs.
  b.p.random.Queue(8);
  b.g.Frame(0.02f);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("button " + std::to_string(k));
    // These are the rows dealt to trail 2 for a draw of 8: odd buttons in row 1, even ones in row
    // 2.
    const bool row1Dealt = k == 3 || k == 5 || k == 7 || k == 9;
    const bool row2Dealt = k == 2 || k == 4 || k == 6 || k == 8;
    EXPECT_EQ(b.g.board.canExchange1[k], row1Dealt);
    EXPECT_EQ(b.g.board.canExchange2[k], row2Dealt);
    // Button k stands at step k + 6, so those below 3 lie under step 9. Of the eight dealt, this
    // hides just button 2 of row 2, at step 8.
    EXPECT_EQ(b.g.board.exchange1[k]->image.visible, row1Dealt && k >= 3);
    EXPECT_EQ(b.g.board.exchange2[k]->image.visible, row2Dealt && k >= 3);
  }
  EXPECT_TRUE(b.g.board.canExchange);  // row 1 button 3 stands at step 9
}

TEST(BoardExchange, ButtonsFlashHalfTransparentThenOpaqueAndShowNoHiddenOne) {
  Board b;
  b.g.board.exchange1[4]->image.visible = true;
  b.g.board.flashTimerMax = 10;
  const struct {
    float timer;
    Color shown;
  } phases[] = {{4.9f, b.g.board.alphaHalf}, {5, b.g.board.alphaNone}};
  for (const auto& phase : phases) {
    b.g.board.flashTimer = phase.timer;
    b.g.board.FlashExchangeButtons();
    for (int k = 0; k < 10; ++k) {
      // The colour is written to all ten buttons of both rows, hidden ones included, so a button
      // that appears later already has the current flash colour.
      EXPECT_EQ(b.g.board.exchange1[k]->image.color, phase.shown) << "row 1 button " << k;
      EXPECT_EQ(b.g.board.exchange2[k]->image.color, phase.shown) << "row 2 button " << k;
    }
  }
  // Timer 0 puts the buttons back to half transparent. The opaque colour found below must
  // therefore come from MakeExchangeButtonsVisible, which resets the colour but shows no button
  // that was hidden.
  b.g.board.flashTimer = 0;
  b.g.board.FlashExchangeButtons();
  b.g.board.MakeExchangeButtonsVisible();
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(b.g.board.exchange2[k]->image.color, b.g.board.alphaNone) << "button " << k;
    EXPECT_EQ(b.g.board.exchange2[k]->image.visible, false) << "button " << k;
    EXPECT_EQ(b.g.board.exchange1[k]->image.visible, k == 4) << "button " << k;
  }
}

}  // namespace
}  // namespace ft
