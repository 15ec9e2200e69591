// The lookahead player: it presses what its scorer ranks first, its
// rollouts know only what a person at the machine sees (Hidden Cash's
// amounts and the number a gamble ends on are not theirs to see), and its
// thinking leaves the game it plays untouched.

#include "players/lookahead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/trail_prizes.h"
#include "game/snapshot.h"
#include "players/headless_game.h"

namespace ft {
namespace {

using script::Choice;
using script::Choices;
using S = GameState;

constexpr float kDt = 1.0f / 60;

Choice Press(Operation op) { return Choice{Choice::Kind::Press, op}; }

// Ranks one choice above all others, and keeps what it was asked.
class StubScorer final : public script::ChoiceScorer {
 public:
  explicit StubScorer(Choice preferred) : preferred_(preferred) {}
  void Score(Game&, std::span<const Choice> choices, std::span<double> scores) override {
    ++calls;
    offered.assign(choices.begin(), choices.end());
    for (std::size_t c = 0; c < choices.size(); ++c) scores[c] = choices[c] == preferred_ ? 1 : 0;
  }
  int calls = 0;
  std::vector<Choice> offered;

 private:
  Choice preferred_;
};

// The features trail collected at Hidden Cash's step: the pick waits.
void StartHiddenCash(Game& g) {
  g.shared.trail1 = StepStartedBy(S::HiddenCash);
  g.shared.trailPosition = 1;
  g.shared.gameState = S::Trail1;
  g.Invoke(Operation::CollectTrail);
  ASSERT_EQ(g.shared.gameState, S::HiddenCash);
}

// The cash trail on offer at step 8 with the number showing.
void OfferCashTrail(Game& g, int number, int steps) {
  g.shared.trail2 = 8;
  g.shared.trailPosition = 2;
  g.shared.steps = steps;
  g.board.hiLoNumber = number;
  g.shared.gameState = S::Trail2;
}

struct StubCase {
  const char* name;
  std::function<void(Game&)> setUp;
  Choice preferred;
  std::function<bool(const Game&)> pressed;  // true once the preferred choice shows in the game
};

// Whatever the machine waits for, the player presses the scorer's first
// choice, once, after its reaction time; the choice was among those offered,
// and the base policy's own play is one of them.
TEST(Lookahead, PressesWhatItsScorerRanksFirst) {
  const StubCase cases[] = {
      {"gamble lo", [](Game& g) { OfferCashTrail(g, 5, 1); }, Press(Operation::GambleLo),
       [](const Game& g) { return g.shared.gameState == S::HiLoSpinning && !g.board.gambleHi; }},
      {"gamble hi", [](Game& g) { OfferCashTrail(g, 9, 1); }, Press(Operation::GambleHi),
       [](const Game& g) { return g.shared.gameState == S::HiLoSpinning && g.board.gambleHi; }},
      {"step", [](Game& g) { OfferCashTrail(g, 5, 1); }, Press(Operation::StepHiLo),
       [](const Game& g) { return g.shared.steps == 0 && g.shared.gameState == S::Trail2; }},
      {"collect", [](Game& g) { OfferCashTrail(g, 5, 1); }, Press(Operation::CollectTrail),
       [](const Game& g) {
         return g.shared.gameState != S::Trail2 && g.shared.gameState != S::HiLoSpinning;
       }},
      {"hold reels 1 and 3", [](Game& g) { g.shared.gameState = S::IdleHold; },
       Choice{Choice::Kind::Hold, Operation::SpinReels, 0b101},
       [](const Game& g) {
         return g.shared.gameState == S::Spinning && g.reel.hold1 && !g.reel.hold2 && g.reel.hold3;
       }},
      {"hidden cash reel 2", StartHiddenCash, Press(NudgeReelOperation(2)),
       [](const Game& g) {
         return g.shared.gameState == S::AddToBank && g.reel.addToBank == g.shared.hiddenCash2;
       }},
      {"pick a win again",
       [](Game& g) {
         g.shared.pickAWinSpins = 3;
         g.shared.gameState = S::PickAWinChoose;
       },
       Press(Operation::PickAWinSpinAgain), [](const Game& g) { return g.shared.gameState == S::PickAWin; }},
      {"as the base: sensible calls Hi on 5", [](Game& g) { OfferCashTrail(g, 5, 0); },
       Choice{Choice::Kind::AsBase},
       [](const Game& g) { return g.shared.gameState == S::HiLoSpinning && g.board.gambleHi; }},
      {"repeat answered no",
       [](Game& g) {
         g.shared.winSeriesRepeat = true;
         g.shared.gameState = S::WinSeriesRepeat;
       },
       Choice{Choice::Kind::Answer, Operation::SpinReels, 0, false},
       [](const Game& g) { return !g.shared.winSeriesRepeat && g.shared.gameState != S::WinSeriesRepeat; }},
  };
  for (const StubCase& c : cases) {
    SCOPED_TRACE(c.name);
    script::HeadlessGame machine(5);
    Game& g = machine.game;
    c.setUp(g);
    if (HasFatalFailure()) return;
    auto stub = std::make_unique<StubScorer>(c.preferred);
    StubScorer& scorer = *stub;
    script::LookaheadPlayer player(9, script::Policy::Sensible, std::move(stub));
    int frames = 0;
    while (!c.pressed(g) && frames < 200) {
      player.BeforeFrame(g);
      if (c.pressed(g)) break;
      g.Frame(kDt);
      ++frames;
    }
    EXPECT_TRUE(c.pressed(g)) << "after " << frames << " frames, in " << StateName(g.shared.gameState);
    EXPECT_EQ(scorer.calls, 1);
    EXPECT_GE(frames, 15) << "it presses after a person's reaction time";
    EXPECT_NE(std::find(scorer.offered.begin(), scorer.offered.end(), c.preferred), scorer.offered.end());
  }
}

// The choices of a decision: every press that would act, and nothing where
// the machine waits for no choice.
TEST(Lookahead, OffersEveryChoiceThatWouldAct) {
  script::HeadlessGame machine(3);
  Game& g = machine.game;
  OfferCashTrail(g, 5, 0);
  Choices offer = script::DecisionChoices(g);
  std::vector<Choice> listed(offer.view().begin(), offer.view().end());
  EXPECT_EQ(listed, (std::vector<Choice>{Press(Operation::CollectTrail), Press(Operation::GambleHi),
                                         Press(Operation::GambleLo)}))
      << "no step without one in hand";
  g.shared.steps = 1;
  EXPECT_EQ(script::DecisionChoices(g).count, 4u);

  g.shared.gameState = S::IdleHold;
  EXPECT_EQ(script::DecisionChoices(g).count, 4u) << "nothing or any two reels";

  g.shared.gameState = S::PickATrail;
  g.shared.trail1 = 0;
  g.shared.trail2 = 7;
  g.shared.trail3 = 9;
  offer = script::DecisionChoices(g);
  listed.assign(offer.view().begin(), offer.view().end());
  EXPECT_EQ(listed, (std::vector<Choice>{Press(NudgeReelOperation(2)), Press(NudgeReelOperation(3))}));

  for (GameState s : {S::Idle, S::Spinning, S::Bonus, S::CashFlash, S::StartScreen}) {
    g.shared.gameState = s;
    EXPECT_EQ(script::DecisionChoices(g).count, 0u) << StateName(s);
  }
}

std::string SnapshotOf(Game& g) {
  std::string text;
  WriteSnapshot(g, text, false);
  return text;
}

std::vector<double> ScoresOf(script::RolloutScorer& scorer, Game& g, const Choices& choices) {
  std::vector<double> scores(choices.count);
  scorer.Score(g, choices.view(), scores);
  return scores;
}

// The amounts behind the three reels are drawn afresh in every rollout: the
// scores of the three picks, and so the pick, are the same whatever the
// machine holds behind them; and scoring changes nothing in the game.
TEST(Lookahead, ItsHiddenCashPickDoesNotDependOnTheHiddenAmounts) {
  script::HeadlessGame machine(11);
  Game& g = machine.game;
  StartHiddenCash(g);
  g.shared.plays = 1;  // short rollouts
  const Choices picks = script::DecisionChoices(g);
  ASSERT_EQ(picks.count, 3u);
  const int amounts[][3] = {{2, 2, 4}, {4, 2, 2}, {2, 4, 2}, {4, 4, 2}};
  std::vector<std::vector<double>> scores;
  for (const auto& a : amounts) {
    g.shared.hiddenCash1 = a[0];
    g.shared.hiddenCash2 = a[1];
    g.shared.hiddenCash3 = a[2];
    const std::string before = SnapshotOf(g);
    script::RolloutScorer scorer(21, script::LookaheadSettings{16, script::Policy::Cautious});
    scores.push_back(ScoresOf(scorer, g, picks));
    EXPECT_EQ(SnapshotOf(g), before) << "scoring left a trace in the game";
  }
  for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_EQ(scores[i], scores[0]) << "amounts " << i;
}

// The lookahead's hi-lo calls, each between Hi and Lo on the number showing,
// win as often as the game's odds for the side it called say, not more: a
// call is won by 12 - n of the 11 numbers other than n for Hi, n - 1 for Lo.
// A player that saw the number coming would win every call. The bound is
// four standard deviations of the number of wins either side of its mean.
TEST(Lookahead, ItsHiLoCallsWinAtTheGamesOdds) {
  constexpr int kCalls = 120;
  double expected = 0, variance = 0;
  int won = 0;
  for (int i = 0; i < kCalls; ++i) {
    script::HeadlessGame machine(1000 + static_cast<std::uint64_t>(i));
    Game& g = machine.game;
    const int number = 1 + i % 12;
    OfferCashTrail(g, number, 0);
    g.shared.plays = 0;  // the game ends with the offer: short rollouts
    Choices calls;
    calls.Add(Press(Operation::GambleHi));
    calls.Add(Press(Operation::GambleLo));
    script::RolloutScorer scorer(static_cast<std::uint64_t>(i),
                                 script::LookaheadSettings{4, script::Policy::Sensible});
    const std::vector<double> scores = ScoresOf(scorer, g, calls);
    const bool hi = scores[0] >= scores[1];
    const double p = (hi ? 12 - number : number - 1) / 11.0;
    expected += p;
    variance += p * (1 - p);
    g.Invoke(hi ? Operation::GambleHi : Operation::GambleLo);
    ASSERT_EQ(g.shared.gameState, S::HiLoSpinning);
    for (int f = 0; f < 200 && g.shared.gameState == S::HiLoSpinning; ++f) g.Frame(kDt);
    if (g.shared.gameState == S::Trail2) ++won;
  }
  const double bound = 4 * std::sqrt(variance);
  EXPECT_LE(won, expected + bound) << "won " << won << " of " << kCalls << " calls, the odds give "
                                   << expected;
  EXPECT_GE(won, expected - bound) << "won " << won << " of " << kCalls << " calls, the odds give "
                                   << expected;
}

// Scoring between two frames leaves the game as it was, at every decision of
// a whole game; and its figures count what it did.
class CheckingScorer final : public script::ChoiceScorer {
 public:
  explicit CheckingScorer(script::RolloutScorer& inner) : inner_(inner) {}
  void Score(Game& g, std::span<const Choice> choices, std::span<double> scores) override {
    const std::string before = WriteSnapshot(g);
    inner_.Score(g, choices, scores);
    if (WriteSnapshot(g) != before) ++traces;
    ++decisions;
  }
  int decisions = 0;
  int traces = 0;

