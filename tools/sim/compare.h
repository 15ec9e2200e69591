#pragma once
// Policies compared on the same games. Every policy plays game i from the
// same seed, so the difference between two policies is measured game by
// game (a paired difference, with the game's luck common to both) rather
// than between two runs whose luck differs. This file holds the
// comparison's figures, its text, its run file and the merge of its shards;
// the games themselves are played by Compare (simulator.h).

#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/intervals.h"
#include "tools/sim/json.h"
#include "tools/sim/summary.h"
#include "tools/sim/totals.h"

namespace ft::sim {

inline constexpr std::string_view kCompareFileFormat = "fruit-trails-comparison";
inline constexpr int kCompareFileVersion = 2;  // 2: its runs name their build and rules

inline constexpr std::string_view kPairedMethod =
    "paired difference over the same games (this policy's game minus the first policy's game of the same "
    "seed): normal approximation on the per-game differences, mean -/+ 1.96 sd / sqrt(n), 95 %";

// One policy against the first.
struct PairedFigure {
  std::uint64_t games = 0;
  MeanEstimate bank;       // pounds
  MeanEstimate aboveZero;  // share, -1 to 1
  std::array<MeanEstimate, kEventCount> events{};
  // The width of the bank's interval, paired and as two separate runs of
  // the same games would give it (each run's own spread).
  double pairedWidth = 0;
  double separateWidth = 0;
};

struct CompareFigures {
  std::vector<Summary> perPolicy;
  std::vector<PairedFigure> paired;  // paired[p - 1]: policy p against the first
};

CompareFigures FiguresOf(const CompareTotals& run);

// The run of one policy of a comparison, as a run of its own.
RunTotals RunOfPolicy(const CompareTotals& run, std::size_t policy);

// The printed comparison: each policy's figures side by side, then each
// policy against the first, every interval with its method.
std::string CompareText(const CompareTotals& run);

// The comparison as one self-contained page.
std::string CompareHtml(const CompareTotals& run);

Json CompareFileJson(const CompareTotals& run);

struct CompareRead {
  bool ok = false;
  CompareTotals run;
  std::string error;
};

// Whether a run file's text is a comparison's (by its format), and reads it.
bool IsCompareFile(const Json& file);
CompareRead ReadCompareJson(const Json& file);

// Combines the shards of one comparison (the same policies, seed, games,
// games per machine and shard count; no shard twice).
CompareRead MergeCompares(const std::vector<CompareTotals>& runs);

}  // namespace ft::sim
