// The sound bank: one operation per clip, effects that overlap, and the
// layout fault of a second bank.

#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

TEST(SoundBank, EachOperationPlaysItsOwnClipOnce) {
  TestGame t;
  for (int i = 0; i < kClipCount; ++i) {
    const auto clip = static_cast<Clip>(i);
    t.Press(ClipOperationName(clip));
    EXPECT_EQ(t.Sounds(), std::vector<Clip>{clip}) << ClipOperationName(clip);
  }
}

TEST(SoundBank, TheFirstBankRegistersWithoutComplaint) {
  TestGame t;
  EXPECT_EQ(&t.g.sounds.inUse(), &t.g.sounds);
  EXPECT_TRUE(t.p.log.lines.empty());
}

// The error is reported once, when the second bank is created; the newer bank
// then plays every effect, at its own position.
TEST(SoundBank, ASecondBankIsReportedAndTakesOver) {
  TestGame t;
  SoundEffectsHelper second(t.g.sounds, Vec2{320, -40});
  second.OnCreate();
  ASSERT_EQ(t.p.log.lines.size(), 1u);
  EXPECT_EQ(t.p.log.lines[0], "Multiple instances of SoundEffectsHelper!");
  EXPECT_EQ(&t.g.sounds.inUse(), &second);

  t.SetState(GameState::IdleHold);
  t.Press("NudgeReel1");
  EXPECT_EQ(t.Sounds(), std::vector<Clip>{Clip::Hold});
  EXPECT_EQ(t.p.audio.last_position(), (Vec2{320, -40}));
  EXPECT_EQ(t.p.log.lines.size(), 1u);
}

// Two effects asked for in one frame both play, in the order asked: the last
// pound of a win and the win sound.
TEST(SoundBank, TwoEffectsInOneFrameBothPlay) {
  TestGame t;
  t.SetState(GameState::AddToBank);
  t.g.reel.addToBank = 1;
  t.g.reel.addtoBankStartTimer = 2;
  t.g.reel.addToBankTimer = 0.99f;
  t.p.random.Queue(1);
  t.Frame();
  EXPECT_EQ(t.Sounds(), (std::vector<Clip>{Clip::AddToBank, Clip::WinCash}));
}

}  // namespace
}  // namespace ft
