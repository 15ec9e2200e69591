// The message display names what is happening: from the collect of every
// feature of the features trail, the display shows the feature's name until
// the game writes the display itself, never the offer's old words, and the
// hint line names the feature it speaks of. The game's own text, as scripts
// read it, stays what the game wrote.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "board/trail_prizes.h"
#include "frontends/view/hints.h"
#include "frontends/view/tests/viewed_game.h"
#include "game/snapshot.h"

namespace ft::view {
namespace {

// What the offer cycles through on the display, which no feature may show.
constexpr std::string_view kOfferWords[] = {"GAMBLE HI OR LO", "TAKE FEATURE", "STEP THE NUMBER"};

// The features trail on offer at a step, with a step in hand so that the
// offer's messages include all their words, played until the offer speaks.
void OfferFeature(testing::GameWithSettings& v, int step) {
  v.Script(
      "set trail1 " + std::to_string(step) +
      "\nset trailPosition 1\nset steps 1\nset gameState Trail1\nset featureTrailStarted true\nframe 40");
  v.Frame();
}

TEST(MessageDisplay, EveryFeatureShowsItsNameUntilTheGameWritesTheDisplay) {
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    const TrailFeature& feature = *FeatureOfStep(step);
    testing::GameWithSettings v;
    OfferFeature(v, step);
    const Text& lcd = v.run.game.layout.LCDText.text;
    std::uint64_t writesAtCollect = lcd.writes();
    if (step == kTopStep) {
      // The top of the trail starts its feature without a collect.
      ASSERT_EQ(v.run.game.shared.gameState, feature.start);
    } else {
      ASSERT_EQ(v.run.game.shared.gameState, GameState::Trail1) << feature.name;
      v.run.game.Invoke(Operation::CollectTrail);
      writesAtCollect = lcd.writes();
    }
    bool named = false;
    for (int frame = 0; frame < 120; ++frame) {
      v.run.game.Frame(1.0f / 60);
      v.Frame();
      if (FeatureNameOf(v.run.game.shared.gameState).empty()) break;
      const std::string_view shown = v.view.MessageShown();
      const std::string where = std::string(feature.name) + ", frame " + std::to_string(frame);
      if (lcd.writes() == writesAtCollect) {
        EXPECT_EQ(shown, feature.name) << where;
        named = true;
      } else {
        EXPECT_EQ(shown, lcd.view()) << where << ": the game wrote the display";
      }
      for (std::string_view offer : kOfferWords) EXPECT_NE(shown, offer) << where;
      const std::string_view hint = v.view.HintShown();
      if (!hint.empty()) {
        EXPECT_EQ(hint.substr(0, feature.name.size()), feature.name) << where;
      }
    }
    // The features that keep the display as the offer left it are the ones
    // the old words stood over; the others write their own at once.
    if (In(feature.start, GameState::SkillShot, GameState::StoppaFruit, GameState::SuperHold,
           GameState::ReelSkill, GameState::WinSeriesStart, GameState::PickAWinStart, GameState::Shockwave)) {
      EXPECT_TRUE(named) << feature.name << " never showed its name";
    }
  }
}

// A game resumed inside a feature shows the feature's name until the game
// writes the display, though the saved text is the offer's.
TEST(MessageDisplay, AResumedFeatureShowsItsName) {
  testing::GameWithSettings before;
  OfferFeature(before, 13);  // Skill Shot
  before.run.game.Invoke(Operation::CollectTrail);
  before.run.game.Frame(1.0f / 60);
  ASSERT_EQ(before.run.game.shared.gameState, GameState::SkillShot);
  const std::string saved = WriteSnapshot(before.run.game);

  testing::GameWithSettings after;
  std::string reason;
  ASSERT_TRUE(ReadSnapshot(saved, after.run.game, reason)) << reason;
  after.Frame();
  EXPECT_EQ(after.view.MessageShown(), "SKILL SHOT");
  EXPECT_EQ(after.run.game.layout.LCDText.text.view(), before.run.game.layout.LCDText.text.view());
  EXPECT_EQ(std::string(after.view.HintShown()), "SKILL SHOT: PRESS START TO STOP");
  after.run.game.layout.LCDText.text = "SOMETHING NEW";
  after.Frame();
  EXPECT_EQ(after.view.MessageShown(), "SOMETHING NEW");
}

// The offers, repeats and stops name what they are about.
TEST(MessageDisplay, TheHintNamesTheOffer) {
  testing::GameWithSettings v;
  v.Script("set trail2 7\nset trailPosition 2\nset steps 0\nset gameState Trail2\nframe");
  v.Frame();
  EXPECT_EQ(std::string(v.view.HintShown()), "CASH TRAIL: COLLECT, OR GAMBLE HI OR LO");
  // Below the step it pays from, the cash trail's collect does nothing.
  v.Script("set trail2 3\nframe");
  v.Frame();
  EXPECT_EQ(std::string(v.view.HintShown()), "CASH TRAIL: GAMBLE HI OR LO");
  v.Script("set gameState WinSeriesRepeat\nframe");
  v.Frame();
  EXPECT_EQ(std::string(v.view.HintShown()), "WIN SERIES: PRESS START ON YES TO PLAY AGAIN");
  v.Script("set gameState Idle\nframe");
  v.Frame();
  EXPECT_EQ(std::string(v.view.HintShown()), "PRESS START TO SPIN");
}

}  // namespace
}  // namespace ft::view
