// The board's lamps and its frame step: start-up, which trails the lamps
// follow in which state, emptying trails, the way back to idle, the jackpot
// animation, the awards of a trail reaching 16, Big Shot, Skill Shot, the
// step cap and the clearing of the trails not on offer.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "tests/unit/board_fixture.h"

namespace ft {

// Drives the board through small state tables. A case builds a fresh started game, writes trails,
// timers and flags straight into the shared state, makes one or more board calls and compares
// lamps, trails, sounds and events with the row. The Board fixture supplies the lamp lookups and
// expected colours, so expectations are written by trail and lamp number. Where the board draws at
// random, the draws are queued before the frame that takes them. Anything a call must reset is
// first set to a visibly different value, since a start-up default could otherwise pass unnoticed.
static void PrintTo(const Color& c, std::ostream* os) {
  *os << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
}
// GoogleTest finds a PrintTo by argument-dependent lookup, which searches the namespace of the
// argument's type. That is why this overload stands in ft and not in the unnamed namespace below.
// It makes a failure print the state's name.
static void PrintTo(GameState s, std::ostream* os) { *os << StateName(s); }

namespace {

using test::kOfferState;
// A colour no lamp of the board ever takes, to see which lamps a call leaves alone.
constexpr Color kUntouched{0.25f, 0.5f, 0.75f, 1};

// Adds lamp access to the shared fixture. Trails and their lamps count from 1 here, as in the
// game, while the arrays in the tests count from 0, hence the many t - 1 indexes.
struct Board : test::BoardGame {
  // The colours come from the running board rather than from constants here, so expectations
  // follow its palette. A t other than 1 or 2 falls through to trail 3's green.
  Color Lit(int t) const {
    return t == 1 ? g.board.blueLight : t == 2 ? g.board.redLight : g.board.greenLight;
  }
  Color Unlit(int t) const {
    return t == 1 ? g.board.blueDark : t == 2 ? g.board.redDark : g.board.greenDark;
  }
  // Returns a reference, so the same lookup serves to paint a lamp before a call and to read it
  // afterwards.
  Color& Lamp(int t, int k) { return g.board.LampColor(t, k); }
  // The group counts from 1 but the lamp within it from 0. Group g belongs to step g + 5 of the
  // cash trail: group 1 to step 6, group 10 to step 15.
  Color& SymbolLamp(int group, int i) { return g.board.symbolLamps[group - 1][i]->color; }

  // Covers the 48 trail lamps and the 30 symbol lamps. It has to run after the state is set up and
  // just before the call under test, because a lamp still in this colour afterwards is the proof
  // that the call did not write it.
  void PaintEveryLamp(Color c) {
    for (int t = 1; t <= 3; ++t) {
      for (int k = 1; k <= 16; ++k) Lamp(t, k) = c;
    }
    for (int group = 1; group <= 10; ++group) {
      for (int i = 0; i < 3; ++i) SymbolLamp(group, i) = c;
    }
  }

