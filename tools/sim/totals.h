#pragma once
// The totals of a run: whole numbers only (counts, sums, sums of squares and
// the exact histogram of final banks), so that runs on any number of
// threads, and shards run anywhere, add up to the same figures.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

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
  void Merge(const Moments& o) {
    gamesWithAny += o.gamesWithAny;
    sum += o.sum;
    sumOfSquares += o.sumOfSquares;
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
  void Merge(const Totals& other);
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

  std::uint64_t Machines() const;
  std::uint64_t MachinesInShard() const;
  // The run's number of the shard's machine j.
  std::uint64_t MachineIndex(std::uint64_t j) const { return shardIndex + j * shardCount; }
  // The run's number of the first game machine m plays, and how many it plays.
  std::uint64_t FirstGameOf(std::uint64_t machine) const { return machine * PerMachine(); }
  std::uint64_t GamesOn(std::uint64_t machine) const;
  std::uint64_t GamesInShard() const;
  bool operator==(const RunSpec&) const = default;

 private:
  std::uint64_t PerMachine() const { return gamesPerMachine == 0 ? 1 : gamesPerMachine; }
};

// A run, or shards merged: what was asked, which shards are in, and what
// was counted.
struct RunTotals {
  RunSpec spec;                       // shardIndex is that of the first shard in
  std::vector<std::uint32_t> shards;  // the shard indices included, ascending
  bool partial = false;               // stopped early, or shards missing
  Totals totals;
};

}  // namespace ft::sim
