#include "tools/sim/report.h"

#include <algorithm>
#include <cstdio>

namespace ft::sim {

namespace {

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Num(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Pct(double share) { return Num(100 * share, 2) + " %"; }

// A bin width of 1, 2 or 5 times a power of ten that puts the banks into
// at most maxBins bins.
int NiceWidth(int span, int maxBins) {
  for (int scale = 1;; scale *= 10) {
    for (int step : {1, 2, 5}) {
      if (span / (step * scale) < maxBins) return step * scale;
    }
  }
}

std::string Histogram(const Totals& t) {
  constexpr int kWidth = 760, kHeight = 260, kLeft = 56, kBottom = 36, kTop = 12;
  if (t.bankHistogram.empty()) return "<p>No games.</p>";
  const int lo = std::min(0, t.bankHistogram.begin()->first);
  const int hi = t.bankHistogram.rbegin()->first;
  const int width = NiceWidth(hi - lo + 1, 80);
  const int first = lo - ((lo % width) + width) % width;
  const int bins = (hi - first) / width + 1;
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(bins));
  for (const auto& [value, count] : t.bankHistogram)
    counts[static_cast<std::size_t>((value - first) / width)] += count;
  const std::uint64_t tallest = *std::max_element(counts.begin(), counts.end());
  const double plotW = kWidth - kLeft - 8, plotH = kHeight - kTop - kBottom;
  const double barW = plotW / bins;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                    "\" height=\"" + std::to_string(kHeight) +
                    "\" role=\"img\" aria-label=\"Histogram of the final bank\">\n";
  svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + Num(kTop + plotH, 1) + "\" x2=\"" +
         std::to_string(kWidth - 8) + "\" y2=\"" + Num(kTop + plotH, 1) + "\" stroke=\"#333\"/>\n";
  for (int b = 0; b < bins; ++b) {
    const double h =
        tallest == 0 ? 0 : plotH * static_cast<double>(counts[static_cast<std::size_t>(b)]) / tallest;
    const int from = first + b * width;
    svg += "<rect x=\"" + Num(kLeft + b * barW, 2) + "\" y=\"" + Num(kTop + plotH - h, 2) + "\" width=\"" +
           Num(std::max(barW - 1, 0.5), 2) + "\" height=\"" + Num(h, 2) +
           "\" fill=\"#c0392b\"><title>&#163;" + std::to_string(from) +
           (width > 1 ? " to &#163;" + std::to_string(from + width - 1) : "") + ": " +
           std::to_string(counts[static_cast<std::size_t>(b)]) + " games</title></rect>\n";
    if (b % std::max(1, bins / 8) == 0) {
      svg += "<text x=\"" + Num(kLeft + b * barW, 1) + "\" y=\"" + Num(kTop + plotH + 16, 1) +
             "\" font-size=\"11\">&#163;" + std::to_string(from) + "</text>\n";
    }
  }
  svg += "<text x=\"4\" y=\"" + std::to_string(kTop + 10) + "\" font-size=\"11\">" + std::to_string(tallest) +
         "</text>\n<text x=\"4\" y=\"" + Num(kTop + plotH, 1) + "\" font-size=\"11\">0</text>\n";
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kHeight - 4) +
         "\" font-size=\"12\">final bank, bins of &#163;" + std::to_string(width) +
         "; bar height: games</text>\n";
  return svg + "</svg>\n";
}

// One horizontal bar per row, with an optional interval drawn across it.
struct Bar {
  std::string label;
  double value;
  Interval ci;
  bool withInterval;
  std::string text;
};

std::string Bars(const std::vector<Bar>& bars, double top, std::string_view aria) {
  constexpr int kWidth = 760, kLabel = 210, kRow = 18, kRight = 120;
  const int height = static_cast<int>(bars.size()) * kRow + 8;
  const double plotW = kWidth - kLabel - kRight;
  auto x = [&](double v) { return kLabel + (top <= 0 ? 0 : plotW * std::clamp(v / top, 0.0, 1.0)); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                    "\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"" + Escape(aria) +
                    "\">\n";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    const double y = 4 + static_cast<double>(i) * kRow;
    svg += "<text x=\"0\" y=\"" + Num(y + 12, 1) + "\" font-size=\"12\">" + Escape(b.label) + "</text>\n";
    svg += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + Num(y + 2, 1) + "\" width=\"" +
           Num(x(b.value) - kLabel, 2) + "\" height=\"12\" fill=\"#2e86c1\"/>\n";
    if (b.withInterval) {
      svg += "<line x1=\"" + Num(x(b.ci.lo), 2) + "\" y1=\"" + Num(y + 8, 1) + "\" x2=\"" +
             Num(x(b.ci.hi), 2) + "\" y2=\"" + Num(y + 8, 1) + "\" stroke=\"#111\" stroke-width=\"1.5\"/>\n";
      for (double end : {b.ci.lo, b.ci.hi}) {
        svg += "<line x1=\"" + Num(x(end), 2) + "\" y1=\"" + Num(y + 3, 1) + "\" x2=\"" + Num(x(end), 2) +
               "\" y2=\"" + Num(y + 13, 1) + "\" stroke=\"#111\"/>\n";
      }
    }
    svg += "<text x=\"" + std::to_string(kWidth - kRight + 6) + "\" y=\"" + Num(y + 12, 1) +
           "\" font-size=\"12\">" + Escape(b.text) + "</text>\n";
  }
  return svg + "</svg>\n";
}

std::string Row(std::initializer_list<std::string> cells) {
  std::string r = "<tr>";
  bool first = true;
  for (const std::string& c : cells) {
    r += first ? "<th>" + c + "</th>" : "<td>" + c + "</td>";
    first = false;
  }
  return r + "</tr>\n";
}

std::string MeanCell(const MeanEstimate& e, int d) {
  return Num(e.mean, d) + " (" + Num(e.ci.lo, d) + " to " + Num(e.ci.hi, d) + ")";
}

}  // namespace