  // Every lamp of trail t shows value v: lit up to v, unlit above.
  void ExpectTrailShows(int t, int v) {
    // A v of 0 or below expects the whole trail unlit, which the Skill Shot case that dips to -1
    // relies on; 16 expects it fully lit.
    for (int k = 1; k <= 16; ++k) {
      EXPECT_EQ(Lamp(t, k), k <= v ? Lit(t) : Unlit(t)) << "trail " << t << " lamp " << k;
    }
  }
};

using Strings = std::vector<std::string>;

// --- Start-up and the lamps -------------------------------------------------

TEST(BoardLamps, StartUpDimsTheSymbolLampsAndHidesTheExchangeButtonsWhateverTheLayoutShowed) {
  // Built by hand because the fixture's constructor already calls Start, and here the layout must
  // be changed before that call.
  HeadlessPlatform p;
  Game g(p.View());
  for (auto& group : g.layout.SymbolLamps) {
    for (Image& lamp : group) lamp.color = kUntouched;
  }
  for (int i = 0; i < 10; ++i)
    g.layout.Exchange1[i].image.visible = g.layout.Exchange2[i].image.visible = true;
  g.Start();
  for (int group = 0; group < 10; ++group) {
    // Read through the board's own pointers, not the layout painted above, so this also needs
    // Start to have connected them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.board.symbolLamps[group][i]->color, g.board.alphaHalf);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(g.board.exchange1[i]->image.visible) << "row 1 button " << i;
    EXPECT_FALSE(g.board.exchange2[i]->image.visible) << "row 2 button " << i;
    EXPECT_FALSE(g.board.canExchange1[i] || g.board.canExchange2[i]) << "button " << i;
  }
}

// Lamps 1-5 light in every state and are never darkened there; the whole
// trail, with the cash trail's symbol lamps, follows only in the states that
// show it.
TEST(BoardLamps, FollowTheTrailsByState) {
  // refreshes[t - 1] says whether the state redraws trail t in full. An offer redraws its own
  // trail alone, the next eight states redraw all three, and the last five redraw none.
  const struct {
    GameState state;
    bool refreshes[3];
  } cases[] = {
      {GameState::Trail1, {true, false, false}},     {GameState::Trail2, {false, true, false}},
      {GameState::Trail3, {false, false, true}},     {GameState::BigShot, {true, true, true}},
      {GameState::SkillShot, {true, true, true}},    {GameState::Shockwave, {true, true, true}},
      {GameState::JackpotAnim, {true, true, true}},  {GameState::StartScreen, {true, true, true}},
      {GameState::GameOver, {true, true, true}},     {GameState::AddingToTrail, {true, true, true}},
      {GameState::PickATrail, {true, true, true}},   {GameState::Idle, {false, false, false}},
      {GameState::Vortane, {false, false, false}},   {GameState::HiLoSpinning, {false, false, false}},
      {GameState::AddToBank, {false, false, false}}, {GameState::Nudges, {false, false, false}},
  };
  // One value below the five lamps that light in any state, one beyond them, and one full trail,
  // so both sides of that limit are covered.
  const int values[3] = {3, 8, 16};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StateName(c.state)));
    Board b;
    b.g.shared.gameState = c.state;
    for (int t = 1; t <= 3; ++t) b.Trail(t) = values[t - 1];
    b.PaintEveryLamp(kUntouched);
    // Called on its own rather than through FrameStep, which would empty trails not on offer and
    // start an award for the trail at 16 before the lamps could be compared.
    b.g.board.CheckTrailLights();
    for (int t = 1; t <= 3; ++t) {
      const int v = values[t - 1];
      const bool whole = c.refreshes[t - 1];
      for (int k = 1; k <= 16; ++k) {
        // The && binds tighter than the ?:, so this reads as lit, else unlit if the trail is
        // redrawn, else untouched. With trail 2 at 8 in Idle, lamps 1 to 5 are lit and 6 to 16
        // keep the paint; in Trail2, lamps 1 to 8 are lit and 9 to 16 unlit.
        const Color expected = k <= v && (k <= 5 || whole) ? b.Lit(t) : whole ? b.Unlit(t) : kUntouched;
        EXPECT_EQ(b.Lamp(t, k), expected) << "trail " << t << " lamp " << k;
      }
    }
    for (int group = 1; group <= 10; ++group) {
      // The cash trail stands at 8, so where it is redrawn groups 1 to 3 are bright and 4 to 10
      // dimmed. Trail 3 at 16 must have no influence on them.
      const Color expected = !c.refreshes[1]          ? kUntouched
                             : group + 5 <= values[1] ? b.g.board.alphaNone
                                                      : b.g.board.alphaHalf;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(b.SymbolLamp(group, i), expected) << "symbol group " << group;
    }
  }
}

// Walks the whole range, so both edges are met: at 5 no group is bright, at 6 the first is, at 15
// all ten are, and 16 adds none.
TEST(BoardLamps, CashTrailLightsTheSymbolGroupsUpToItsStep) {
  for (int v = 0; v <= 16; ++v) {
    SCOPED_TRACE("cash trail at " + std::to_string(v));
    Board b;
    b.Offer(2, v);
    b.g.board.CheckTrailLights();
    b.ExpectTrailShows(2, v);
    for (int group = 1; group <= 10; ++group) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.SymbolLamp(group, i), v >= group + 5 ? b.g.board.alphaNone : b.g.board.alphaHalf)
            << "symbol group " << group;
      }
    }
  }
}

