/*
 * Folds single games into running totals, joins the totals of separate runs, and works out how a
 * run's games are split over machines and shards. The merges share one pattern: they add into a
 * copy, return the name of the first total that overflows, and assign the copy back only when
 * everything fitted. CompareTotals::MergeTotals builds on the other two merges, and GamesInShard
 * on the machine counts before it.
 */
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
    // A bank that only the other run has is created here at 0. The new entry is in the copy, so a
    // later overflow leaves no trace of it.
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

// Rounds up: 10 games at 3 a machine give (10 + 2) / 3 = 4 machines, and 0 games give 0.
std::uint64_t RunSpec::Machines() const { return (games + PerMachine() - 1) / PerMachine(); }

std::uint64_t RunSpec::MachinesInShard() const {
  const std::uint64_t machines = Machines();
  // Keeps the unsigned subtraction below from wrapping and the division from dividing by 0.
  if (shardCount == 0 || machines <= shardIndex) return 0;
  // With 4 machines in 3 shards, shard 0 gets (4 - 1 - 0) / 3 + 1 = 2, machines 0 and 3, and the
  // other two get 1 each.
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

void PairedTotals::Add(const GameResult& first, const GameResult& other) {
  // A game that either side left unfinished is dropped for both, which keeps the pairs matched.
  if (!first.ended || !other.ended) return;
  games += 1;
  bank.Add(static_cast<std::int64_t>(other.finalBank) - first.finalBank);
  // Gives -1, 0 or 1, so the sum is the games where only the other ended above 0 less those where
  // only the first did.
  aboveZero.Add(static_cast<std::int64_t>(other.finalBank > 0) - (first.finalBank > 0));
  for (std::size_t i = 0; i < kEventCount; ++i)
    events[i].Add(static_cast<std::int64_t>(other.events[i] > 0) - (first.events[i] > 0));
  firstBank.Add(first.finalBank);
  thisBank.Add(other.finalBank);
}

std::optional<std::string> PairedTotals::Merge(const PairedTotals& other) {
  PairedTotals sum = *this;
  if (__builtin_add_overflow(sum.games, other.games, &sum.games)) return "games";
  if (!sum.bank.Merge(other.bank)) return "bank";
  if (!sum.aboveZero.Merge(other.aboveZero)) return "above_zero";
  for (const EventInfo& e : kEvents) {
    if (!sum.events[Index(e.event)].Merge(other.events[Index(e.event)]))
      return "events." + std::string(e.key);
  }
  if (!sum.firstBank.Merge(other.firstBank)) return "first_bank";
  if (!sum.thisBank.Merge(other.thisBank)) return "this_bank";
  *this = sum;
  return std::nullopt;
}

std::optional<std::string> CompareTotals::MergeTotals(const CompareTotals& other) {
  CompareTotals sum = *this;
  for (std::size_t p = 0; p < sum.perPolicy.size() && p < other.perPolicy.size(); ++p) {
    if (auto overflow = sum.perPolicy[p].Merge(other.perPolicy[p])) return overflow;
  }
  for (std::size_t p = 0; p < sum.paired.size() && p < other.paired.size(); ++p) {
    // A name from a policy's own totals goes back as it is, while one from a pair gains a prefix,
    // as in "paired.bank".
    if (auto overflow = sum.paired[p].Merge(other.paired[p])) return "paired." + *overflow;
  }
  *this = std::move(sum);
  return std::nullopt;
}

}  // namespace ft::sim
