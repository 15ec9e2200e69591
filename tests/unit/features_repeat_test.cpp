// The repeat offers: the YES/NO flicker read against repeatTimer, what the
// Start press does with each answer, and which offer comes first when two
// prizes wait to be repeated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reels_fixture.h"

namespace ft {
namespace {

using S = GameState;

bool& RepeatFlag(SharedState& s, GameState offer) {
  switch (offer) {
    case S::JackpotRepeat:
      return s.jackpotRepeat;
    case S::ShockwaveRepeat:
      return s.shockwaveRepeat;
    case S::VortaneRepeat:
      return s.vortaneRepeat;
    default:
      return s.winSeriesRepeat;
  }
}

std::vector<std::string> LabelsSince(const RecordingStats& stats, std::size_t from) {
  std::vector<std::string> labels;
  for (std::size_t i = from; i < stats.events.size(); ++i) labels.emplace_back(stats.events[i].label.view());
  return labels;
}

struct AnswerCase {
  GameState offer;
  float repeatTimer;
  bool yes;
  GameState afterPress;
  std::vector<Clip> sounds;
  std::vector<std::string> events;
};

// A frame of 0 s lets the flicker show its answer without moving the timer.
// Win Series says YES from 1.2, the other three offers from 1.5.
TEST(RepeatOffer, StartTakesTheAnswerShowing) {
  const AnswerCase cases[] = {
      {S::WinSeriesRepeat, 1.3f, true, S::WinSeriesStart, {}, {}},
      {S::ShockwaveRepeat, 1.3f, false, S::Idle, {Clip::Lose}, {}},
      {S::VortaneRepeat, 1.3f, false, S::Idle, {Clip::Lose}, {}},
      {S::JackpotRepeat, 1.3f, false, S::Idle, {Clip::Lose}, {}},
      {S::WinSeriesRepeat, 1.2f, true, S::WinSeriesStart, {}, {}},
      {S::WinSeriesRepeat, 1.1f, false, S::Idle, {Clip::Lose}, {}},
      {S::ShockwaveRepeat, 1.5f, true, S::Shockwave, {}, {}},
      {S::VortaneRepeat, 1.7f, true, S::Vortane, {Clip::Vortane}, {"Vortane Feature Started"}},
      {S::JackpotRepeat, 1.5f, true, S::JackpotAnim, {Clip::Jackpot}, {"Jackpot Won"}},
      {S::JackpotRepeat, 1.49f, false, S::Idle, {Clip::Lose}, {}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << StateName(c.offer) << " at " << c.repeatTimer);
    test::TestGame t;
    SharedState& s = t.g.shared;
    s.plays = 5;
    s.totalJackpots = 2;
    RepeatFlag(s, c.offer) = true;
    t.g.board.featurePickerAmount = 3;
    t.SetState(c.offer);
    t.g.reel.repeatTimer = c.repeatTimer;
    t.Frame(0);
    EXPECT_EQ(t.Message(), c.yes ? "REPEAT: YES" : "REPEAT: NO");
    EXPECT_EQ(t.g.reel.repeatYes, c.yes);

    t.Sounds();
    const std::size_t eventsBefore = t.p.stats.events.size();
    t.p.random.Queue(1);  // a return to idle draws Idle rather than a hold offer
    t.Press("SpinReels");

    EXPECT_EQ(t.state(), c.afterPress);
    EXPECT_EQ(s.plays, c.yes ? 4 : 5) << "a YES costs a play";
    EXPECT_EQ(RepeatFlag(s, c.offer), c.yes) << "a YES keeps the offer for the next payout";
    EXPECT_EQ(t.Sounds(), c.sounds);
    EXPECT_EQ(LabelsSince(t.p.stats, eventsBefore), c.events);
    EXPECT_EQ(s.totalJackpots, c.afterPress == S::JackpotAnim ? 3 : 2);
    if (c.yes && (c.offer == S::ShockwaveRepeat || c.offer == S::VortaneRepeat)) {
      EXPECT_EQ(t.g.board.featurePickerAmount, 12) << "the picker runs its twelve draws again";
    }
  }
}

// The clock runs 20 times faster than seconds and wraps once it passes 2,
// so the answer goes back to NO.
TEST(RepeatOffer, FlickerStartsAgainAfterPassingTwo) {
  test::TestGame t;
  t.g.shared.plays = 5;
  t.SetState(S::JackpotRepeat);
  t.g.reel.repeatTimer = 1.95f;
  t.Frame(0.005f);
  EXPECT_EQ(t.Message(), "REPEAT: YES") << "the answer is read before the wrap";
  EXPECT_EQ(t.g.reel.repeatTimer, 0);
  t.Frame(0.005f);
  EXPECT_EQ(t.Message(), "REPEAT: NO");
  EXPECT_FLOAT_EQ(t.g.reel.repeatTimer, 0.1f);
}

// Each payout's count-up makes at most one offer, the jackpot's first; a NO
// withdraws only the offer declined.
TEST(RepeatOffer, TwoWaitingRepeatsAreOfferedOneAfterTheOther) {
  test::TestGame t;
  SharedState& s = t.g.shared;
  s.plays = 5;
  s.jackpotRepeat = true;
  s.shockwaveRepeat = true;
  t.g.reel.addToBank = 3;
  t.SetState(S::AddToBank);
  t.FramesWhile(S::AddToBank);
  ASSERT_EQ(t.state(), S::JackpotRepeat);

  t.g.reel.repeatTimer = 0;
  t.Frame(0);
  ASSERT_FALSE(t.g.reel.repeatYes);
  t.Press("SpinReels");
  EXPECT_EQ(t.state(), S::Idle);
  EXPECT_FALSE(s.jackpotRepeat);
  EXPECT_TRUE(s.shockwaveRepeat);

  t.g.reel.addToBank = 2;
  t.SetState(S::AddToBank);
  t.FramesWhile(S::AddToBank);
  EXPECT_EQ(t.state(), S::ShockwaveRepeat);
  EXPECT_EQ(s.bank, 5);
}

TEST(RepeatOffer, StartOutsideAnOfferAnswersNothing) {
  for (S state : {S::AddToBank, S::JackpotAnim, S::Shockwave}) {
    test::TestGame t;
    t.g.shared.jackpotRepeat = true;
    t.g.shared.plays = 5;
    t.SetState(state);
    t.Press("SpinReels");
    EXPECT_EQ(t.state(), state) << StateName(state);
    EXPECT_EQ(t.g.shared.plays, 5);
    EXPECT_TRUE(t.g.shared.jackpotRepeat);
  }
}

}  // namespace
}  // namespace ft