// The other two trails stand at 12 with painted lamps, so a clear that reaches beyond its own
// trail shows up in either the value or the colour.
TEST(BoardLamps, ClearingATrailEmptiesItAndOnlyTheCashTrailDimsTheSymbolLamps) {
  for (int t = 1; t <= 3; ++t) {
    SCOPED_TRACE("trail " + std::to_string(t));
    Board b;
    for (int other = 1; other <= 3; ++other) b.Trail(other) = 12;
    b.PaintEveryLamp(kUntouched);
    (t == 1 ? b.g.board.ClearTrail1() : t == 2 ? b.g.board.ClearTrail2() : b.g.board.ClearTrail3());
    for (int other = 1; other <= 3; ++other) {
      EXPECT_EQ(b.Trail(other), other == t ? 0 : 12);
      for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(b.Lamp(other, k), other == t ? b.Unlit(t) : kUntouched)
            << "trail " << other << " lamp " << k;
      }
    }
    for (int group = 1; group <= 10; ++group) {
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.SymbolLamp(group, i), t == 2 ? b.g.board.alphaHalf : kUntouched);
    }
  }
}

// The caller picks the next state, as TrailToIdle does, so clearing must leave Trail3 in place
// even though its trail is now empty.
TEST(BoardLamps, ClearingAllTrailsWithdrawsTheOffersButKeepsTheState) {
  Board b;
  b.Offer(3, 9);
  b.g.shared.trail1 = 4;
  b.g.shared.trail2 = 7;
  b.g.board.canExchange1[3] = b.g.board.canExchange2[3] = true;
  b.g.board.exchange1[3]->image.visible = b.g.board.exchange2[3]->image.visible = true;
  // Lit beforehand, since step lamps that were already dark would pass the check below without
  // being cleared.
  b.g.board.step1Text->color = b.g.board.step2Text->color = b.g.board.step3Text->color = b.g.board.greenLight;
  b.g.board.ClearAllTrails();
  EXPECT_EQ(b.g.shared.gameState, GameState::Trail3);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(b.Trail(t), 0);
    b.ExpectTrailShows(t, 0);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(b.g.board.canExchange1[i] || b.g.board.canExchange2[i]) << "button " << i;
    EXPECT_FALSE(b.g.board.exchange1[i]->image.visible || b.g.board.exchange2[i]->image.visible)
        << "button " << i;
  }
  for (Label* lamp : {b.g.board.step1Text, b.g.board.step2Text, b.g.board.step3Text}) {
    EXPECT_EQ(lamp->color, b.g.board.greenDark);
  }
}

// A negative count of plays must end the game just as zero does, so a test for exactly zero would
// not be enough.
TEST(BoardLamps, TrailToIdleEndsTheGameOnlyWhenNoPlaysAreLeft) {
  const struct {
    int plays;
    GameState next;
  } cases[] = {{0, GameState::GoToGameOver}, {1, GameState::Idle}, {-1, GameState::GoToGameOver}};
  for (const auto& c : cases) {
    SCOPED_TRACE("plays " + std::to_string(c.plays));
    Board b;
    b.Offer(2, 11);
    b.g.shared.plays = c.plays;
    b.g.reel.hold1 = b.g.reel.hold2 = b.g.reel.hold3 = true;
    // A leftover time, to show that the way to game over restarts the timer. The row with a play
    // left makes no claim about it.
    b.g.reel.gameOverTimer = 5;
    b.g.board.canExchange2[5] = true;
    b.p.audio.feature_music.Play();
    b.g.board.TrailToIdle();
    EXPECT_EQ(b.g.shared.gameState, c.next);
    EXPECT_FALSE(b.g.reel.hold1 || b.g.reel.hold2 || b.g.reel.hold3);
    EXPECT_FALSE(b.p.audio.feature_music.IsPlaying());
    EXPECT_EQ(b.g.shared.trail2, 0);
    EXPECT_FALSE(b.g.board.canExchange2[5]);
    if (c.next == GameState::GoToGameOver) {
      EXPECT_FLOAT_EQ(b.g.reel.gameOverTimer, 0);
    }
  }
}

// --- The jackpot animation ------------------------------------------------