std::string ReportHtml(const Summary& s, const Totals& t) {
  const script::PolicyInfo& policy = script::InfoOf(s.spec.policy);
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Fruit Trails payout report</title>\n<style>\n"
      "body{font-family:sans-serif;max-width:800px;margin:2em auto;color:#222}\n"
      "table{border-collapse:collapse;margin:1em 0}td,th{padding:2px 10px;text-align:left;border-bottom:1px "
      "solid #ddd}\n"
      "td{font-variant-numeric:tabular-nums}.partial{background:#fdd;padding:.5em;font-weight:bold}\n"
      "</style>\n</head>\n<body>\n<h1>Fruit Trails payout report</h1>\n";
  if (s.partial) {
    h += "<p class=\"partial\">Partial: these figures cover only the " + std::to_string(s.games) +
         " games finished (the run was stopped, or shards are missing).</p>\n";
  }
  h += "<p>" + std::to_string(s.games) +
       " whole games, start screen to game over, played by the real game at a fixed " +
       "step of 1/60 s. Policy <b>" + Escape(policy.name) + "</b>, seed " + std::to_string(s.spec.seed) +
       ", games 0 to " + std::to_string(s.spec.games - 1) + " (shards " +
       ShardsText(s.shards, s.spec.shardCount) + ").</p>\n";
  h += "<p><b>" + Escape(policy.name) + ":</b> " + Escape(policy.rule) + "</p>\n";
  if (s.unfinished > 0) {
    h += "<p class=\"partial\">" + std::to_string(s.unfinished) +
         " games did not reach game over and are left out.</p>\n";
  }
  h += "<table>\n" + Row({"games", std::to_string(s.games)}) +
       Row({"frames per game", MeanCell(s.frames, 1)}) +
       Row({"seconds of play per game", MeanCell(s.seconds, 2)}) +
       Row({"final bank, mean (&#163;)", MeanCell(s.bank, 2)}) +
       Row({"final bank, sd (&#163;)", Num(s.bank.sd, 2)});
  std::string pct;
  for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
    pct += "p" + std::to_string(kPercentiles[i]) + " &#163;" + std::to_string(s.percentiles[i]) + ", ";
  }
  h += Row({"final bank, percentiles", pct + "max &#163;" + std::to_string(s.highestBank)}) +
       Row({"games ending above &#163;0", Pct(s.bankAboveZero.share) + " (" + Pct(s.bankAboveZero.ci.lo) +
                                              " to " + Pct(s.bankAboveZero.ci.hi) + ")"}) +
       "</table>\n";

  h += "<h2>Final bank</h2>\n" + Histogram(t);

  h += "<h2>Games with at least one</h2>\n<p>Bars: share of games; lines: 95 % interval (" +
       std::string(kShareMethod) + ").</p>\n";
  std::vector<Bar> rates;
  double topRate = 0;
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    rates.push_back(
        {std::string(e.label), f.atLeastOne.share, f.atLeastOne.ci, true, Pct(f.atLeastOne.share)});
    topRate = std::max(topRate, f.atLeastOne.ci.hi);
  }
  h += Bars(rates, topRate, "Share of games with each event");

  h += "<h2>Bank by source</h2>\n";
  std::vector<Bar> sources;
  double topSource = 0;
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    if (src.source == Source::Other && f.pounds == 0) continue;
    sources.push_back({std::string(src.label), f.perGame, {}, false, "£" + Num(f.perGame, 3) + " a game"});
    topSource = std::max(topSource, f.perGame);
  }
  h += Bars(sources, topSource, "Pounds per game by source");

  h += "<h2>Figures</h2>\n<table>\n" +
       Row({"event", "games with one (Wilson 95 %)", "per game (normal 95 %)"});
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    h += Row(
        {Escape(e.label),
         Pct(f.atLeastOne.share) + " (" + Pct(f.atLeastOne.ci.lo) + " to " + Pct(f.atLeastOne.ci.hi) + ")",
         MeanCell(f.perGame, 4)});
  }
  h += "</table>\n<table>\n" + Row({"source", "pounds", "share", "per game", "what it counts"});
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    h += Row({Escape(src.label), std::to_string(f.pounds), Pct(f.shareOfBank), Num(f.perGame, 3),
              Escape(src.meaning)});
  }
  h += "</table>\n<p>Intervals are 95 %. Shares of games: " + std::string(kShareMethod) +
       ". Means: " + std::string(kMeanMethod) + ". Percentiles: " + std::string(kPercentileMethod) +
       ".</p>\n</body>\n</html>\n";
  return h;
}

}  // namespace ft::sim
