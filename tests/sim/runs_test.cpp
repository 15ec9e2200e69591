// Whole runs: the figures do not depend on the threads, shards add up to one
// run, the simulator's games are the runner's games, and draws forced by a
// stub come out in the counts.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/pcg32.h"
#include "players/headless_game.h"
#include "reels/strips.h"
#include "script/script_runner.h"
#include "tools/sim/run_file.h"
#include "tools/sim/simulator.h"
#include "tools/sim/summary.h"

namespace ft::sim {
namespace {

using script::Policy;

// Every policy, as their table lists them.
constexpr auto kAllPolicies = [] {
  std::array<Policy, script::kPolicies.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = script::kPolicies[i].policy;
  return all;
}();

RunTotals RunOf(Policy policy, std::uint64_t games, unsigned jobs, std::uint32_t shard = 0,
                std::uint32_t of = 1) {
  SimOptions o;
  o.spec = RunSpec{policy, 20'261'224, games, shard, of};
  // One rollout a choice: how hard the lookahead thinks changes nothing
  // that these runs check, and keeps them quick.
  o.spec.lookahead.rollouts = 1;
  o.jobs = jobs;
  return Simulate(o);
}

// The lookahead plays each choice out to the game's end at every decision,
// the work of a hundred games for each game of its own: a few of its games
// show what these runs check, and the sanitizer builds stay quick.
std::uint64_t GamesFor(Policy policy, std::uint64_t games) {
  return policy == Policy::Lookahead ? games / 5 : games;
}
std::vector<std::uint64_t> GameNumbersFor(Policy policy, std::vector<std::uint64_t> games) {
  if (policy == Policy::Lookahead) games.resize(1);
  return games;
}

TEST(Runs, TheFiguresDoNotDependOnTheThreads) {
  for (Policy policy : kAllPolicies) {
    const std::uint64_t games = GamesFor(policy, 40);
    const RunTotals one = RunOf(policy, games, 1);
    EXPECT_EQ(one.totals.games, games);
    EXPECT_FALSE(one.partial);
    for (unsigned jobs : {3u, 8u}) {
      const RunTotals many = RunOf(policy, games, jobs);
      EXPECT_EQ(many.totals, one.totals) << script::InfoOf(policy).name << " on " << jobs << " threads";
      EXPECT_EQ(SummaryText(Summarize(many)), SummaryText(Summarize(one)));
    }
  }
}

TEST(Runs, MergedShardsEqualOneRun) {
  const RunTotals whole = RunOf(Policy::Sensible, 30, 4);
  std::vector<RunTotals> shards;
  for (std::uint32_t k : {2u, 0u, 3u, 1u}) {
    // Through the file, as shards run elsewhere come back.
    const RunRead read = ReadRunFile(RunFileJson(RunOf(Policy::Sensible, 30, 2, k, 4)).Write());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.run.totals.games, k < 2 ? 8u : 7u);  // 30 games dealt round four shards
    shards.push_back(read.run);
  }
  const RunRead merged = MergeRuns(shards);
  ASSERT_TRUE(merged.ok) << merged.error;
  EXPECT_FALSE(merged.run.partial);
  EXPECT_EQ(merged.run.totals, whole.totals);
  EXPECT_EQ(SummaryJson(Summarize(merged.run)).Write(), SummaryJson(Summarize(whole)).Write());
}

// Games in a row on one machine: the same figures on any threads and
// through shards of machines; each machine's first game is the fresh
// machine's game of that seed, while the games after it carry over what a
// new game does not reset and so are other games.
TEST(Runs, GamesInARowOnOneMachine) {
  auto run = [](std::uint64_t games, std::uint32_t perMachine, unsigned jobs, std::uint32_t shard = 0,
                std::uint32_t of = 1) {
    SimOptions o;
    o.spec = RunSpec{Policy::Random, 20'261'224, games, shard, of, perMachine};
    o.jobs = jobs;
    return Simulate(o);
  };
  const RunTotals rows = run(14, 4, 1);  // machines of 4, 4, 4 and 2 games
  EXPECT_EQ(rows.totals.games + rows.totals.unfinished, 14u);
  EXPECT_EQ(run(14, 4, 5).totals, rows.totals);
  std::vector<RunTotals> shards;
  for (std::uint32_t k : {1u, 0u, 2u}) {
    const RunRead read = ReadRunFile(RunFileJson(run(14, 4, 2, k, 3)).Write());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.run.spec.gamesPerMachine, 4u);
    EXPECT_EQ(read.run.totals.games, k == 0 ? 6u : 4u);  // machines 0 and 3; 1; 2
    shards.push_back(read.run);
  }
  const RunRead merged = MergeRuns(shards);
  ASSERT_TRUE(merged.ok) << merged.error;
  EXPECT_EQ(merged.run.totals, rows.totals);

