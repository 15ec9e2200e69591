/*
 * Turns a run's whole-number totals into estimates with intervals, then writes them as a text
 * table or as JSON. Summarize does the statistics in one pass and fills a Summary; SummaryText and
 * SummaryJson read only that Summary, so both outputs rest on the same figures. The small helpers
 * before them split the same way: some build estimates from counts and sums, the others format
 * numbers or wrap them in JSON. Shares are held as fractions of 1 throughout and become
 * percentages only in the text.
 */
#include "tools/sim/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/sim/simulator.h"

namespace ft::sim {

namespace {

// With no games the share is set to 0 rather than dividing by zero.
ShareFigure ShareOf(std::uint64_t games, std::uint64_t of) {
  ShareFigure f;
  f.games = games;
  f.share = of == 0 ? 0 : static_cast<double>(games) / static_cast<double>(of);
  f.ci = WilsonInterval(games, of);
  return f;
}

MeanEstimate MeanOf(const Moments& m, std::uint64_t n) { return NormalMean(n, m.sum, m.sumOfSquares); }

// Takes the same sums as MeanOf but gets its interval by the count method, which changes to an
// exact Poisson interval when few events were seen and the normal approximation would be poor.
MeanEstimate CountOf(const Moments& m, std::uint64_t n) { return CountPerGame(n, m.sum, m.sumOfSquares); }

// The games of the top 1 % by final bank (at least one game) and their
// share of all the pounds the games ended with.
double TopShareOfPounds(const std::map<int, std::uint64_t>& histogram, std::uint64_t games,
                        std::uint64_t* top) {
  *top = games == 0 ? 0 : (games + 99) / 100;
  // The group's size is rounded up, so 250 games give (250 + 99) / 100 = 3 and a single game gives
  // 1.
  long double all = 0, taken = 0;
  for (const auto& [bank, count] : histogram) all += static_cast<long double>(bank) * count;
  // Walks the banks from the highest down until the group is full, taking only part of the last
  // bank's games if need be. With 200 games at 0, 48 at 10 and 2 at 50, the top 3 are both 50s and
  // one 10: 110 of 580 pounds, a share of about 0.19.
  std::uint64_t left = *top;
  for (auto it = histogram.rbegin(); it != histogram.rend() && left > 0; ++it) {
    const std::uint64_t take = std::min(left, it->second);
    taken += static_cast<long double>(it->first) * take;
    left -= take;
  }
  // Covers both an empty histogram and one where every game ended with 0.
  return all <= 0 ? 0 : static_cast<double>(taken / all);
}

// A constant factor scales the mean, the deviation and both interval ends alike. It must not be
// negative, or lo and hi would change places.
MeanEstimate Scaled(MeanEstimate e, double by) {
  e.mean *= by;
  e.sd *= by;
  e.ci.lo *= by;
  e.ci.hi *= by;
  return e;
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Enough decimals for a percentage that its smallest non-zero figure shows
// two significant digits.
int PercentDecimals(double smallestPercent) {
  // Zero has to leave here, before the logarithm. Below 1 the count follows the leading zeros:
  // 0.0038 gives ceil(2.42) + 1 = 4 decimals, 0.05 gives ceil(1.30) + 1 = 3, printed as 0.050.
  if (smallestPercent <= 0 || smallestPercent >= 1) return 2;
  return std::clamp(static_cast<int>(std::ceil(-std::log10(smallestPercent))) + 1, 2, 9);
}

// Text already as wide as the column comes back whole, never cut, so an overlong cell pushes the
// rest of its row to the right.
std::string Pad(std::string s, std::size_t width, bool right = false) {
  if (s.size() >= width) return s;
  const std::string fill(width - s.size(), ' ');
  return right ? fill + s : s + fill;
}

std::string MeanLine(const MeanEstimate& e, int decimals) {
  return Fixed(e.mean, decimals) + "  (" + Fixed(e.ci.lo, decimals) + " to " + Fixed(e.ci.hi, decimals) +
         ")  sd " + Fixed(e.sd, decimals);
}

Json IntervalJson(const Interval& i) {
  Json a = Json::Array();
  a.Push(Json::Real(i.lo));
  a.Push(Json::Real(i.hi));
  return a;
}

Json MeanJson(const MeanEstimate& e) {
  Json o = Json::Object();
  o.Set("mean", Json::Real(e.mean));
  o.Set("sd", Json::Real(e.sd));
  o.Set("ci95", IntervalJson(e.ci));
  return o;
}

// The share and its interval stay fractions here, where the text shows percentages.
Json ShareJson(const ShareFigure& f) {
  Json o = Json::Object();
  o.Set("games", Json::Unsigned(f.games));
  o.Set("share", Json::Real(f.share));
  o.Set("ci95", IntervalJson(f.ci));
  return o;
}

}  // namespace

std::string ShardsText(const std::vector<std::uint32_t>& shards, std::uint32_t count) {
  std::string text;
  for (std::size_t i = 0; i < shards.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(shards[i]);
  }
  return text + "/" + std::to_string(count);
}

std::string MachinesText(const RunSpec& spec) {
  // A count of 0 reads as 1, as RunSpec does when it works out which games a machine plays.
  if (spec.gamesPerMachine <= 1) return "each game the first of a fresh machine";
  return std::to_string(spec.gamesPerMachine) +
         " games in a row on each machine (what a new game does not reset carries over)";
}

std::string ShareText(const ShareFigure& f, std::uint64_t games) {
  if (f.games == 0) {
    const double upper = 100 * f.ci.hi;
    return "0 in " + std::to_string(games) + " games: at most " + Fixed(upper, PercentDecimals(upper)) + " %";
  }
  // The smaller of the share and its lower end sets the decimals for all three numbers. A lower
  // end of 0 is passed over, since it would ask for just 2 decimals and could print a tiny share
  // as 0.00. A share of 0.002 % with a lower end of 0.0005 % gets 5 decimals.
  const int d = PercentDecimals(100 * std::min(f.share, f.ci.lo > 0 ? f.ci.lo : f.share));
  return Fixed(100 * f.share, d) + " % (" + Fixed(100 * f.ci.lo, d) + " to " + Fixed(100 * f.ci.hi, d) + ")";
}

// Some steps build on earlier ones: seconds on frames, the tail on the highest bank, and the
// source shares on the pounds paid. Every per-game figure divides by the finished games; the
// unfinished are only reported.
Summary Summarize(const RunTotals& run) {
  const Totals& t = run.totals;
  Summary s;
  s.spec = run.spec;
  s.build = run.build;
  s.command = run.command;
  s.shards = run.shards;
  s.partial = run.partial;
  s.games = t.games;
  s.unfinished = t.unfinished;
  s.frames = MeanOf(t.frames, t.games);
  s.seconds = Scaled(s.frames, static_cast<double>(kFrameSeconds));
  s.bank = MeanOf(t.bank, t.games);
  s.bankAboveZero = ShareOf(t.bank.gamesWithAny, t.games);
  for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
    s.percentiles[i] = Percentile(t.bankHistogram, kPercentiles[i]);
    // The interval's ends are found as ranks among the sorted games first, then looked up as banks
    // in the histogram, so they are always banks that games really ended with.
    const RankInterval ranks = PercentileRanks(t.games, kPercentiles[i]);
    s.percentileFigures[i] = {kPercentiles[i], s.percentiles[i], ValueOfRank(t.bankHistogram, ranks.lo),
                              ValueOfRank(t.bankHistogram, ranks.hi), ranks.coverage};
  }
  s.median = Percentile(t.bankHistogram, 50);
  s.topShareOfPounds = TopShareOfPounds(t.bankHistogram, t.games, &s.topGames);
  // With no finished games both ends keep their initial 0.
  if (!t.bankHistogram.empty()) {
    s.lowestBank = t.bankHistogram.begin()->first;
    s.highestBank = t.bankHistogram.rbegin()->first;
  }
  for (int pounds : kBankThresholds) {
    // The thresholds ascend, so the first one above the highest bank ends the list, but one row is
    // always kept. A highest bank of 7 gives rows for 1, 2 and 5; a highest bank of 0 still gives
    // the row for 1.
    if (pounds > s.highestBank && !s.tail.empty()) break;
    std::uint64_t atLeast = 0;
    for (auto it = t.bankHistogram.lower_bound(pounds); it != t.bankHistogram.end(); ++it)
      atLeast += it->second;
    s.tail.push_back({pounds, ShareOf(atLeast, t.games)});
  }
  for (std::size_t i = 0; i < kEventCount; ++i) {
    // One set of moments feeds both figures: a game with three of an event counts once in the
    // share and three times in the mean per game.
    s.events[i].atLeastOne = ShareOf(t.events[i].gamesWithAny, t.games);
    s.events[i].perGame = CountOf(t.events[i], t.games);
  }
  // The whole sum is needed before any source's share can be taken. It adds up what the sources
  // paid, not the final banks.
  for (std::int64_t pounds : t.bankBySource) s.poundsPaid += pounds;
  for (std::size_t i = 0; i < kSourceCount; ++i) {
    SourceFigure& f = s.sources[i];
    f.pounds = t.bankBySource[i];
    f.shareOfBank = s.poundsPaid == 0 ? 0 : static_cast<double>(f.pounds) / static_cast<double>(s.poundsPaid);
    f.perGame = t.games == 0 ? 0 : static_cast<double>(f.pounds) / static_cast<double>(t.games);
  }
  return s;
}

std::string SummaryText(const Summary& s) {
  std::string out;
  // The range printed is that of the whole run, even when only some shards are in; the "games" row
  // below gives the number actually counted.
  out += "Fruit Trails simulation: policy " + script::PolicyLabel(s.spec.Choice(), s.spec.lookahead) +
         ", seed " + std::to_string(s.spec.seed) + ", games 0 to " + std::to_string(s.spec.games - 1) +
         " (shards " + ShardsText(s.shards, s.spec.shardCount) + "), a frame every 1/60 s, " +
         MachinesText(s.spec) + "\n";
  if (s.partial)
    out += "PARTIAL: the figures cover only the " + std::to_string(s.games) + " games finished\n";
  if (s.unfinished > 0) {
    out += "WARNING: " + std::to_string(s.unfinished) + " games did not reach game over within " +
           std::to_string(kFrameBound) + " frames and are left out\n";
  }
  out += "\n";
  out += Pad("games", 28) + std::to_string(s.games) + "\n";
  out += Pad("frames per game", 28) + MeanLine(s.frames, 1) + "\n";
  out += Pad("seconds of play per game", 28) + MeanLine(s.seconds, 2) + "\n";
  out += Pad("final bank, pounds", 28) + MeanLine(s.bank, 2) + "\n";
  out += Pad("  median", 28) + std::to_string(s.median) + "\n";
  out += Pad("  top 1 % of games", 28) + std::to_string(s.topGames) + " games took " +
         Fixed(100 * s.topShareOfPounds, 2) + " % of all the pounds\n";
  out += Pad("  percentiles", 28);
  for (const PercentileFigure& p : s.percentileFigures) {
    out += "p" + std::to_string(p.percent) + " " + std::to_string(p.value) + " (" + std::to_string(p.lo) +
           " to " + std::to_string(p.hi) + ")  ";
  }
  out += "max " + std::to_string(s.highestBank) + "\n";
  out += Pad("  games ending above 0", 28) + ShareText(s.bankAboveZero, s.games) + "\n";
  for (const TailFigure& f : s.tail)
    out += Pad("  ending with " + std::to_string(f.pounds) + " or more", 28) + ShareText(f.atLeast, s.games) +
           "\n";
  out += "\n";

  out += Pad("", 28) + Pad("games with one, %", 40) + "per game\n";
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    const ShareFigure& a = f.atLeastOne;
    // The upper end sets the decimals here, with at least 4, so a rare event's bound does not
    // round to zero: 0.00002 gets 6 and prints as 0.000020.
    const int d = std::max(4, PercentDecimals(f.perGame.ci.hi));
    out += Pad(std::string(e.label), 28) + Pad(ShareText(a, s.games), 40) + Fixed(f.perGame.mean, d) + " (" +
           Fixed(f.perGame.ci.lo, d) + " to " + Fixed(f.perGame.ci.hi, d) + ")\n";
  }
  out += '\n';
  out += Pad("bank by source", 28) + Pad("pounds", 16) + Pad("share", 10) + "per game\n";
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    // The row for other sources appears only when it holds pounds; the JSON writes it regardless.
    if (src.source == Source::Other && f.pounds == 0) continue;
    out += Pad(std::string(src.label), 28) + Pad(std::to_string(f.pounds), 16) +
           Pad(Fixed(100 * f.shareOfBank, 2) + " %", 10) + Fixed(f.perGame, 3) + "\n";
  }
  out += "\nIn brackets, 95 % intervals. Shares of games: " + std::string(kShareMethod) +
         ". Means: " + std::string(kMeanMethod) + ". Counts per game: " + std::string(kCountMethod) +
         ". Percentiles: " + std::string(kPercentileMethod) + ".\n";
  if (!s.command.empty()) out += "Made by: " + s.command + "\n";
  out += "Build: " + BuildText(s.build) + "\n";
  return out;
}

