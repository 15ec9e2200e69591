#include "tools/sim/totals.h"

namespace ft::sim {

void Totals::Add(const GameResult& game) {
  if (!game.ended) {
    unfinished += 1;
    return;
  }
  games += 1;
  frames.Add(game.frames);
  bank.Add(game.finalBank);
  bankHistogram[game.finalBank] += 1;
  for (std::size_t i = 0; i < kEventCount; ++i) events[i].Add(game.events[i]);
  for (std::size_t i = 0; i < kSourceCount; ++i) bankBySource[i] += game.bankBySource[i];
}

void Totals::Merge(const Totals& other) {
  games += other.games;
  unfinished += other.unfinished;
  frames.Merge(other.frames);
  bank.Merge(other.bank);
  for (const auto& [value, count] : other.bankHistogram) bankHistogram[value] += count;
  for (std::size_t i = 0; i < kEventCount; ++i) events[i].Merge(other.events[i]);
  for (std::size_t i = 0; i < kSourceCount; ++i) bankBySource[i] += other.bankBySource[i];
}

std::uint64_t RunSpec::Machines() const { return (games + PerMachine() - 1) / PerMachine(); }

std::uint64_t RunSpec::MachinesInShard() const {
  const std::uint64_t machines = Machines();
  if (shardCount == 0 || machines <= shardIndex) return 0;
  return (machines - 1 - shardIndex) / shardCount + 1;
}

std::uint64_t RunSpec::GamesOn(std::uint64_t machine) const {
  const std::uint64_t first = FirstGameOf(machine);
  if (first >= games) return 0;
  return games - first < PerMachine() ? games - first : PerMachine();
}

std::uint64_t RunSpec::GamesInShard() const {
  const std::uint64_t machines = MachinesInShard();
  if (machines == 0) return 0;
  // Every machine of the shard is full but perhaps its last.
  return (machines - 1) * PerMachine() + GamesOn(MachineIndex(machines - 1));
}

}  // namespace ft::sim