  EXPECT_EQ(run(1, 4, 1).totals, run(1, 1, 1).totals);
  // Every policy plays on: its later games end as its first ones do.
  for (const script::PolicyInfo& info : script::kPolicies) {
    SimOptions o;
    o.spec = RunSpec{info.policy, 5, 6, 0, 1, 3};
    o.jobs = 2;
    EXPECT_EQ(Simulate(o).totals.games, 6u) << info.name;
  }
  EXPECT_NE(rows.totals, run(14, 1, 1).totals);

  shards[0].spec.gamesPerMachine = 2;
  EXPECT_FALSE(MergeRuns(shards).ok);
}

// Every pound the bank gained is put down to one source, and every event
// that is counted per game is counted consistently with the others.
TEST(Runs, TheSourcesAccountForEveryPound) {
  for (Policy policy : kAllPolicies) {
    const RunTotals run = RunOf(policy, GamesFor(policy, 60), 4);
    const Totals& t = run.totals;
    std::int64_t pounds = 0;
    for (std::int64_t p : t.bankBySource) pounds += p;
    EXPECT_EQ(pounds, t.bank.sum) << script::InfoOf(policy).name;
    EXPECT_EQ(t.bankBySource[Index(Source::Other)], 0) << script::InfoOf(policy).name;
    std::int64_t bonusOutcomes = 0;
    for (Event e : {Event::Boost, Event::SuperBoost, Event::NumbersInView, Event::DoubleTrail, Event::BigShot,
                    Event::Respin, Event::Stepper}) {
      bonusOutcomes += t.events[Index(e)].sum;
    }
    EXPECT_GT(bonusOutcomes, 0) << script::InfoOf(policy).name;
    EXPECT_LE(t.events[Index(Event::JackpotRepeatTaken)].sum, t.events[Index(Event::JackpotRepeatOffer)].sum);
  }
}

// The bonus outcomes of the event table are the bonus reel's own names, in
// its order.
TEST(Runs, BonusEventsFollowTheBonusReel) {
  script::HeadlessGame machine;
  for (std::size_t i = 0; i < machine.game.reel.bonusArray.size(); ++i) {
    EXPECT_EQ(kEvents[Index(Event::Boost) + i].label, machine.game.reel.bonusArray[i]);
    EXPECT_EQ(kEvents[Index(Event::Boost) + i].group, Group::Bonus);
  }
}

// The same policy and game seed through the scripted runner's engine, on a
// host with the simulator's frame, plays the same game press for press.
TEST(Runs, GamesEqualThoseOfTheRunner) {
  std::vector<script::PolicyChoice> choices(kAllPolicies.begin(), kAllPolicies.end());
  choices.push_back(*script::ParseChoice("cautious+features=12+steps=yes").choice);
  for (const script::PolicyChoice& policy : choices) {
    for (std::uint64_t i : GameNumbersFor(policy.policy, {0, 1, 7})) {
      const std::uint64_t seed = GameSeed(99, i);
      const GameResult sim = PlayGame(policy, seed);
      ASSERT_TRUE(sim.ended);

      script::HeadlessGame run(seed);
      script::ScriptHost host(run.game, run.platform.random, run.platform.store);
      host.frameSeconds = kFrameSeconds;
      std::int64_t frames = 0;
      host.frame = [&](float seconds) {
        ++frames;
        run.game.Frame(seconds);
      };
      const std::string name = script::ChoiceName(policy);
      const std::string text = "player " + name + " " + std::to_string(seed) + "\nplay\nget bank\n";
      std::ostringstream out, err;
      ASSERT_EQ(script::RunScript("game.ft", text, host, out, err), script::kExitOk) << err.str();
      EXPECT_EQ(out.str(), "bank = " + std::to_string(sim.finalBank) + "\n") << name << " game " << i;
      EXPECT_EQ(frames, sim.frames) << name << " game " << i;
    }
  }
}

