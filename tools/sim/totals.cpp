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

std::optional<std::string> Totals::Merge(const Totals& other) {
  Totals sum = *this;
  if (__builtin_add_overflow(sum.games, other.games, &sum.games)) return "totals.games";
  if (__builtin_add_overflow(sum.unfinished, other.unfinished, &sum.unfinished))
    return "totals.unfinished_games";
  if (!sum.frames.Merge(other.frames)) return "totals.frames";
  if (!sum.bank.Merge(other.bank)) return "totals.bank";
  for (const auto& [value, count] : other.bankHistogram) {
    std::uint64_t& here = sum.bankHistogram[value];
    if (__builtin_add_overflow(here, count, &here)) return "totals.bank_histogram";
  }
  for (const EventInfo& e : kEvents) {
    if (!sum.events[Index(e.event)].Merge(other.events[Index(e.event)])) {
      return "totals.events." + std::string(e.key);
    }
  }
  for (const SourceInfo& s : kSources) {
    std::int64_t& pounds = sum.bankBySource[Index(s.source)];
    if (__builtin_add_overflow(pounds, other.bankBySource[Index(s.source)], &pounds)) {
      return "totals.bank_by_source." + std::string(s.key);
    }
  }
  *this = std::move(sum);
  return std::nullopt;
}

std::uint64_t RunSpec::GamesInShard() const {
  if (shardCount == 0 || games <= shardIndex) return 0;
  return (games - 1 - shardIndex) / shardCount + 1;
}

}  // namespace ft::sim
