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

std::uint64_t RunSpec::GamesInShard() const {
  if (shardCount == 0 || games <= shardIndex) return 0;
  return (games - 1 - shardIndex) / shardCount + 1;
}

}  // namespace ft::sim
