#include "tools/sim/summary.h"

#include <cstdio>

#include "tools/sim/simulator.h"

namespace ft::sim {

namespace {

ShareFigure ShareOf(std::uint64_t games, std::uint64_t of) {
  ShareFigure f;
  f.games = games;
  f.share = of == 0 ? 0 : static_cast<double>(games) / static_cast<double>(of);
  f.ci = WilsonInterval(games, of);
  return f;
}

MeanEstimate MeanOf(const Moments& m, std::uint64_t n) { return NormalMean(n, m.sum, m.sumOfSquares); }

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

Summary Summarize(const RunTotals& run) {
  const Totals& t = run.totals;
  Summary s;
  s.spec = run.spec;
  s.shards = run.shards;
  s.partial = run.partial;
  s.games = t.games;
  s.unfinished = t.unfinished;
  s.frames = MeanOf(t.frames, t.games);
  s.seconds = Scaled(s.frames, static_cast<double>(kFrameSeconds));
  s.bank = MeanOf(t.bank, t.games);
  s.bankAboveZero = ShareOf(t.bank.gamesWithAny, t.games);
  for (std::size_t i = 0; i < kPercentiles.size(); ++i)
    s.percentiles[i] = Percentile(t.bankHistogram, kPercentiles[i]);
  if (!t.bankHistogram.empty()) {
    s.lowestBank = t.bankHistogram.begin()->first;
    s.highestBank = t.bankHistogram.rbegin()->first;
  }
  for (std::size_t i = 0; i < kEventCount; ++i) {
    s.events[i].atLeastOne = ShareOf(t.events[i].gamesWithAny, t.games);
    s.events[i].perGame = MeanOf(t.events[i], t.games);
  }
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
  out += "Fruit Trails simulation: policy " + std::string(script::InfoOf(s.spec.policy).name) + ", seed " +
         std::to_string(s.spec.seed) + ", games 0 to " + std::to_string(s.spec.games - 1) + " (shards " +
         ShardsText(s.shards, s.spec.shardCount) + "), a frame every 1/60 s\n";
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
  out += Pad("  percentiles", 28);
  for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
    out.append("p").append(std::to_string(kPercentiles[i])).append(" ");
    out.append(std::to_string(s.percentiles[i])).append("  ");
  }
  out += "max " + std::to_string(s.highestBank) + "\n";
  out += Pad("  games ending above 0", 28) + Fixed(100 * s.bankAboveZero.share, 2) + " %  (" +
         Fixed(100 * s.bankAboveZero.ci.lo, 2) + " to " + Fixed(100 * s.bankAboveZero.ci.hi, 2) + ")\n\n";

  out += Pad("", 28) + Pad("games with one, %", 28) + "per game\n";
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    const ShareFigure& a = f.atLeastOne;
    out +=
        Pad(std::string(e.label), 28) +
        Pad(Fixed(100 * a.share, 2) + " (" + Fixed(100 * a.ci.lo, 2) + " to " + Fixed(100 * a.ci.hi, 2) + ")",
            28) +
        Fixed(f.perGame.mean, 4) + " (" + Fixed(f.perGame.ci.lo, 4) + " to " + Fixed(f.perGame.ci.hi, 4) +
        ")\n";
  }
  out += '\n';
  out += Pad("bank by source", 28) + Pad("pounds", 16) + Pad("share", 10) + "per game\n";
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    if (src.source == Source::Other && f.pounds == 0) continue;
    out += Pad(std::string(src.label), 28) + Pad(std::to_string(f.pounds), 16) +
           Pad(Fixed(100 * f.shareOfBank, 2) + " %", 10) + Fixed(f.perGame, 3) + "\n";
  }
  out += "\nIn brackets, 95 % intervals. Shares of games: " + std::string(kShareMethod) +
         ". Means: " + std::string(kMeanMethod) + ". Percentiles: " + std::string(kPercentileMethod) + ".\n";
  return out;
}

Json SummaryJson(const Summary& s) {
  Json o = Json::Object();
  o.Set("games", Json::Unsigned(s.games));
  o.Set("unfinished_games", Json::Unsigned(s.unfinished));
  Json& methods = o.Set("methods", Json::Object());
  methods.Set("share", Json::String(kShareMethod));
  methods.Set("mean", Json::String(kMeanMethod));
  methods.Set("percentile", Json::String(kPercentileMethod));
  o.Set("frames_per_game", MeanJson(s.frames));
  o.Set("seconds_per_game", MeanJson(s.seconds));
  Json& bank = o.Set("final_bank", MeanJson(s.bank));
  Json& pct = bank.Set("percentiles", Json::Object());
  for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
    std::string key = "p";
    key += std::to_string(kPercentiles[i]);
    pct.Set(key, Json::Int(s.percentiles[i]));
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