TEST(BoardJackpot, AnimationShowsTrailsOneAndThreeAndThenTrailTwo) {
  // The two looks change over at a quarter of a second: 0.25 still gives the first and 0.24 the
  // second. The jackpot timer is set to 3 below, far short of the payout, so the state must hold.
  const struct {
    float animTimer;
    int shown[3];
    bool firstLook;
  } phases[] = {{0.25f, {16, 0, 16}, true},
                {0.49f, {16, 0, 16}, true},
                {0, {0, 16, 0}, false},
                {0.24f, {0, 16, 0}, false}};
  for (const auto& phase : phases) {
    SCOPED_TRACE("animation timer " + std::to_string(phase.animTimer));
    Board b;
    b.g.shared.gameState = GameState::JackpotAnim;
    b.g.shared.jackpotAnimTimer = phase.animTimer;
    b.g.shared.jackpotTimer = 3;
    b.g.board.FrameStep();
    const auto& board = b.g.board;
    for (int t = 1; t <= 3; ++t) {
      EXPECT_EQ(b.Trail(t), phase.shown[t - 1]);
      b.ExpectTrailShows(t, phase.shown[t - 1]);
    }
    // The gamble buttons and the Vortane lamp are dark in the first look and lit in the second, in
    // step with trail 2 and the outer step lamps. The middle step lamp goes the other way.
    const Color buttons = phase.firstLook ? board.redDarkButton : board.redLight;
    EXPECT_EQ(board.hiButton->image.color, buttons);
    EXPECT_EQ(board.loButton->image.color, buttons);
    EXPECT_EQ(board.stepButton->image.color, buttons);
    const Color outer = phase.firstLook ? board.greenDark : board.greenLight;
    const Color middle = phase.firstLook ? board.greenLight : board.greenDark;
    EXPECT_EQ(board.step1Text->color, outer);
    EXPECT_EQ(board.step2Text->color, middle);
    EXPECT_EQ(board.step3Text->color, outer);
    EXPECT_EQ(board.vortaneText->color, phase.firstLook ? board.redDark : board.redLight);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(board.exchange1[i]->image.visible, !phase.firstLook) << "row 1 button " << i;
      EXPECT_EQ(board.exchange2[i]->image.visible, !phase.firstLook) << "row 2 button " << i;
    }
    EXPECT_EQ(b.g.shared.gameState, GameState::JackpotAnim);
  }
}

// Trails 1 and 3 stand at 16 in one phase of the animation; that must not
// start Vortane or another jackpot.
TEST(BoardJackpot, NoTrailAtSixteenAwardsAnythingDuringTheAnimation) {
  Board b;
  b.g.shared.gameState = GameState::JackpotAnim;
  const int jackpots = b.g.shared.totalJackpots;
  // 0.3 gives the first look and 0.1 the second, so trails 1 and 3 stand at 16 in two of the
  // frames and trail 2 in the other two.
  for (float animTimer : {0.3f, 0.1f, 0.3f, 0.1f}) {
    b.g.shared.jackpotAnimTimer = animTimer;
    b.g.board.FrameStep();
  }
  EXPECT_EQ(b.g.shared.gameState, GameState::JackpotAnim);
  EXPECT_EQ(b.g.shared.totalJackpots, jackpots);
  EXPECT_FALSE(b.g.shared.vortaneRepeat || b.g.shared.jackpotRepeat);
  EXPECT_EQ(b.Sounds(), Strings{});
  EXPECT_EQ(b.Events(), Strings{});
}

// Exactly 12 does not pay yet; the time must be greater. The next state banks the sum left in
// addToBank.
TEST(BoardJackpot, PaysAHundredPoundsOnceTwelveSecondsHavePassed) {
  const struct {
    float seconds;
    bool paid;
  } cases[] = {{11.9f, false}, {12, false}, {12.02f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("after " + std::to_string(c.seconds) + " s");
    Board b;
    b.g.shared.gameState = GameState::JackpotAnim;
    b.g.shared.jackpotTimer = c.seconds;
    // Selects the second look, in which trail 2 is full and the exchange buttons show. The paying
    // frame therefore has something to clear away.
    b.g.shared.jackpotAnimTimer = 0.1f;
    b.g.board.FrameStep();
    EXPECT_EQ(b.g.shared.gameState, c.paid ? GameState::AddToBank : GameState::JackpotAnim);
    EXPECT_EQ(b.g.reel.addToBank, c.paid ? 100 : 0);
    EXPECT_EQ(b.Sounds(), c.paid ? Strings{"WinCashSound"} : Strings{});
    if (c.paid) {
      for (int t = 1; t <= 3; ++t) b.ExpectTrailShows(t, 0);
      for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(b.g.board.exchange1[i]->image.visible || b.g.board.exchange2[i]->image.visible);
      }
    }
  }
}

