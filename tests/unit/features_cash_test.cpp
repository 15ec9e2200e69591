// Hidden Cash's blind pick and Stoppa Fruit's nine cells, with the rows they
// read at the strip ends. (Spin A Win, Pick A Win and Cash Flash are played
// through in the features_*.ft scripts.)

#include <gtest/gtest.h>

#include <array>

#include "reels_fixture.h"

namespace ft {
namespace {

using S = GameState;

// The features trail at step 7 draws the three hidden amounts, here 2, 4, 3.
TEST(HiddenCash, EachHoldButtonPaysItsOwnReelsAmount) {
  const struct {
    int reel;
    int paid;
  } cases[] = {{1, 2}, {2, 4}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reel " << c.reel);
    test::TestGame t;
    t.g.shared.trail1 = 7;
    t.SetState(S::Trail1);
    for (int amount : {2, 4, 3}) t.p.random.Queue(amount);
    t.Press("CollectTrail");
    ASSERT_EQ(t.state(), S::HiddenCash);
    ASSERT_FALSE(t.p.random.has_fault()) << "each amount is drawn from 2 to 4";
    t.Frame();
    EXPECT_EQ(t.Message(), "PICK A REEL!");
    t.Sounds();

    t.Press(c.reel == 1 ? "NudgeReel1" : c.reel == 2 ? "NudgeReel2" : "NudgeReel3");
    EXPECT_EQ(t.state(), S::AddToBank);
    EXPECT_EQ(t.g.reel.addToBank, c.paid);
    EXPECT_EQ(t.Sounds(), std::vector<Clip>{Clip::WinCash});
  }
}

struct StoppaCase {
  int cell;
  std::array<float, 3> positions;
  int row;  // the strip row read, on reel cell % 3 + 1
  int prize;
};

// Cells 0-2 read the row after the win line, 3-5 the win line, 6-8 the row
// before it, wrapping between rows 25 and 0.
TEST(StoppaFruit, TheStoppedCellPaysTheSymbolUnderIt) {
  const StoppaCase cases[] = {
      {4, {1, 19, 1}, 18, 30},   // reel 2's win line: a Bell
      {0, {26, 1, 1}, 0, 30},    // reel 1 at 26: the row after is row 0, a Bell
      {6, {1, 1, 1}, 25, 75},    // reel 1 at 1: the row before is row 25, a Seven
      {8, {1, 1, 1}, 25, 1},     // reel 3's row 25: a Cherry
      {5, {1, 1, 15}, 14, 100},  // reel 3's win line: a Diamond
  };
  for (const StoppaCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.cell);
    test::TestGame t;
    ReelControllerScript& r = t.g.reel;
    r.reel1Position = c.positions[0];
    r.reel2Position = c.positions[1];
    r.reel3Position = c.positions[2];
    t.SetState(S::StoppaFruit);
    t.p.random.Queue(c.cell);
    t.Frame(0.1f);  // long enough for the highlight to jump
    ASSERT_FALSE(t.p.random.has_fault()) << "the highlight is drawn over cells 0 to 8";
    ASSERT_EQ(r.reelHighlightValue, c.cell);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(r.reelHighlight[i]->color, i == c.cell ? r.alphaHalf : r.alphaFull) << "highlight " << i;
    }
    t.Sounds();

    t.Press("StoppaFruitStop");
    EXPECT_EQ(r.stoppaFruitCheck, c.row);
    EXPECT_EQ(r.addToBank, c.prize);
    EXPECT_EQ(t.state(), S::AddToBank);
    EXPECT_EQ(t.Sounds(), std::vector<Clip>{Clip::WinCash});
  }
}

TEST(CashFeatures, StopsAndTakesDoNothingOutsideTheirFeature) {
  for (const char* op : {"TakePickAWin", "PickAWinSpinAgain", "CashFlashStop", "StoppaFruitStop"}) {
    for (S state : {S::Idle, S::PickAWin, S::Bonus, S::AddToBank}) {
      test::TestGame t;
      t.SetState(state);
      t.g.reel.addToBank = 0;
      t.Press(op);
      EXPECT_EQ(t.state(), state) << op << " in " << StateName(state);
      EXPECT_EQ(t.g.reel.addToBank, 0) << op << " in " << StateName(state);
    }
  }
}

}  // namespace
}  // namespace ft