// A script that sets the simulator's step plays the simulator's game: its
// record is the record the simulator writes for that game, line for line.
TEST(Runs, AScriptAtTheSimulatorsStepRecordsTheSimulatorsGame) {
  for (Policy policy : kAllPolicies) {
    for (std::uint64_t i : GameNumbersFor(policy, {2, 5})) {
      const std::uint64_t seed = GameSeed(99, i);
      const std::string record = RecordedGame(policy, seed);
      ASSERT_FALSE(record.empty());
      script::HeadlessGame run(seed);
      script::ScriptHost host(run.game, run.platform.random, run.platform.store);
      host.frame = [&](float seconds) { run.game.Frame(seconds); };
      const std::string name(script::InfoOf(policy).name);
      const std::string text = "step 1/60\nplayer " + name + " " + std::to_string(seed) + "\nplay\n";
      std::ostringstream out, err;
      ASSERT_EQ(script::RunScript("game.ft", text, host, out, err), script::kExitOk) << err.str();
      EXPECT_EQ(run.game.recorder.Finished(), record) << name << " game " << i;
    }
  }
}

// A random source that lands every spin where the test wants it and leaves
// every other draw to the game's own engine.
class SpinLengths final : public RandomSource {
 public:
  SpinLengths(std::uint64_t seed, int reel1, int reel2, int reel3)
      : engine_(seed), runs_{reel1, reel2, reel3} {}
  int Range(int lo, int hi) override {
    // The three run-length draws of a spin: 40-49, 60-69 and 80-89 positions.
    if (lo == 40 && hi == 50) return runs_[0];
    if (lo == 60 && hi == 70) return runs_[1];
    if (lo == 80 && hi == 90) return runs_[2];
    return engine_.Range(lo, hi);
  }
  RandomPosition Position() const override { return PositionOf(engine_); }
  void SetPosition(const RandomPosition& p) override { SetPositionOf(engine_, p); }

 private:
  Pcg32 engine_;
  int runs_[3];
};

// Every spin runs the reels 43, 69 and 82 positions: from the start (all at
// position 1) the first spin stops at 18, 18, 5 (Bar, Lemon, Cherry, marks 2,
// 0, 0: no bonus, no offer) and the second at 9, 9, 9, three Bars, which puts
// the cash trail on offer at £50. Every policy here collects that at once, so
// every game has a cash trail offer and pays at least £50 in line wins.
TEST(Runs, ForcedLineOfBarsComesInEveryGame) {
  for (int reel = 1; reel <= 3; ++reel) {
    ASSERT_EQ(SymbolAt(reel, 9 - 1), 8) << "position 9 shows Bars on reel " << reel;
    ASSERT_EQ(MarkAt(reel, (reel == 3 ? 5 : 18) - 1) == kBonusMark, false);
  }
  ASSERT_EQ((1 + 43 - 1) % 26 + 1, 18);
  ASSERT_EQ((18 + 43 - 1) % 26 + 1, 9);
  ASSERT_EQ((1 + 82 - 1) % 26 + 1, 5);
  ASSERT_EQ((5 + 82 - 1) % 26 + 1, 9);
  for (Policy policy : {Policy::Sensible, Policy::Cautious}) {
    SimOptions o;
    o.spec = RunSpec{policy, 5, 50, 0, 1};
    o.jobs = 4;
    o.makeRandom = [](std::uint64_t seed) { return std::make_unique<SpinLengths>(seed, 43, 69, 82); };
    const RunTotals run = Simulate(o);
    const Totals& t = run.totals;
    ASSERT_EQ(t.games, 50u) << script::InfoOf(policy).name;
    const Summary s = Summarize(run);
    const ShareFigure& offered = s.events[Index(Event::CashTrailOffer)].atLeastOne;
    EXPECT_EQ(offered.games, 50u);
    EXPECT_EQ(offered.share, 1.0);
    EXPECT_EQ(offered.ci.hi, 1.0);
    EXPECT_NEAR(offered.ci.lo, 50.0 / (50.0 + kZ95 * kZ95), 1e-12);  // Wilson at n of n
    EXPECT_GE(t.bankBySource[Index(Source::LineWins)], 50 * 50);
    EXPECT_GE(t.bankHistogram.begin()->first, 50);
    EXPECT_GE(s.percentiles[0], 50);
  }
}

}  // namespace
}  // namespace ft::sim
