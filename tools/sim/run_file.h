#pragma once
// The run file: what --json writes. It holds the summary for people and
// tools, and the run's whole-number totals (the exact histogram of final
// banks included), so that the files of shards run anywhere merge into the
// figures of one run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/files.h"
#include "tools/sim/json.h"
#include "tools/sim/totals.h"

namespace ft::sim {

inline constexpr std::string_view kRunFileFormat = "fruit-trails-simulation";
// Version 2 names the build that played the run and the policy's rules;
// files of version 1 named neither, so they are refused rather than merged
// with runs they may not match.
inline constexpr int kRunFileVersion = 2;
// A run file is a few kilobytes plus a line for each final bank seen;
// millions of different banks would still fit.
inline constexpr script::FileKind kRunFileKind{"a run file", std::size_t{64} << 20};

Json RunFileJson(const RunTotals& run);

// A quantity's moments as the run file holds them, [games with any, sum, sum
// of squares], written and read back (none when not three whole numbers).
Json MomentsJson(const Moments& m);
std::optional<Moments> MomentsFromJson(const Json* v);

struct RunRead {
  bool ok = false;
  RunTotals run;
  std::string error;  // what is wrong and where, when not ok
};

// Reads a run file's text back; the totals must agree with themselves.
RunRead ReadRunFile(std::string_view text);
// The same, from the file's JSON already read (a comparison holds one a policy).
RunRead ReadRunJson(const Json& file);

// Why run belongs to another run than first, which shards of one run share
// (the build, the policy and its rules, the seed, the games, the shard count
// and the games per machine): one clause naming both, or none.
std::optional<std::string> OtherRun(const RunTotals& run, const RunTotals& first);

// Combines the runs of one shard set (same policy, seed, games and shard
// count; no shard twice). Missing shards mark the result partial.
RunRead MergeRuns(const std::vector<RunTotals>& runs);

}  // namespace ft::sim
