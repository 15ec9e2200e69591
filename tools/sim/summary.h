#pragma once
// The figures of a run, worked out once from its totals and then printed as
// text, written as JSON and drawn in the report.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/sim/intervals.h"
#include "tools/sim/json.h"
#include "tools/sim/totals.h"

namespace ft::sim {

inline constexpr std::array<int, 6> kPercentiles = {5, 25, 50, 75, 95, 99};

inline constexpr std::string_view kShareMethod = "Wilson score interval, 95 %";
inline constexpr std::string_view kMeanMethod = "normal approximation, mean -/+ 1.96 sd / sqrt(n), 95 %";
inline constexpr std::string_view kPercentileMethod = "nearest rank, from the exact histogram of final banks";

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

struct Summary {
  RunSpec spec;
  std::vector<std::uint32_t> shards;
  bool partial = false;
  std::uint64_t games = 0;
  std::uint64_t unfinished = 0;
  MeanEstimate frames;
  MeanEstimate seconds;
  MeanEstimate bank;
  ShareFigure bankAboveZero;
  std::array<int, kPercentiles.size()> percentiles{};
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

// "1/1", "3/4", or "0,2,3/4" for merged shards.
std::string ShardsText(const std::vector<std::uint32_t>& shards, std::uint32_t count);

}  // namespace ft::sim