// Set hands back a reference to the stored member, which is then filled in place. Each such
// reference is finished with before its parent gets another member; keep to that order when adding
// fields, unless Json is known to keep earlier references valid.
Json SummaryJson(const Summary& s) {
  Json o = Json::Object();
  o.Set("games", Json::Unsigned(s.games));
  o.Set("games_per_machine", Json::Unsigned(s.spec.gamesPerMachine));
  o.Set("unfinished_games", Json::Unsigned(s.unfinished));
  Json& methods = o.Set("methods", Json::Object());
  methods.Set("share", Json::String(kShareMethod));
  methods.Set("mean", Json::String(kMeanMethod));
  methods.Set("count_per_game", Json::String(kCountMethod));
  methods.Set("percentile", Json::String(kPercentileMethod));
  o.Set("frames_per_game", MeanJson(s.frames));
  o.Set("seconds_per_game", MeanJson(s.seconds));
  // The bank's object starts with the mean, deviation and interval, and the fields below are added
  // beside them.
  Json& bank = o.Set("final_bank", MeanJson(s.bank));
  Json& pct = bank.Set("percentiles", Json::Object());
  for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
    std::string key = "p";
    key += std::to_string(kPercentiles[i]);
    pct.Set(key, Json::Int(s.percentiles[i]));
  }
  Json& pctCi = bank.Set("percentile_intervals", Json::Object());
  // Keyed like the percentiles above ("p95"), so a reader can match each value with its interval.
  for (const PercentileFigure& p : s.percentileFigures) {
    Json& one = pctCi.Set("p" + std::to_string(p.percent), Json::Object());
    Json ends = Json::Array();
    ends.Push(Json::Int(p.lo));
    ends.Push(Json::Int(p.hi));
    one.Set("ci", std::move(ends));
    one.Set("coverage", Json::Real(p.coverage));
  }
  bank.Set("median", Json::Int(s.median));
  bank.Set("top_1_percent_games", Json::Unsigned(s.topGames));
  bank.Set("top_1_percent_share_of_pounds", Json::Real(s.topShareOfPounds));
  // An array rather than fixed keys, because the number of thresholds depends on the highest bank.
  Json& tail = bank.Set("at_least", Json::Array());
  for (const TailFigure& f : s.tail) {
    Json one = Json::Object();
    one.Set("pounds", Json::Int(f.pounds));
    one.Set("games", ShareJson(f.atLeast));
    tail.Push(std::move(one));
  }
  bank.Set("min", Json::Int(s.lowestBank));
  bank.Set("max", Json::Int(s.highestBank));
  bank.Set("above_zero", ShareJson(s.bankAboveZero));
  Json& events = o.Set("events", Json::Object());
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    Json& ev = events.Set(e.key, Json::Object());
    ev.Set("label", Json::String(e.label));
    ev.Set("at_least_one", ShareJson(f.atLeastOne));
    ev.Set("per_game", MeanJson(f.perGame));
  }
  Json& sources = o.Set("bank_by_source", Json::Object());
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    Json& so = sources.Set(src.key, Json::Object());
    so.Set("pounds", Json::Int(f.pounds));
    so.Set("share", Json::Real(f.shareOfBank));
    so.Set("per_game", Json::Real(f.perGame));
    so.Set("meaning", Json::String(src.meaning));
  }
  return o;
}

}  // namespace ft::sim