// --- A trail reaching 16 ------------------------------------------------------

// The awards are tested in the order features, cash, nudges, and Vortane
// empties the board before the cash trail is looked at. Two trails reaching
// the jackpot together start one jackpot, for the one payout.
TEST(BoardStepSixteen, StartsVortaneOrTheJackpotAtOnce) {
  // Sounds and events are compared as whole lists, so an award started twice in the frame fails as
  // surely as one that never starts. The Idle row at 15 pins the threshold from below.
  const struct {
    GameState state;
    int trails[3];
    GameState next;
    Strings sounds, events;
  } cases[] = {
      {GameState::Trail1, {16, 0, 0}, GameState::Vortane, {"VortaneSound"}, {"Vortane Feature Started"}},
      {GameState::Trail2, {0, 16, 0}, GameState::JackpotAnim, {"JackpotSound"}, {"Jackpot Won"}},
      {GameState::Trail3, {0, 0, 16}, GameState::JackpotAnim, {"JackpotSound"}, {"Jackpot Won"}},
      {GameState::AddingToTrail,
       {16, 4, 5},
       GameState::Vortane,
       {"VortaneSound"},
       {"Vortane Feature Started"}},
      {GameState::PickATrail, {0, 9, 16}, GameState::JackpotAnim, {"JackpotSound"}, {"Jackpot Won"}},
      {GameState::AddingToTrail, {0, 16, 16}, GameState::JackpotAnim, {"JackpotSound"}, {"Jackpot Won"}},
      {GameState::AddingToTrail,
       {16, 16, 0},
       GameState::Vortane,
       {"VortaneSound"},
       {"Vortane Feature Started"}},
      {GameState::Idle, {15, 15, 15}, GameState::Idle, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StateName(c.state)) + " with trails " + std::to_string(c.trails[0]) + ", " +
                 std::to_string(c.trails[1]) + ", " + std::to_string(c.trails[2]));
    Board b;
    b.g.shared.gameState = c.state;
    for (int t = 1; t <= 3; ++t) b.Trail(t) = c.trails[t - 1];
    // Stands for draws left over from an earlier picker, which a new Vortane must overwrite rather
    // than add to.
    b.g.board.featurePickerAmount = 3;
    b.p.audio.feature_music.Play();
    const int jackpots = b.g.shared.totalJackpots;
    b.g.board.FrameStep();

    EXPECT_EQ(b.g.shared.gameState, c.next);
    EXPECT_EQ(b.Sounds(), c.sounds);
    EXPECT_EQ(b.Events(), c.events);
    const bool jackpot = c.next == GameState::JackpotAnim;
    const bool vortane = c.next == GameState::Vortane;
    EXPECT_EQ(b.g.shared.totalJackpots, jackpots + (jackpot ? 1 : 0));
    EXPECT_EQ(b.g.shared.jackpotRepeat, jackpot);
    EXPECT_EQ(b.g.shared.vortaneRepeat, vortane);
    // The music was set playing above. A jackpot stops it, while Vortane and the row without an
    // award let it run on.
    EXPECT_EQ(b.p.audio.feature_music.IsPlaying(), !jackpot);
    if (vortane) {
      // Always twelve draws, whatever a Cash Flash or an earlier picker left.
      EXPECT_EQ(b.g.board.featurePickerAmount, 12);
      // Covers the trails that did not reach 16 too: with 16, 4, 5 the 4 and the 5 are lost as
      // well.
      for (int t = 1; t <= 3; ++t) EXPECT_EQ(b.Trail(t), 0) << "trail " << t;
    }
  }
}

// --- Big Shot and Skill Shot ----------------------------------------------

struct Tick {
  // Queued in the order the tick takes them: one value for Big Shot, three for Skill Shot, trail 1
  // first.
  std::vector<int> draws;
  std::vector<int> shown;  // the trails (Big Shot: the bonus reel's trail) after the tick
};

