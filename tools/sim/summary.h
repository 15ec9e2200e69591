#pragma once
// The figures of a run, worked out once from its totals and then printed as
// text, written as JSON and drawn in the report.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/intervals.h"
#include "tools/sim/json.h"
#include "tools/sim/totals.h"

namespace ft::sim {

inline constexpr std::array<int, 6> kPercentiles = {5, 25, 50, 75, 95, 99};

inline constexpr std::string_view kShareMethod = "Wilson score interval, 95 %";
inline constexpr std::string_view kMeanMethod = "normal approximation, mean -/+ 1.96 sd / sqrt(n), 95 %";
inline constexpr std::string_view kCountMethod =
    "normal approximation on the per-game counts (a game's cluster of events kept together), floored at 0; "
    "when fewer than 10 were seen in all, the exact Poisson (Garwood) interval on the count over the games, "
    "95 %";
inline constexpr std::string_view kPercentileMethod =
    "nearest rank, from the exact histogram of final banks; intervals distribution-free, from the order "
    "statistics whose ranks the binomial distribution gives, at least 95 %";

// The banks at which the summary states the share of games ending at or
// above them.
inline constexpr std::array<int, 10> kBankThresholds = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

struct ShareFigure {
  std::uint64_t games = 0;  // games with at least one
  double share = 0;
  Interval ci;
};

struct EventFigure {
  ShareFigure atLeastOne;
  MeanEstimate perGame;
};

struct SourceFigure {
  std::int64_t pounds = 0;
  double shareOfBank = 0;  // of all the pounds paid
  double perGame = 0;
};

struct PercentileFigure {
  int percent = 0;
  int value = 0;
  int lo = 0;  // the distribution-free interval's ends
  int hi = 0;
  double coverage = 0;
};

struct TailFigure {
  int pounds = 0;
  ShareFigure atLeast;  // games ending with at least this bank
};

struct Summary {
  RunSpec spec;
  BuildIdentity build;
  std::string command;
  std::vector<std::uint32_t> shards;
  bool partial = false;
  std::uint64_t games = 0;
  std::uint64_t unfinished = 0;
  MeanEstimate frames;
  MeanEstimate seconds;
  MeanEstimate bank;
  ShareFigure bankAboveZero;
  std::array<int, kPercentiles.size()> percentiles{};
  std::array<PercentileFigure, kPercentiles.size()> percentileFigures{};
  int median = 0;
  // The share of all the pounds paid that the top 1 % of games (by final
  // bank) took home: a heavy tail shows here when the mean hides it.
  std::uint64_t topGames = 0;
  double topShareOfPounds = 0;
  std::vector<TailFigure> tail;  // the thresholds up to the highest bank
  int lowestBank = 0;
  int highestBank = 0;
  std::array<EventFigure, kEventCount> events{};
  std::array<SourceFigure, kSourceCount> sources{};
  std::int64_t poundsPaid = 0;
};

Summary Summarize(const RunTotals& run);

// The printed summary, every interval with its method.
std::string SummaryText(const Summary& s);

// The figures as JSON (the "summary" member of the run file).
Json SummaryJson(const Summary& s);

// A share of games as a percentage with its interval, with as many digits as
// its bounds need; a share of 0 says how many games saw none and its upper
// bound ("0 in 100000 games: at most 0.0038 %").
std::string ShareText(const ShareFigure& f, std::uint64_t games);

// Whether each game was the first of a fresh machine or K were played in a
// row on one.
std::string MachinesText(const RunSpec& spec);

// "1/1", "3/4", or "0,2,3/4" for merged shards.
std::string ShardsText(const std::vector<std::uint32_t>& shards, std::uint32_t count);

}  // namespace ft::sim
