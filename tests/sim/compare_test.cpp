// Policies compared on the same games: each policy's games are the ones a
// run of it alone plays, the paired differences are worked game by game,
// and a comparison gives the same figures on any threads and through
// merged shards.

#include "tools/sim/compare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/sim/run_file.h"
#include "tools/sim/simulator.h"

namespace ft::sim {
namespace {

using script::Policy;

CompareTotals CompareOf(std::uint64_t games, unsigned jobs, std::uint32_t shard = 0, std::uint32_t of = 1) {
  CompareOptions o;
  o.spec = RunSpec{Policy::Sensible, 77, games, shard, of};
  o.policies = {Policy::Cautious, Policy::Random, Policy::Sensible};
  o.jobs = jobs;
  return Compare(o);
}

GameResult Game(int bank, bool withJackpot) {
  GameResult r;
  r.ended = true;
  r.finalBank = bank;
  r.events[Index(Event::Jackpot)] = withJackpot ? 2 : 0;
  return r;
}

// Banks 10, 0, 5 against 12, 3, 5: differences 2, 3, 0, mean 5/3, sample
// variance 7/3; the jackpot in games 1 and 2 against game 2 alone: -1, 0, 0.
TEST(Compare, PairedDifferencesOfAWorkedExample) {
  CompareTotals run;
  run.spec.games = 3;
  run.policies = {Policy::Cautious, Policy::Sensible};
  run.perPolicy.resize(2);
  run.paired.resize(1);
  const GameResult first[] = {Game(10, true), Game(0, true), Game(5, false)};
  const GameResult other[] = {Game(12, false), Game(3, true), Game(5, false)};
  for (int g = 0; g < 3; ++g) {
    run.perPolicy[0].Add(first[g]);
    run.perPolicy[1].Add(other[g]);
    run.paired[0].Add(first[g], other[g]);
  }
  // A game only one policy finished is not a pair.
  GameResult stuck;
  run.paired[0].Add(Game(1, false), stuck);
  const PairedFigure f = FiguresOf(run).paired.at(0);
  EXPECT_EQ(f.games, 3u);
  EXPECT_NEAR(f.bank.mean, 5.0 / 3, 1e-12);
  EXPECT_NEAR(f.bank.sd, std::sqrt(7.0 / 3), 1e-12);
  EXPECT_NEAR(f.bank.ci.hi - f.bank.ci.lo, 2 * kZ95 * std::sqrt(7.0 / 3) / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(f.pairedWidth, f.bank.ci.hi - f.bank.ci.lo, 1e-12);
  EXPECT_NEAR(f.events[Index(Event::Jackpot)].mean, -1.0 / 3, 1e-12);
  EXPECT_NEAR(f.aboveZero.mean, 1.0 / 3, 1e-12);  // the second game: 0 against 3
  // Two separate runs: sd of 10, 0, 5 is 5 and of 12, 3, 5 is sqrt(22.33).
  const double separate = 2 * kZ95 * std::sqrt((25.0 + 67.0 / 3) / 3);
  EXPECT_NEAR(f.separateWidth, separate, 1e-9);
}

// The worked example's two policies, in either order: sensible (mean 20/3)
// is the stronger, and is worth 5/3 a game more than cautious, paired:
// 1.96 sd / sqrt(n) = 1.96 sqrt(7/3) / sqrt(3) = 1.73 either side.
TEST(Compare, NamesTheStrongestPolicyAndWhatSkillIsWorth) {
  for (bool cautiousFirst : {true, false}) {
    SCOPED_TRACE(cautiousFirst ? "cautious first" : "sensible first");
    CompareTotals run;
    run.spec.games = 3;
    run.policies = {Policy::Cautious, Policy::Sensible};
    const GameResult cautious[] = {Game(10, true), Game(0, true), Game(5, false)};
    const GameResult sensible[] = {Game(12, false), Game(3, true), Game(5, false)};
    const GameResult* first = cautious;
    const GameResult* other = sensible;
    if (!cautiousFirst) {
      std::swap(run.policies[0], run.policies[1]);
      std::swap(first, other);
    }
    run.perPolicy.resize(2);
    run.paired.resize(1);
    for (int g = 0; g < 3; ++g) {
      run.perPolicy[0].Add(first[g]);
      run.perPolicy[1].Add(other[g]);
      run.paired[0].Add(first[g], other[g]);
    }
    const std::string text = CompareText(run);
    EXPECT_NE(text.find("strongest policy            sensible: mean final bank 6.67 pounds ("),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("what skill is worth         sensible minus cautious, pounds a game, paired over 3 games: "
                  "+1.67 (-0.06 to +3.40)"),
        std::string::npos)
        << text;
  }
}

// Common random numbers: game i of each policy is the game a run of that
// policy alone plays.
TEST(Compare, EachPolicyPlaysTheGamesOfItsOwnRun) {
  const CompareTotals run = CompareOf(24, 3);
  ASSERT_EQ(run.perPolicy.size(), 3u);
  for (std::size_t p = 0; p < run.policies.size(); ++p) {
    SimOptions alone;
    alone.spec = RunSpec{run.policies[p].policy, 77, 24, 0, 1};
    alone.jobs = 2;
    EXPECT_EQ(run.perPolicy[p], Simulate(alone).totals) << script::ChoiceName(run.policies[p]);
  }
  for (const PairedTotals& t : run.paired) {
    EXPECT_EQ(t.games, 24u);
    EXPECT_EQ(t.thisBank.sum - t.firstBank.sum, t.bank.sum);
  }
}

TEST(Compare, ThreadsAndMergedShardsGiveOneComparison) {
  const CompareTotals one = CompareOf(30, 1);
  const CompareTotals eight = CompareOf(30, 8);
  EXPECT_EQ(eight.perPolicy, one.perPolicy);
  EXPECT_EQ(eight.paired, one.paired);
  std::vector<CompareTotals> shards;
  for (std::uint32_t k : {3u, 1u, 0u, 2u}) {
    // Through the file, as shards run elsewhere come back.
    const JsonParse parsed = ParseJson(CompareFileJson(CompareOf(30, 2, k, 4)).Write());
    ASSERT_TRUE(parsed.value);
    const CompareRead read = ReadCompareJson(*parsed.value);
    ASSERT_TRUE(read.ok) << read.error;
    shards.push_back(read.run);
  }
  const CompareRead merged = MergeCompares(shards);
  ASSERT_TRUE(merged.ok) << merged.error;
  EXPECT_FALSE(merged.run.partial);
  EXPECT_EQ(merged.run.perPolicy, one.perPolicy);
  EXPECT_EQ(merged.run.paired, one.paired);
}

TEST(Compare, MergeAndReaderRefuseWhatIsNotOneComparison) {
  std::vector<CompareTotals> shards = {CompareOf(12, 2, 0, 2), CompareOf(12, 2, 1, 2)};
  shards[1].policies[2] = Policy::Cautious;
  EXPECT_FALSE(MergeCompares(shards).ok);
  shards[1] = CompareOf(12, 2, 0, 2);
  const CompareRead twice = MergeCompares(shards);
  EXPECT_FALSE(twice.ok);
  EXPECT_NE(twice.error.find("more than one file"), std::string::npos) << twice.error;

  // A paired entry whose differences disagree with the two banks.
  CompareTotals bad = CompareOf(12, 2);
  bad.paired[0].bank.sum += 1;
  const CompareRead read = ReadCompareJson(*ParseJson(CompareFileJson(bad).Write()).value);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, "paired[0].bank: disagrees with the two banks");

  // The lookahead's settings are part of its run: shards played with other
  // settings are another comparison, and a merge keeps them.
  auto withLookahead = [](int rollouts, std::uint32_t shard, std::uint32_t of = 2) {
    CompareOptions o;
    o.spec = RunSpec{Policy::Sensible, 77, 4, shard, of};
    o.spec.lookahead.rollouts = rollouts;
    o.policies = {Policy::Lookahead, Policy::Cautious};
    o.jobs = 2;
    const CompareTotals run = Compare(o);
    return ReadCompareJson(*ParseJson(CompareFileJson(run).Write()).value).run;
  };
  const CompareRead kept = MergeCompares({withLookahead(1, 0), withLookahead(1, 1)});
  ASSERT_TRUE(kept.ok) << kept.error;
  EXPECT_EQ(kept.run.spec.lookahead.rollouts, 1);
  const CompareTotals whole = withLookahead(1, 0, 1);
  EXPECT_EQ(kept.run.perPolicy, whole.perPolicy) << "the lookahead's shards are its whole run";
  EXPECT_EQ(kept.run.paired, whole.paired);
  EXPECT_NE(CompareText(kept.run).find("policies lookahead (rollouts 1, base climber+odds=6), cautious"),
            std::string::npos);
  EXPECT_EQ(
      MergeCompares({withLookahead(1, 0), withLookahead(2, 1)}).error,
      "file 2 was played by another policy (lookahead (rollouts 2, base climber+odds=6)) than the first file "
      "(lookahead (rollouts 1, base climber+odds=6))");

  // Paired sums each in range whose total is not.
  std::vector<CompareTotals> halves = {CompareOf(12, 2, 0, 2), CompareOf(12, 2, 1, 2)};
  for (CompareTotals& h : halves) h.paired[1].thisBank.sumOfSquares = INT64_MAX / 2 + 1;
  EXPECT_EQ(MergeCompares(halves).error,
            "file 2: paired[1].this_bank: the sum of the files does not fit in 64 bits");
}

}  // namespace
}  // namespace ft::sim
