// The best-win advice of the nudge trail: the most valuable line of three the
// nudges on offer can bring onto the win line, nudging each reel forward only.

#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "platform/headless.h"

namespace ft {
namespace {

struct Machine {
  Machine(int p1, int p2, int p3, int nudges) {
    g.Start();
    g.reel.reel1Position = static_cast<float>(p1);
    g.reel.reel2Position = static_cast<float>(p2);
    g.reel.reel3Position = static_cast<float>(p3);
    g.shared.nudges = nudges;
  }

  // The nudge trail on offer at the step that awards the nudges set, with
  // the message cycle at its advice.
  void OfferNudgeTrail(int step) {
    g.shared.gameState = GameState::Trail3;
    g.shared.trailPosition = 3;
    g.shared.trail3 = step;
    g.reel.SetBestNudgeWinText();
  }

  std::string Message() const { return std::string(g.reel.lcdText->text.view()); }

  void Frame() { g.Frame(0.02f); }

  HeadlessPlatform p;
  Game g{p.View()};
};

TEST(BestWin, IsTheMostValuableLineTheNudgesReach) {
  const struct {
    int p1, p2, p3, nudges, pounds;
  } cases[] = {
      {3, 3, 3, 2, 1},                                                   // Cherries: reel 3 from 3 to 5
      {3, 3, 3, 3, 10},                                                  // Plums: each reel one on, to 4
      {3, 3, 3, 4, 10},      {3, 3, 3, 1, 0},       {16, 16, 16, 2, 0},  // the cheapest line, Straws, needs 3
      {16, 16, 16, 3, 15},   {15, 15, 15, 0, 100},                       // three Diamonds already on the line
      {15, 15, 15, 2, 100},  {20, 7, 12, 6, 15},                         // Lemons and Straws each need 4
      {20, 7, 12, 3, 0},     {20, 20, 20, 7, 5},                         // Oranges: 1 + 4 + 0
      {20, 20, 20, 16, 10},                                              // Plums: 10 + 3 + 3
      {20, 20, 20, 17, 30},                      // Bells: 7 + 7 + 3, reels 1 and 2 round past 26 to 1
      {1, 1, 1, 0, 30},                          // three Bells on the line
      {1, 1, 1, 23, 30},     {1, 1, 1, 24, 50},  // Bars: 8 on each reel
      {16, 16, 16, 74, 75},                      // Diamonds need 75 from here, the most any line needs
      {16, 16, 16, 75, 100}, {16, 16, 16, 99, 100}, {20, 7, 12, 99, 100}, {26, 26, 26, 99, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("reels at " + std::to_string(c.p1) + ", " + std::to_string(c.p2) + ", " +
                 std::to_string(c.p3) + " with " + std::to_string(c.nudges) + " nudges");
    Machine m(c.p1, c.p2, c.p3, c.nudges);
    m.g.reel.bestAutoNudge = 1234;
    m.g.reel.CheckBestWin();
    EXPECT_EQ(m.g.reel.bestAutoNudge, c.pounds);
  }
}

// The advice shows the analysis of the frame before and then analyses again,
// so its first frame shows what the last analysis left.
TEST(BestWin, AdviceShowsThePreviousFramesAnalysis) {
  Machine m(3, 3, 3, 2);
  m.OfferNudgeTrail(6);
  m.Frame();
  EXPECT_EQ(m.Message(), "NO WIN AVAILABLE");
  m.Frame();
  EXPECT_EQ(m.Message(), "BEST WIN = £1");

  // A won call: step 7 gives 4 nudges, which reach the Plums.
  m.g.shared.trail3 = 7;
  m.g.shared.nudges = 4;
  m.g.reel.SetBestNudgeWinText();
  m.Frame();
  EXPECT_EQ(m.Message(), "BEST WIN = £1");
  m.Frame();
  EXPECT_EQ(m.Message(), "BEST WIN = £10");
}

TEST(BestWin, NoNudgesToALineIsNoWinAvailable) {
  Machine m(16, 16, 16, 2);
  m.OfferNudgeTrail(6);
  for (int frame = 0; frame < 3; ++frame) {
    m.Frame();
    EXPECT_EQ(m.Message(), "NO WIN AVAILABLE") << "frame " << frame;
  }
}

TEST(BestWin, IsNeitherShownNorWorkedOutOnTheOtherTrails) {
  for (GameState offer : {GameState::Trail1, GameState::Trail2}) {
    SCOPED_TRACE(std::string(StateName(offer)));
    Machine m(15, 15, 15, 2);
    m.g.shared.gameState = offer;
    m.g.reel.featureText = 3;
    m.g.reel.lcdFlashTimer = 0;
    for (int frame = 0; frame < 3; ++frame) {
      m.Frame();
      EXPECT_EQ(m.Message(), "STEP THE NUMBER") << "frame " << frame;
    }
    EXPECT_EQ(m.g.reel.bestAutoNudge, 0);
  }
}

}  // namespace
}  // namespace ft