// Big Shot ticks fifteen times a second; at a frame of 0.1 s every frame ticks.
TEST(BoardBigShot, CounterRunsBetweenOneAndTenOnTheBonusReelsTrail) {
  // The draw decides whether a climb turns. In the first case the counter goes from 2 to 3 on a
  // draw of 2 and turns, so 2 and 1 follow, and at 1 it turns up again. A draw of 19 leaves the
  // climb alone until 10, where the turn needs no draw.
  const struct {
    const char* name;
    int counter;
    bool countingUp;
    std::vector<Tick> ticks;
  } cases[] = {
      {"from 1 up, turning where the draw says",
       1,
       true,
       {{{19}, {2}}, {{2}, {3}}, {{19}, {2}}, {{19}, {1}}, {{19}, {2}}}},
      {"last counting down: 1 to 0, then up", 1, false, {{{19}, {0}}, {{19}, {1}}, {{19}, {2}}}},
      {"climbing past 9, always turning at 10", 8, true, {{{19}, {9}}, {{19}, {10}}, {{19}, {9}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.g.shared.gameState = GameState::BigShot;
    b.g.shared.bonusReel = 2;
    b.g.board.bigShotCounter = c.counter;
    b.g.board.bigShotCountingUp = c.countingUp;
    b.g.time.seconds = 0.1f;
    for (const Tick& tick : c.ticks) {
      for (int v : tick.draws) b.p.random.Queue(v);
      b.g.board.FrameStep();
      EXPECT_EQ(b.g.shared.trail2, tick.shown[0]);
      b.ExpectTrailShows(2, tick.shown[0]);
      // The counter belongs to the bonus reel's trail, here 2, and must not spill onto another.
      EXPECT_EQ(b.g.shared.trail1, 0);
    }
    // Confirms that the queued values lay within the range the board asked for; a refused draw
    // would leave a fault behind.
    EXPECT_FALSE(b.p.random.has_fault());
  }
}

// The time adds up across frames: 0.3, 0.6, 0.9, then 1.2, so the fourth frame is the first to
// tick and moves the counter from 1 to 2. Until then the trail already shows the waiting counter.
TEST(BoardBigShot, CounterWaitsForItsTick) {
  Board b;
  b.g.shared.gameState = GameState::BigShot;
  b.g.shared.bonusReel = 3;
  b.g.time.seconds = 0.02f;  // 0.3 of a tick a frame
  for (int expected : {1, 1, 1, 2}) {
    b.p.random.Queue(19);
    b.g.board.FrameStep();
    EXPECT_EQ(b.g.shared.trail3, expected);
    // Frames that do not tick leave their draw in the queue. Dropping it keeps one fresh value per
    // frame, whichever frame turns out to tick.
    b.p.random.ClearQueue();
  }
}

TEST(BoardSkillShot, TrailsBounceBetweenSixAndFifteenEachOnItsOwn) {
  // In the third case trail 1 reaches 7 on a draw of 7 and turns, trail 2 climbs on to 9 and turns
  // there on a draw of 8, and trail 3 turns at 15 by itself. In the last case a draw of 1 turns
  // the trails at 7 and 8 but not the one at 6, which climbs on to 7.
  const struct {
    const char* name;
    int start[3];
    bool countingUp;
    std::vector<Tick> ticks;
  } cases[] = {
      {"from empty, climbing", {0, 0, 0}, true, {{{27, 27, 27}, {1, 1, 1}}, {{27, 27, 27}, {2, 2, 2}}}},
      {"last counting down: 0 to -1, then up",
       {0, 0, 0},
       false,
       {{{27, 27, 27}, {-1, -1, -1}}, {{27, 27, 27}, {0, 0, 0}}}},
      {"turning down where the draw says, each trail its own",
       {6, 7, 14},
       true,
       {{{7, 27, 27}, {7, 8, 15}}, {{27, 8, 27}, {6, 9, 14}}, {{27, 27, 27}, {7, 8, 13}}}},
      {"climbing past 14, always turning at 15",
       {13, 13, 13},
       true,
       {{{27, 27, 27}, {14, 14, 14}}, {{27, 27, 27}, {15, 15, 15}}, {{27, 27, 27}, {14, 14, 14}}}},
      {"never turning down below 7", {5, 6, 7}, true, {{{1, 1, 1}, {6, 7, 8}}, {{27, 27, 27}, {7, 6, 7}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.g.shared.gameState = GameState::SkillShot;
    for (int t = 1; t <= 3; ++t) b.Trail(t) = c.start[t - 1];
    // All three directions start alike, so any later difference between the trails comes from
    // their own step and draw.
    b.g.board.skillShotCountingUp1 = b.g.board.skillShotCountingUp2 = b.g.board.skillShotCountingUp3 =
        c.countingUp;
    b.g.time.seconds = 0.1f;
    for (const Tick& tick : c.ticks) {
      for (int v : tick.draws) b.p.random.Queue(v);
      b.g.board.FrameStep();
      for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(b.Trail(t), tick.shown[t - 1]) << "trail " << t;
        // The lamps must show the new step in the same frame that moved the trail.
        b.ExpectTrailShows(t, tick.shown[t - 1]);
      }
    }
    EXPECT_FALSE(b.p.random.has_fault());
  }
}

// --- Shockwave and Vortane ------------------------------------------------------

// Step 15, the £100 step, is never drawn: a 15 put in front of a picker's
// draw is refused by the draw's range.
TEST(BoardPickers, DrawOnlyStepsSixToFourteen) {
  // The rejected value serves as a probe: the fault it raises records the bounds the board asked
  // for, which a draw that fits would not reveal.
  for (GameState picker : {GameState::Shockwave, GameState::Vortane}) {
    SCOPED_TRACE(std::string(StateName(picker)));
    Board b;
    b.g.shared.gameState = picker;
    b.g.time.seconds = 0.6f;  // past a draw's half second
    b.p.random.Queue(15);
    b.g.board.FrameStep();
    // An assertion that ends the test, because without a fault there would be no bounds to
    // compare.
    ASSERT_TRUE(b.p.random.has_fault());
    const ScriptedRandom::Fault fault = b.p.random.TakeFault();
    EXPECT_EQ(fault.lo, 6);
    EXPECT_EQ(fault.hi_inclusive, 14);
    // One short of the twelve draws a Vortane starts with: the frame took a single draw, and
    // counted it although the queued value was refused.
    EXPECT_EQ(b.g.board.featurePickerAmount, 11);
  }
}

// --- The offer's frame --------------------------------------------------------

TEST(BoardOfferFrame, StepsAboveThreeAreHeldBeforeTheStepLampsShowThem) {
  // The cut is made in the shared step count itself, not just in the display, so 5 steps become 3
  // for later presses too. With 0 steps the step button stays dark although the other offer
  // buttons are lit.
  const struct {
    int steps, held, lit;
  } cases[] = {{5, 3, 3}, {4, 3, 3}, {3, 3, 3}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps");
    Board b;
    b.Offer(1, 8);
    b.g.shared.steps = c.steps;
    // In the second half of the flash period the offer's buttons are lit.
    b.g.board.flashTimerMax = 100;
    b.g.board.flashTimer = 60;
    b.g.board.FrameStep();
    const auto& board = b.g.board;
    EXPECT_EQ(b.g.shared.steps, c.held);
    const Label* lamps[3] = {board.step1Text, board.step2Text, board.step3Text};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lamps[i]->color, i < c.lit ? board.greenLight : board.greenDark) << "step lamp " << i + 1;
    }
    EXPECT_EQ(board.hiButton->image.color, board.redLight);
    EXPECT_EQ(board.loButton->image.color, board.redLight);
    EXPECT_EQ(board.collectButton->image.color, board.redLight);
    EXPECT_EQ(board.stepButton->image.color, c.held >= 1 ? board.redLight : board.redDarkButton);
  }
}

// Two frames with the values written anew before each show that the emptying is repeated, not done
// once on entering the state. The values 6, 7 and 8 are below 16, so no award interferes; in
// Trail1 the 6 stays and the other two become 0.
TEST(BoardOfferFrame, TrailsNotOnOfferAreEmptiedEveryFrame) {
  const struct {
    GameState state;
    bool kept[3];
  } cases[] = {
      {GameState::Trail1, {true, false, false}},
      {GameState::Trail2, {false, true, false}},
      {GameState::Trail3, {false, false, true}},
      {GameState::Idle, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StateName(c.state)));
    Board b;
    b.g.shared.gameState = c.state;
    for (int frame = 0; frame < 2; ++frame) {
      for (int t = 1; t <= 3; ++t) b.Trail(t) = 5 + t;  // whatever another part wrote
      b.g.board.FrameStep();
      for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(b.Trail(t), c.kept[t - 1] ? 5 + t : 0) << "trail " << t;
        // The lamps must go dark in the same frame, or a trail that is already empty would still
        // look filled.
        if (!c.kept[t - 1]) b.ExpectTrailShows(t, 0);
      }
    }
  }
}

}  // namespace
}  // namespace ft
