// The thoughtful players' rules: what each preset and each changed rule
// presses on a trail offer and in a repeat offer, and how a policy with its
// rules is named, read and refused.

#include <gtest/gtest.h>

#include <string>

#include "players/headless_game.h"
#include "players/policies.h"

namespace ft::script {
namespace {

using S = GameState;

struct Offer {
  int trail = 1;  // the offered trail
  int step = 6;
  int number = 12;   // the hi-lo number shown
  int steps = 1;     // steps in hand
  int litRow1 = -1;  // an exchange lamp of row 1 lit at this index (trails 1 and 2), -1 for none
};

// What the player presses on the offer, read from what the press did:
// "hi", "lo", "step", "collect", "exchange to N", or "nothing".
std::string PressOn(const PolicyChoice& choice, const Offer& o) {
  HeadlessGame h;
  Game& g = h.game;
  g.shared.gameState = o.trail == 1 ? S::Trail1 : o.trail == 2 ? S::Trail2 : S::Trail3;
  g.shared.trailPosition = o.trail;
  g.shared.Trail(o.trail) = o.step;
  g.shared.steps = o.steps;
  g.board.hiLoNumber = o.number;
  if (o.litRow1 >= 0) g.board.canExchange1[static_cast<std::size_t>(o.litRow1)] = true;
  const std::unique_ptr<Player> player = MakePlayer(choice, 7);
  // No frames run: the machine stands still until the player presses, after
  // its reaction time of at most 30 frames.
  for (int frame = 0; frame < 40; ++frame) {
    player->BeforeFrame(g);
    if (g.shared.trailPosition != o.trail) return "exchange to " + std::to_string(g.shared.trailPosition);
    if (g.shared.gameState == S::HiLoSpinning) return g.board.gambleHi ? "hi" : "lo";
    if (g.shared.steps < o.steps) return "step";
    if (!In(g.shared.gameState, S::Trail1, S::Trail2, S::Trail3)) return "collect";
  }
  return "nothing";
}

PolicyChoice Parsed(std::string_view text) {
  const ChoiceRead read = ParseChoice(text);
  EXPECT_TRUE(read.choice) << text << ": " << read.error;
  return read.choice.value_or(PolicyChoice{});
}

TEST(PolicyRules, EachPresetAndChangedRulePressesOnTheOffer) {
  struct Case {
    std::string_view policy;
    Offer offer;
    std::string_view press;
  };
  const Case cases[] = {
      // sensible: the features and nudge trails at once, the cash trail
      // gambled on the likelier side below 10 pounds (step 9)
      {"sensible", {1, 6, 3}, "collect"},
      {"sensible", {3, 8, 3}, "collect"},
      {"sensible", {2, 7, 6}, "hi"},
      {"sensible", {2, 8, 7}, "lo"},
      {"sensible", {2, 9, 3}, "collect"},
      {"sensible", {2, 15, 3}, "collect"},
      {"sensible", {2, 8, 6, 1, 2}, "hi"},  // it never exchanges or steps
      // cautious: every offer at once
      {"cautious", {2, 7, 1}, "collect"},
      // climber: exchanges toward the features trail first, steps to a
      // likelier call, calls at 7 in 11 or better, else takes the offer
      {"climber", {2, 9, 3, 1, 3}, "exchange to 1"},
      {"climber", {1, 9, 2, 1, 3}, "hi"},  // on the features trail the lamp leads away from it
      {"climber", {1, 10, 6, 1}, "step"},  // 6 steps to 8: Lo wins 7 in 11, not 6
      {"climber", {1, 10, 6, 0}, "collect"},
      {"climber", {1, 10, 9, 1}, "lo"},  // 9 steps to 5: Hi wins 7, Lo on 9 wins 8
      {"climber", {1, 15, 12}, "lo"},    // it climbs to Vortane
      {"climber", {2, 15, 2}, "hi"},     // and the cash trail past the jackpot step
      {"climber", {3, 6, 1}, "collect"},
      // changed rules
      {"cautious+features=12", {1, 10, 3}, "hi"},
      {"cautious+features=12", {1, 12, 3}, "collect"},
      {"sensible+odds=8", {2, 7, 5}, "collect"},  // Hi on 5 wins 7 in 11
      {"sensible+odds=8", {2, 7, 4}, "hi"},
      {"sensible+hi=3", {2, 7, 5}, "lo"},
      {"sensible+steps=yes", {2, 7, 6, 1}, "step"},
      {"climber+exchange=no", {2, 9, 2, 1, 3}, "hi"},
      {"climber+exchange=any", {1, 9, 3, 1, 3}, "exchange to 2"},
      {"sensible+nudges=9", {3, 8, 1}, "hi"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressOn(Parsed(c.policy), c.offer), c.press)
        << c.policy << " on trail " << c.offer.trail << " at step " << c.offer.step << " showing "
        << c.offer.number;
  }
}

// In a repeat offer the answer is taken while it shows: the climber waits
// for YES, sensible presses whatever shows.
TEST(PolicyRules, RepeatAnswersWaitForTheWantedOne) {
  for (const auto& [policy, yesShowing, presses] :
       {std::tuple{"climber", false, false}, std::tuple{"climber", true, true},
        std::tuple{"sensible", false, true}, std::tuple{"climber+repeat=no", true, false},
        std::tuple{"climber+repeat=no", false, true}}) {
    HeadlessGame h;
    Game& g = h.game;
    g.shared.gameState = S::WinSeriesRepeat;
    g.reel.repeatYes = yesShowing;
    const std::unique_ptr<Player> player = MakePlayer(Parsed(policy), 3);
    for (int frame = 0; frame < 40; ++frame) player->BeforeFrame(g);
    EXPECT_EQ(g.shared.gameState != S::WinSeriesRepeat, presses) << policy << " with YES " << yesShowing;
  }
}

TEST(PolicyRules, NamesReadBackAndPresetsStayThemselves) {
  // The name lists the rules that differ from the preset's, in the table's
  // order, whatever order they were given in.
  EXPECT_EQ(ChoiceName(Parsed("sensible+steps=yes+features=12")), "sensible+features=12+steps=yes");
  EXPECT_EQ(Parsed(ChoiceName(Parsed("climber+holds=none+cash=9"))), Parsed("climber+cash=9+holds=none"));
  // A preset's own rules are the preset: the same choice, name and rule.
  EXPECT_EQ(Parsed("sensible+cash=9"), PolicyChoice(Policy::Sensible));
  EXPECT_EQ(ChoiceName(Parsed("cautious+holds=none")), "cautious");
  EXPECT_EQ(RuleTextOf(Policy::Sensible), InfoOf(Policy::Sensible).rule);
  // A changed rule is stated with its meaning after the preset's rule.
  const std::string rule = RuleTextOf(Parsed("cautious+features=12"));
  EXPECT_EQ(rule.rfind(InfoOf(Policy::Cautious).rule, 0), 0u);
  EXPECT_NE(rule.find("features=12 (on the features trail offer, gambles until"), std::string::npos) << rule;
  // Rules changed by --param's commas and by the name's pluses agree.
  PolicyChoice byParam(Policy::Sensible);
  EXPECT_EQ(ChangeRules(byParam, "features=12,steps=yes", ','), std::nullopt);
  EXPECT_EQ(byParam, Parsed("sensible+features=12+steps=yes"));
}

TEST(PolicyRules, BadRulesAreRefusedWithTheReason) {
  struct Case {
    std::string_view text;
    bool knownPolicy;
    std::string_view error;
  };
  const Case cases[] = {
      {"reckless", false, ""},
      {"reckless+features=3", false, ""},
      {"sensible+bravery=3", true,
       "no rule 'bravery' (the rules: features, cash, nudges, hi, odds, steps, exchange, holds, repeat)"},
      {"sensible+features=17", true, "features needs 0 to 16, got 'features=17'"},
      {"sensible+features=-1", true, "features needs 0 to 16, got 'features=-1'"},
      {"sensible+features", true, "features needs 0 to 16, got 'features'"},
      {"sensible+features=", true, "features needs 0 to 16, got 'features='"},
      {"sensible+exchange=some", true, "exchange needs no, features or any, got 'exchange=some'"},
      {"sensible+steps=1", true, "steps needs no or yes, got 'steps=1'"},
      {"sensible+", true,
       "no rule '' (the rules: features, cash, nudges, hi, odds, steps, exchange, holds, repeat)"},
      {"random+features=12", true, "random takes no rules"},
  };
  for (const Case& c : cases) {
    const ChoiceRead read = ParseChoice(c.text);
    EXPECT_FALSE(read.choice) << c.text;
    EXPECT_EQ(read.knownPolicy, c.knownPolicy) << c.text;
    EXPECT_EQ(read.error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace ft::script
