// Run files: written totals read back exactly; damaged files and shard sets
// that do not belong together are refused with a reason.

#include "tools/sim/run_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sim/simulator.h"

namespace ft::sim {
namespace {

// A small real run, so that every total is filled in.
RunTotals SmallRun(std::uint32_t shard = 0, std::uint32_t of = 1) {
  SimOptions o;
  o.spec.policy = script::Policy::Random;
  o.spec.seed = 11;
  o.spec.games = 12;
  o.spec.shardIndex = shard;
  o.spec.shardCount = of;
  return Simulate(o);
}

// The fuzz target's seeds are run files this build reads: seeds it refuses
// would leave the target testing the first refusal only.
TEST(RunFile, TheFuzzSeedsAreRunFilesThisBuildReads) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FT_SOURCE_DIR "/tests/fuzz/corpus/run_file")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const RunRead read = ReadRunFile(text.str());
    EXPECT_TRUE(read.ok) << entry.path() << ": " << read.error
                         << " (made again by: fruit-trails-cli simulate --games 6 --json FILE)";
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

TEST(RunFile, TotalsSurviveTheRoundTripExactly) {
  const RunTotals run = SmallRun();
  const RunRead back = ReadRunFile(RunFileJson(run).Write());
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.totals, run.totals);
  EXPECT_EQ(back.run.spec, run.spec);
  EXPECT_EQ(back.run.shards, run.shards);
  EXPECT_EQ(back.run.partial, run.partial);
}

// A policy's changed rules come back as they were, and name the run.
TEST(RunFile, ChangedRulesSurviveTheRoundTrip) {
  RunTotals run = SmallRun();
  run.spec.policy = script::Policy::Sensible;
  run.spec.rules = script::kSensibleRules;
  run.spec.rules->features = 12;
  run.spec.rules->steps = 1;
  const RunRead back = ReadRunFile(RunFileJson(run).Write());
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.spec, run.spec);
  EXPECT_EQ(back.run.build, ThisBuild());
  EXPECT_EQ(script::ChoiceName(back.run.spec.Choice()), "sensible+features=12+steps=yes");
}

// Large whole numbers are kept as written, beyond what a double holds.
TEST(RunFile, SeedsBeyondDoublePrecisionSurvive) {
  RunTotals run = SmallRun();
  run.spec.seed = 18'446'744'073'709'551'557ULL;
  const RunRead back = ReadRunFile(RunFileJson(run).Write());
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.run.spec.seed, run.spec.seed);
}

