#pragma once
// The totals of a run: whole numbers only (counts, sums, sums of squares and
// the exact histogram of final banks), so that runs on any number of
// threads, and shards run anywhere, add up to the same figures.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "players/lookahead.h"
#include "players/policies.h"
#include "tools/sim/tally.h"

namespace ft::sim {

// A quantity observed once per game.
struct Moments {
  std::uint64_t gamesWithAny = 0;  // games in which it was above 0
  std::int64_t sum = 0;
  std::int64_t sumOfSquares = 0;

  void Add(std::int64_t x) {
    gamesWithAny += x > 0 ? 1 : 0;
    sum += x;
    sumOfSquares += x * x;
  }
  // Adds another run's totals; false, with nothing changed, when a total
  // would not fit in 64 bits.
  bool Merge(const Moments& o) {
    Moments m;
    if (__builtin_add_overflow(gamesWithAny, o.gamesWithAny, &m.gamesWithAny) ||
        __builtin_add_overflow(sum, o.sum, &m.sum) ||
        __builtin_add_overflow(sumOfSquares, o.sumOfSquares, &m.sumOfSquares)) {
      return false;
    }
    *this = m;
    return true;
  }
  bool operator==(const Moments&) const = default;
};

struct Totals {
  std::uint64_t games = 0;       // games played to game over and counted
  std::uint64_t unfinished = 0;  // games the frame bound cut off, left out of every figure
  Moments frames;
  Moments bank;
  std::map<int, std::uint64_t> bankHistogram;  // final bank -> games
  std::array<Moments, kEventCount> events{};
  std::array<std::int64_t, kSourceCount> bankBySource{};

  void Add(const GameResult& game);
  // Adds another run's totals. When a total would not fit in 64 bits the
  // totals are left as they were and the answer names that total
  // ("totals.frames"), as the run file does.
  [[nodiscard]] std::optional<std::string> Merge(const Totals& other);
  bool operator==(const Totals&) const = default;
};

// Which games a run plays. The run's games 0..games-1 are played on
// machines of gamesPerMachine games each, one after another, as a person
// plays game after game on one machine (what a new game does not reset
// carries over): machine m plays games m K to m K + K - 1 (the last one
// fewer when K does not divide the games). A shard holds the machines m with
// m mod shardCount equal to shardIndex (all of them when shardCount is 1).
// With one game a machine, machine m is game m.
struct RunSpec {
  script::Policy policy = script::Policy::Sensible;
  std::uint64_t seed = 1;
  std::uint64_t games = 0;
  std::uint32_t shardIndex = 0;
  std::uint32_t shardCount = 1;
  std::uint32_t gamesPerMachine = 1;
  std::optional<script::PlayRules> rules = std::nullopt;  // the policy's rules when changed from the preset's
  // How the lookahead plays, when it is the policy or one of those compared.
  script::LookaheadSettings lookahead{};

  std::uint64_t Machines() const;
  std::uint64_t MachinesInShard() const;
  // The run's number of the shard's machine j.
  std::uint64_t MachineIndex(std::uint64_t j) const { return shardIndex + j * shardCount; }
  // The run's number of the first game machine m plays, and how many it plays.
  std::uint64_t FirstGameOf(std::uint64_t machine) const { return machine * PerMachine(); }
  std::uint64_t GamesOn(std::uint64_t machine) const;
  std::uint64_t GamesInShard() const;
  script::PolicyChoice Choice() const { return {policy, rules}; }
  void SetChoice(const script::PolicyChoice& c) {
    policy = c.policy;
    rules = c.rules;
  }
  bool operator==(const RunSpec&) const = default;

 private:
  std::uint64_t PerMachine() const { return gamesPerMachine == 0 ? 1 : gamesPerMachine; }
};

// The build that played a run: the game's version and the hash of the
// core's sources and tables, as its game records carry them, and a hash of
// the simulator's players and counts. Runs of different builds may differ
// game by game, so their files never merge.
struct BuildIdentity {
  std::string gameVersion;
  std::string coreHash;
  std::string simulatorHash;
  bool operator==(const BuildIdentity&) const = default;
};

// This program's build.
BuildIdentity ThisBuild();
// "version 0.1.0, core 0123456789abcdef, simulator fedcba9876543210".
std::string BuildText(const BuildIdentity& build);

// A run, or shards merged: what was asked, which shards are in, and what
// was counted.
struct RunTotals {
  BuildIdentity build = ThisBuild();  // the build that played it (a merge: its files')
  RunSpec spec;                       // shardIndex is that of the first shard in
  std::vector<std::uint32_t> shards;  // the shard indices included, ascending
  bool partial = false;               // stopped early, or shards missing
  std::string command;                // the command line that made it, for the report and run file
  Totals totals;
};

// One policy against the first of a comparison over the same games: the
// per-game differences (this policy's minus the first's) of the final bank,
// of the bank's being above 0 and of each event's coming at least once, and
// the two banks themselves, over the games both policies finished.
struct PairedTotals {
  std::uint64_t games = 0;
  Moments bank;
  Moments aboveZero;
  std::array<Moments, kEventCount> events{};
  Moments firstBank;
  Moments thisBank;

  void Add(const GameResult& first, const GameResult& other);
  // Adds another's totals; as Totals::Merge, the name of a total that would
  // not fit in 64 bits ("bank"), with nothing changed.
  [[nodiscard]] std::optional<std::string> Merge(const PairedTotals& other);
  bool operator==(const PairedTotals&) const = default;
};

// A comparison, or shards of one merged: each policy's totals, and each
// policy after the first paired with the first.
struct CompareTotals {
  BuildIdentity build = ThisBuild();
  RunSpec spec;  // policy: the first policy
  std::vector<script::PolicyChoice> policies;
  std::vector<std::uint32_t> shards;
  bool partial = false;
  std::string command;
  std::vector<Totals> perPolicy;
  std::vector<PairedTotals> paired;  // paired[p - 1]: policies[p] against policies[0]

  // Adds another's totals (the same policies) to these; as Totals::Merge,
  // the name of a total that would not fit in 64 bits, with nothing changed.
  [[nodiscard]] std::optional<std::string> MergeTotals(const CompareTotals& other);
};

}  // namespace ft::sim