 private:
  script::RolloutScorer& inner_;
};

TEST(Lookahead, ItsThinkingLeavesNoTraceInTheGame) {
  script::HeadlessGame machine(31);
  script::RolloutScorer rollouts(31, script::LookaheadSettings{2, script::Policy::Sensible});
  auto checking = std::make_unique<CheckingScorer>(rollouts);
  CheckingScorer& checker = *checking;
  script::LookaheadPlayer player(31, script::Policy::Sensible, std::move(checking));
  const script::PlayOutcome outcome = script::PlayUntil(
      machine.game, player, script::PlayGoal{S::GameOver, 400'000}, [&] { machine.game.Frame(kDt); });
  ASSERT_TRUE(outcome.reached);
  EXPECT_GT(checker.decisions, 5);
  EXPECT_EQ(checker.traces, 0);
  const script::LookaheadStats& stats = rollouts.stats();
  EXPECT_EQ(stats.decisions, static_cast<std::uint64_t>(checker.decisions));
  EXPECT_LE(stats.separated, stats.decisions);
  EXPECT_LE(stats.overruled, stats.decisions);
  EXPECT_GE(stats.rollouts, 2 * stats.decisions * 2);
  EXPECT_GT(stats.rolloutFrames, stats.rollouts);
}

}  // namespace
}  // namespace ft