// Replaces the first occurrence of what in text (which must hold it).
std::string Damaged(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

TEST(RunFile, DamagedFilesAreRefusedWithTheirPlace) {
  const std::string good = RunFileJson(SmallRun()).Write();
  const RunTotals run = SmallRun();
  const Moments& bank = run.totals.bank;
  const std::string bankSums =
      "\"bank\": [" + std::to_string(bank.gamesWithAny) + ", " + std::to_string(bank.sum);
  const std::string oneMore =
      "\"bank\": [" + std::to_string(bank.gamesWithAny) + ", " + std::to_string(bank.sum + 1);
  struct Case {
    std::string name;
    std::string text;
    std::string error;  // the start of the reason
  };
  const Case cases[] = {
      {"empty", "", "line 1, column 1: the document ends early"},
      {"cut short", good.substr(0, good.size() / 2), "line "},
      {"not JSON", "games: 12\n", "line 1, column 1: not a JSON value"},
      {"another file", "{\"format\": \"something else\"}", "not a simulation run file"},
      {"later version", Damaged(good, "\"version\": 2", "\"version\": 3"),
       "version: is 3, this tool reads 2"},
      {"a file that names no build", Damaged(good, "\"version\": 2", "\"version\": 1"),
       "version: is 1, this tool reads 2 (older files do not name the build that played them"},
      {"no build", Damaged(good, "\"build\"", "\"bild\""), "build: missing"},
      {"an empty hash", Damaged(good, "\"core_sources_hash\": \"", "\"core_sources_hash\": \"\", \"x\": \""),
       "build.core_sources_hash: not a name"},
      {"rules for a policy without",
       Damaged(good, "\"policy\": \"random\"", "\"policy\": \"random\", \"policy_rules\": {}"),
       "policy_rules: given for a policy that takes none"},
      {"a name that is not its rules",
       Damaged(Damaged(good, "\"policy\": \"random\"", "\"policy\": \"cautious\""), "\"policy_rule\"",
               "\"policy_choice\": \"cautious\", \"policy_rules\": {\"features\": 0, \"cash\": 0, "
               "\"nudges\": 0, \"hi\": 6, \"odds\": 0, \"steps\": \"no\", \"exchange\": \"no\", \"holds\": "
               "\"pair\", \"repeat\": \"any\"}, \"policy_rule\""),
       "policy_choice: disagrees with policy_rules"},
      {"a policy without its rules", Damaged(good, "\"policy\": \"random\"", "\"policy\": \"cautious\""),
       "policy_rules: missing"},
      {"unknown policy", Damaged(good, "\"policy\": \"random\"", "\"policy\": \"reckless\""),
       "policy: not a known"},
      {"a fraction", Damaged(good, "\"games_requested\": 12", "\"games_requested\": 12.5"),
       "games_requested: not a whole"},
      {"no totals", Damaged(good, "\"totals\"", "\"sums\""), "totals: missing"},
      {"an event missing", Damaged(good, "\"hilo_lost\": [", "\"hilo_lust\": ["),
       "totals.events.hilo_lost: missing"},
      {"sums that disagree", Damaged(good, bankSums, oneMore), "totals.bank_histogram: disagrees"},
      {"shard past the count", Damaged(good, "\"shards\": [0]", "\"shards\": [3]"), "shards: not ascending"},
      {"text after the end", good + "{}", "line "},
      {"a member twice", Damaged(good, "\"seed\": 11", "\"seed\": 11, \"seed\": 12"), "line "},
  };
  for (const Case& c : cases) {
    const RunRead r = ReadRunFile(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.name << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name << ": the reason is one line";
  }
}

// Figures no run can have, each refused with the field at fault: the
// totals of a run file are checked before any sum is made of them.
TEST(RunFile, TotalsOutOfRangeAreRefusedWithTheirField) {
  const std::string good = RunFileJson(SmallRun()).Write();
  const RunTotals run = SmallRun();
  const std::string frames = "\"frames\": [12, " + std::to_string(run.totals.frames.sum);
  const std::string histogram = Damaged(good, "[0, 6]", "[0, 9223372036854775808], [1, 9223372036854775808]");
  struct Case {
    std::string name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"a negative frame sum",
       Damaged(good, frames, "\"frames\": [12, -" + std::to_string(run.totals.frames.sum)),
       "totals.frames: a sum below 0"},
      {"no games asked for", Damaged(good, "\"games_requested\": 12", "\"games_requested\": 0"),
       "games_requested: 0, where a run has 1 game or more"},
      // 2^63 games twice wrap to 0 in 64 bits
      {"games past 64 bits", histogram, "totals.bank_histogram: more games or pounds than 64 bits hold"},
      // shard 1 of 4 of 12 games holds games 1, 5 and 9 only
      {"a shard holding every game",
       Damaged(Damaged(good, "\"shard_count\": 1", "\"shard_count\": 4"), "\"shards\": [0]",
               "\"shards\": [1]"),
       "totals.games: with unfinished_games more than the 3 games of its shards"},
      {"a run holding fewer games than asked",
       Damaged(good, "\"games_requested\": 12", "\"games_requested\": 13"),
       "totals.games: with unfinished_games fewer than the 13 games of its shards"},
  };
  for (const Case& c : cases) {
    const RunRead r = ReadRunFile(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
  // Stopped early, a shard may hold fewer games than its share.
  const RunRead partial =
      ReadRunFile(Damaged(Damaged(good, "\"games_requested\": 12", "\"games_requested\": 13"),
                          "\"partial\": false", "\"partial\": true"));
  EXPECT_TRUE(partial.ok) << partial.error;
}

// Shards whose sums are each in range but whose total is not: the merge
// names the total instead of printing a wrapped one.
TEST(RunFile, AMergeWhoseSumsPass64BitsIsRefused) {
  RunTotals a = SmallRun(0, 2), b = SmallRun(1, 2);
  for (RunTotals* r : {&a, &b}) r->totals.frames.sumOfSquares = INT64_MAX / 2 + 1;
  const RunRead merged = MergeRuns({a, b});
  EXPECT_FALSE(merged.ok);
  EXPECT_EQ(merged.error, "file 2: totals.frames: the sum of the files does not fit in 64 bits");
  // a sum that fits is merged as before
  b.totals.frames.sumOfSquares = INT64_MAX / 2 - 1;
  EXPECT_TRUE(MergeRuns({a, b}).ok);
}

TEST(RunFile, ShardSetsThatDoNotBelongTogetherAreRefused) {
  const RunTotals a = SmallRun(0, 2), b = SmallRun(1, 2);
  RunTotals otherSeed = b;
  otherSeed.spec.seed = 12;
  RunTotals otherPolicy = b;
  otherPolicy.spec.policy = script::Policy::Cautious;
  EXPECT_NE(MergeRuns({a, otherSeed}).error.find("belongs to another run"), std::string::npos);
  EXPECT_EQ(MergeRuns({a, otherPolicy}).error,
            "file 2 was played by another policy (cautious) than the first file (random)");
  // The same policy with other rules plays other games.
  RunTotals cautious = a, bolder = b;
  cautious.spec.policy = bolder.spec.policy = script::Policy::Cautious;
  bolder.spec.rules = script::kCautiousRules;
  bolder.spec.rules->features = 12;
  EXPECT_EQ(MergeRuns({cautious, bolder}).error,
            "file 2 was played by another policy (cautious+features=12) than the first file (cautious)");
  // Another build may play the same seed differently.
  RunTotals otherBuild = b;
  otherBuild.build.coreHash = "0123456789abcdef";
  EXPECT_EQ(MergeRuns({a, otherBuild}).error, "file 2 was made by another build (" +
                                                  BuildText(otherBuild.build) + ") than the first file (" +
                                                  BuildText(a.build) + ")");
  EXPECT_EQ(MergeRuns({a, a}).error, "shard 0 is in more than one file");
  EXPECT_FALSE(MergeRuns({}).ok);
}

TEST(RunFile, AMergeWithShardsMissingIsPartial) {
  const RunRead some = MergeRuns({SmallRun(2, 3), SmallRun(0, 3)});
  ASSERT_TRUE(some.ok) << some.error;
  EXPECT_TRUE(some.run.partial);
  EXPECT_EQ(some.run.shards, (std::vector<std::uint32_t>{0, 2}));
  const RunRead all = MergeRuns({SmallRun(2, 3), SmallRun(0, 3), SmallRun(1, 3)});
  ASSERT_TRUE(all.ok) << all.error;
  EXPECT_FALSE(all.run.partial);
}

}  // namespace
}  // namespace ft::sim
