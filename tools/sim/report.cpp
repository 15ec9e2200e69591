// Index of this file:
// - Text and numbers in HTML and SVG: Escape, Num, TextWidth, Label
// - Axes and ticks: NiceTicks, SvgOpen, Line, Text, LeftAxis, TicksRoom
// - The plots: Histogram, AtLeastCurve, Bars, EventChart
// - The tables' cells: Row, MeanCell
// - The page: ReportHtml

#include "tools/sim/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace ft::sim {

namespace {

// Works byte by byte in a single pass, so an & that already begins an entity is escaped again: a
// text must come here once, and as plain text. UTF-8 letters outside ASCII pass through whole,
// because none of their bytes equals one of these four characters. The single quote is left alone,
// so an attribute filled from here has to be written in double quotes.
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

// Fixed-point text, never an exponent, which keeps coordinates and table figures uniform. The size
// given to snprintf cuts a longer number short at 63 characters instead of writing past the
// buffer.
std::string Num(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Takes a share as a fraction, not as a percentage: 0.1234 gives "12.34 %".
std::string Pct(double share) { return Num(100 * share, 2) + " %"; }

// The plots' common parts. Every plot has its axes drawn with ticks, each
// axis labelled with its unit, and is sized from its longest label, so that
// nothing is cut off at the edges.

// About how wide a text of this many letters is at 12 px in a sans-serif
// face: enough room for any label, not a measurement.
double TextWidth(std::string_view text, double fontSize = 12) {
  // size() counts bytes, so a UTF-8 pound sign counts as two letters and the estimate errs on the
  // wide side. Ten letters at 12 px come to 74.4 px.
  return 0.62 * fontSize * static_cast<double>(text.size());
}

// Tick values 1, 2 or 5 times a power of ten from 0 up to at least top.
std::vector<double> NiceTicks(double top, int most = 6) {
  // The plots divide by the last tick, so an empty or all-zero plot still gets an axis from 0 to
  // 1.
  if (top <= 0) return {0, 1};
  double step = 1;
  while (top / step > most) {
    // The factors 2, 2.5 and 2 lead from 1 to 2, 5 and 10, and the outer loop then repeats them a
    // decade higher. The inner check stops at the first step that leaves at most `most` intervals:
    // for a top of 45 and 6 intervals, 1, 2 and 5 are too fine (9 intervals at 5) and 10 is kept.
    for (double m : {2.0, 2.5, 2.0}) {
      step *= m;
      if (top / step <= most) break;
    }
  }
  while (top / step < most / 2.0 && step > 1e-9 && std::fmod(step, 2) == 0) step /= 2;
  std::vector<double> ticks;
  // Going on for almost one step past top brings in the first tick at or above a whole-number top,
  // without adding another when top is itself a tick. A top of 7 with step 2 ends at 8, and a top
  // of 6 with step 1 ends at 6. The 0.999 leaves a margin for rounding in the repeated additions.
  for (double v = 0; v < top + step * 0.999; v += step) ticks.push_back(v);
  return ticks;
}

// Whole values are written without decimals; others get three below 1 and one from there on, so
// 0.25 reads "0.250" and 2.5 reads "2.5".
std::string Label(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return Num(v, 0);
  return Num(v, v < 1 ? 3 : 1);
}

// Opens the element only; each plot appends the closing tag itself. The viewBox equals the pixel
// size, so one unit in the drawing is one pixel. The aria text is escaped here and must be passed
// in plain.
std::string SvgOpen(double width, double height, std::string_view aria) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width, 0) + "\" height=\"" +
         Num(height, 0) + "\" viewBox=\"0 0 " + Num(width, 0) + " " + Num(height, 0) +
         "\" role=\"img\" aria-label=\"" + Escape(aria) + "\" font-family=\"sans-serif\">\n";
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view stroke = "#333") {
  return "<line x1=\"" + Num(x1, 2) + "\" y1=\"" + Num(y1, 2) + "\" x2=\"" + Num(x2, 2) + "\" y2=\"" +
         Num(y2, 2) + "\" stroke=\"" + std::string(stroke) + "\"/>\n";
}

// The text goes in as it stands, which lets captions carry entities such as the pound sign's; a
// caller with plain text that may hold markup characters escapes it first. `extra` is placed
// inside the opening tag, so it has to begin with a space.
std::string Text(double x, double y, std::string_view text, std::string_view anchor = "start", int size = 12,
                 std::string_view extra = "") {
  return "<text x=\"" + Num(x, 1) + "\" y=\"" + Num(y, 1) + "\" font-size=\"" + std::to_string(size) +
         "\" text-anchor=\"" + std::string(anchor) + "\"" + std::string(extra) + ">" + std::string(text) +
         "</text>\n";
}

// A left axis from y0 (value 0) up to y1 (value top), its ticks' labels
// right-aligned against it, and its name written upright beside them.
std::string LeftAxis(double x, double y0, double y1, const std::vector<double>& ticks, std::string_view name,
                     double labelRoom) {
  const double top = ticks.back();
  std::string svg = Line(x, y0, x, y1);
  for (double v : ticks) {
    // SVG's y grows downwards, so a value is taken off the baseline: with y0 = 232, y1 = 12 and a
    // top of 10, the value 5 lies at 122.
    const double y = y0 - (y0 - y1) * v / top;
    svg += Line(x - 4, y, x, y) + Text(x - 6, y + 4, Label(v), "end", 11);
  }
  const double nameX = x - labelRoom - 10, nameY = (y0 + y1) / 2;
  // The rotation is about the text's own anchor point; without that centre it would turn about the
  // drawing's origin and carry the name elsewhere.
  svg += Text(nameX, nameY, name, "middle", 12,
              " transform=\"rotate(-90 " + Num(nameX, 1) + " " + Num(nameY, 1) + ")\"");
  return svg;
}

// Measures at 11 px, the size at which LeftAxis writes these labels; the two sizes have to change
// together.
double TicksRoom(const std::vector<double>& ticks) {
  double room = 0;
  for (double v : ticks) room = std::max(room, TextWidth(Label(v), 11));
  return room;
}

// The histogram of final banks: £0 in a bar of its own (most policies end
// some games with nothing, and a bin from £0 would hide how many), then bins
// of a round width from £1.
std::string Histogram(const Totals& t) {
  if (t.bankHistogram.empty()) return "<p>No games.</p>";
  // The map is ordered by bank, so its last key is the highest. At least 1 keeps one bin in the
  // plot even when every game ended at £0 or below, and max_element further down needs that bin.
  const int hi = std::max(1, t.bankHistogram.rbegin()->first);
  int width = 1;
  for (int scale = 1; width == 1 && scale < 1'000'000'000; scale *= 10) {
    for (int step : {1, 2, 5}) {
      if (hi / (step * scale) < 60) {
        width = step * scale;
        break;
      }
    }
  }
  // Bins start at £1, so the highest bank is moved down by one before dividing: with a highest
  // bank of 1000 and a width of 20 there are 999 / 20 + 1 = 50 bins, the last from £981 to £1000.
  // The counting loop uses the same shift, which keeps its index within the vector.
  const int bins = (hi - 1) / width + 1;
  std::uint64_t zero = 0, below = 0;
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(bins));
  for (const auto& [value, count] : t.bankHistogram) {
    // Negative banks have no bar. They are counted apart so that the caption can state how many
    // are left out, and they play no part in the height scale.
    if (value < 0)
      below += count;
    else if (value == 0)
      zero += count;
    else
      counts[static_cast<std::size_t>((value - 1) / width)] += count;
  }
  // The £0 bar shares the scale with the bins, so it has to take part in the maximum or it could
  // rise out of the plot.
  const std::uint64_t tallest = std::max(zero, *std::max_element(counts.begin(), counts.end()));
  const std::vector<double> ticks = NiceTicks(static_cast<double>(tallest));
  const double room = TicksRoom(ticks);
  const double left = room + 34, top = 12, plotW = 640, plotH = 220, bottom = 44;
  const double totalW = left + plotW + 16, totalH = top + plotH + bottom;
  // Both widths come to plotW / (bins + 2): the £0 bar takes the first slot, the second stays
  // empty as a gap, and the bins fill the rest. With 50 bins each slot is 640 / 52, about 12.3 px.
  const double zeroW = plotW / (bins + 2), binW = (plotW - 2 * zeroW) / bins;
  const double y0 = top + plotH;
  auto barHeight = [&](std::uint64_t c) { return plotH * static_cast<double>(c) / ticks.back(); };
  std::string svg =
      SvgOpen(totalW, totalH, "Histogram of the final bank, with the games ending at 0 pounds apart");
  svg += LeftAxis(left, y0, top, ticks, "games", room);
  svg += Line(left, y0, left + plotW, y0);
  const double h0 = barHeight(zero);
  svg += "<rect x=\"" + Num(left + 2, 2) + "\" y=\"" + Num(y0 - h0, 2) + "\" width=\"" + Num(zeroW - 4, 2) +
         "\" height=\"" + Num(h0, 2) + "\" fill=\"#7f8c8d\"><title>&#163;0: " + std::to_string(zero) +
         " games</title></rect>\n";
  svg += Line(left + zeroW / 2, y0, left + zeroW / 2, y0 + 4) +
         Text(left + zeroW / 2, y0 + 16, "0", "middle", 11);
  const double start = left + 2 * zeroW;
  for (int b = 0; b < bins; ++b) {
    const std::uint64_t c = counts[static_cast<std::size_t>(b)];
    const double h = barHeight(c);
    const int from = 1 + b * width;
    svg += "<rect x=\"" + Num(start + b * binW, 2) + "\" y=\"" + Num(y0 - h, 2) + "\" width=\"" +
           Num(std::max(binW - 1, 0.5), 2) + "\" height=\"" + Num(h, 2) +
           "\" fill=\"#c0392b\"><title>&#163;" + std::to_string(from) +
           (width > 1 ? " to &#163;" + std::to_string(from + width - 1) : "") + ": " + std::to_string(c) +
           " games</title></rect>\n";
  }
  // Ticks at round pounds along the bins.
  for (double v : NiceTicks(static_cast<double>(bins * width), 8)) {
    // £0 already has its label under the grey bar and has no place on the bins' scale.
    if (v == 0) continue;
    // The first bin's left edge stands for £1, hence v - 1. With bins of £20, the tick for £100
    // lies 99 / 20 = 4.95 bins from the start.
    const double x = start + (v - 1) / width * binW;
    // The last tick may lie beyond the final bin, as NiceTicks runs up to or past its top. The
    // ticks rise, so the first one outside ends the loop; the half pixel allows for rounding.
    if (x > left + plotW + 0.5) break;
    svg += Line(x, y0, x, y0 + 4) + Text(x, y0 + 16, Label(v), "middle", 11);
  }
  std::string caption =
      "final bank (&#163;): the grey bar is &#163;0, then bins of &#163;" + std::to_string(width);
  if (below > 0) caption += "; " + std::to_string(below) + " games below &#163;0 not drawn";
  svg += Text(left + plotW / 2, totalH - 8, caption, "middle", 12);
  return svg + "</svg>\n";
}

// P(final bank >= x) as a step curve, on a log scale of the share so that
// the tail of the rare big banks shows beside the common small ones.
std::string AtLeastCurve(const Totals& t, std::uint64_t games) {
  if (t.bankHistogram.empty() || games == 0) return "<p>No games.</p>";
  const double n = static_cast<double>(games);
  // The rarest share that can occur is one game in n, so the axis goes down to the first power of
  // ten at or below 1 / n: 5000 games give log10 = 3.7 and thus 4 decades, down to 0.01 %. The
  // minimum of 1 keeps a single game from giving an axis of no decades, by which Y would divide.
  const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(n))));
  // A fixed sample label sets the margin here, since the labels are powers of ten and not the
  // ticks that TicksRoom measures.
  const double room = TextWidth("0.0001 %", 11);
  const double left = room + 34, top = 12, plotW = 640, plotH = 220, bottom = 44;
  const double totalW = left + plotW + 16, totalH = top + plotH + bottom;
  const double y0 = top + plotH;
  const int highest = std::max(1, t.bankHistogram.rbegin()->first);
  const std::vector<double> xTicks = NiceTicks(highest, 8);
  const double xTop = xTicks.back();
  // Banks below 0 are drawn at the left edge, so they still count in the shares without leaving
  // the plot.
  auto X = [&](double pounds) { return left + plotW * std::max(0.0, pounds) / xTop; };
  // The share must be above 0, as its logarithm is taken. A share of 1 lies at the top and each
  // tenth of it one decade lower: with 4 decades, 0.01 is halfway down.
  auto Y = [&](double share) { return top + plotH * (-std::log10(share)) / decades; };
  std::string svg = SvgOpen(totalW, totalH, "Share of games ending with at least each bank");
  svg += Line(left, y0, left, top) + Line(left, y0, left + plotW, y0);
  for (int d = 0; d <= decades; ++d) {
    const double y = top + plotH * d / decades;
    const double pct = 100 * std::pow(10.0, -d);
    // Below 1 % the label needs d - 2 decimals to show its single digit: d = 3 gives "0.1 %" and d
    // = 4 gives "0.01 %".
    svg += Line(left - 4, y, left, y) + Line(left, y, left + plotW, y, "#eee") +
           Text(left - 6, y + 4, (pct >= 1 ? Num(pct, 0) : Num(pct, d - 2)) + " %", "end", 11);
  }
  const double nameX = left - room - 10, nameY = (y0 + top) / 2;
  svg += Text(nameX, nameY, "games ending with at least x (log scale)", "middle", 12,
              " transform=\"rotate(-90 " + Num(nameX, 1) + " " + Num(nameY, 1) + ")\"");
  for (double v : xTicks) svg += Line(X(v), y0, X(v), y0 + 4) + Text(X(v), y0 + 16, Label(v), "middle", 11);
  svg += Text(left + plotW / 2, totalH - 8, "x, final bank (&#163;)", "middle", 12);
  // Walk up the banks: the share at or above each is what is left.
  std::string path;
  // Starts at all games and loses a bank's count only after that bank's share is taken, so the
  // share includes games that ended exactly on it. With 10 games, 4 of them at £0, the first share
  // is 1 and the next bank's is 0.6.
  double left_over = n;
  double previousX = X(std::min(0, t.bankHistogram.begin()->first));
  path = "M" + Num(previousX, 2) + "," + Num(Y(1), 2);
  for (const auto& [bank, count] : t.bankHistogram) {
    const double share = left_over / n;
    path += " H" + Num(X(bank), 2) + " V" + Num(Y(share), 2);
    left_over -= static_cast<double>(count);
    // Once no games are left the next share would be 0, which has no height on a log scale.
    if (left_over <= 0) break;
  }
  path += " H" + Num(X(highest), 2);
  svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#2e86c1\" stroke-width=\"1.5\"/>\n";
  return svg + "</svg>\n";
}

// One horizontal bar per row on a linear axis, with the axis's unit named.
struct Bar {
  std::string label;
  double value;
  std::string text;
};

std::string Bars(const std::vector<Bar>& bars, std::string_view unit, std::string_view aria) {
  double labelW = 0, textW = 0, top = 0;
  // A first pass over all bars is needed because the margins and the scale depend on the longest
  // label, the longest figure and the largest value.
  for (const Bar& b : bars) {
    labelW = std::max(labelW, TextWidth(b.label));
    textW = std::max(textW, TextWidth(b.text));
    top = std::max(top, b.value);
  }
  const std::vector<double> ticks = NiceTicks(top);
  const double kRow = 18, plotW = 420, left = labelW + 12;
  const double height = static_cast<double>(bars.size()) * kRow + 48, width = left + plotW + textW + 20;
  const double y0 = static_cast<double>(bars.size()) * kRow + 6;
  // The clamp draws a negative value as a bar of no length, since SVG does not allow a negative
  // width.
  auto X = [&](double v) { return left + plotW * std::clamp(v / ticks.back(), 0.0, 1.0); };
  std::string svg = SvgOpen(width, height, aria);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    const double y = 4 + static_cast<double>(i) * kRow;
    svg += Text(left - 8, y + 12, Escape(b.label), "end");
    svg += "<rect x=\"" + Num(left, 2) + "\" y=\"" + Num(y + 2, 1) + "\" width=\"" +
           Num(X(b.value) - left, 2) + "\" height=\"12\" fill=\"#2e86c1\"/>\n";
    // The figures line up in a column right of the plot instead of following each bar's end, so
    // the width set aside for them serves every row.
    svg += Text(left + plotW + 8, y + 12, Escape(b.text));
  }
  svg += Line(left, y0, left + plotW, y0) + Line(left, 2, left, y0);
  for (double v : ticks) svg += Line(X(v), y0, X(v), y0 + 4) + Text(X(v), y0 + 16, Label(v), "middle", 11);
  // Unlike the bars' texts, the unit is not escaped, so the caller may write the pound sign as an
  // entity.
  svg += Text(left + plotW / 2, height - 6, unit, "middle");
  return svg + "</svg>\n";
}

// The events, grouped (offers, features, bonus outcomes, jackpot, repeats,
// gambles), as shares of games on a log scale, so that an event of 0.3 % is
// as plain as one of 60 %; each with its interval, and an event never seen
// drawn as its upper bound alone.
std::string EventChart(const Summary& s) {
  // Indexed by the numeric value of an event's group, so the order here must follow that
  // enumeration. An event whose group had no name here would be skipped, though its row is still
  // counted in the height.
  static constexpr std::array<std::string_view, 6> kGroupNames = {"offers",  "features", "bonus outcomes",
                                                                  "jackpot", "repeats",  "gambles"};
  double labelW = TextWidth("bonus outcomes"), textW = 0, smallest = 1;
  for (const EventInfo& e : kEvents) {
    const ShareFigure& f = s.events[Index(e.event)].atLeastOne;
    labelW = std::max(labelW, TextWidth(e.label));
    textW = std::max(textW, TextWidth(ShareText(f, s.games)));
    // The axis has to reach the lowest mark drawn: an interval's lower end, or its upper end when
    // the lower one is 0 and so has no place on a log scale.
    const double low = f.ci.lo > 0 ? f.ci.lo : f.ci.hi;
    if (low > 0) smallest = std::min(smallest, low);
  }
  // A smallest mark of 0.0004 gives -log10 = 3.4 and so 4 decades, down to 0.01 %. At least one
  // decade keeps X from dividing by 0; beyond nine, smaller shares are drawn at the left edge.
  const int decades = std::clamp(static_cast<int>(std::ceil(-std::log10(smallest))), 1, 9);
  const double kRow = 18, plotW = 380, left = labelW + 12;
  const double rows = static_cast<double>(kEvents.size() + kGroupNames.size());
  const double y0 = rows * kRow + 8, height = y0 + 44, width = left + plotW + textW + 20;
  // The right edge is a share of 1 and each decade below it moves left by plotW / decades: with 4
  // decades, 0.01 gives 1 - 2 / 4, the middle. A share of 0 is caught first, because its logarithm
  // is minus infinity.
  auto X = [&](double share) {
    if (share <= 0) return left;
    return left + plotW * std::clamp(1 + std::log10(share) / decades, 0.0, 1.0);
  };
  std::string svg = SvgOpen(width, height, "Share of games with each event, grouped, on a log scale");
  // The grid comes first because SVG paints in document order, and the bars and intervals must lie
  // over it.
  for (int d = 0; d <= decades; ++d) {
    const double x = left + plotW * (decades - d) / decades;
    const double pct = 100 * std::pow(10.0, -d);
    svg += Line(x, 2, x, y0, "#eee") + Line(x, y0, x, y0 + 4) +
           Text(x, y0 + 16, (pct >= 1 ? Num(pct, 0) : Num(pct, d - 2)) + " %", "middle", 11);
  }
  double y = 4;
  for (std::size_t g = 0; g < kGroupNames.size(); ++g) {
    svg += Text(4, y + 12, std::string(kGroupNames[g]), "start", 12, " font-weight=\"bold\"");
    // Headings take a full row just as events do, which is what the row count behind the height
    // assumes.
    y += kRow;
    for (const EventInfo& e : kEvents) {
      if (static_cast<std::size_t>(e.group) != g) continue;
      const ShareFigure& f = s.events[Index(e.event)].atLeastOne;
      svg += Text(left - 8, y + 12, Escape(e.label), "end");
      if (f.games > 0) {
        svg += "<rect x=\"" + Num(left, 2) + "\" y=\"" + Num(y + 2, 1) + "\" width=\"" +
               Num(X(f.share) - left, 2) + "\" height=\"12\" fill=\"#2e86c1\"/>\n";
        // Drawn after the bar, so that the part of the interval inside the bar stays visible.
        svg += Line(X(f.ci.lo), y + 8, X(f.ci.hi), y + 8, "#111");
        for (double end : {f.ci.lo, f.ci.hi}) svg += Line(X(end), y + 3, X(end), y + 13, "#111");
      } else {
        // Never seen: only how high it could be.
        svg += Line(left, y + 8, X(f.ci.hi), y + 8, "#999") +
               Line(X(f.ci.hi), y + 3, X(f.ci.hi), y + 13, "#999");
      }
      svg += Text(left + plotW + 8, y + 12, ShareText(f, s.games));
      y += kRow;
    }
  }
  svg += Line(left, y0, left + plotW, y0) + Line(left, 2, left, y0);
  svg += Text(left + plotW / 2, height - 6, "games with at least one (log scale; lines: 95 % intervals)",
              "middle");
  return svg + "</svg>\n";
}

// The cells are inserted as HTML, so the caller escapes plain text and may use entities. The first
// cell is always a heading cell, also in the tables' title rows, where the others remain ordinary
// cells.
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

// Both arguments must describe the same run: the figures come from s, while the two bank plots
// read the histogram in t and the curve divides it by s.games. Styles and plots are written
// inline, so the page loads no other file.
std::string ReportHtml(const Summary& s, const Totals& t) {
  const std::string policy = script::PolicyLabel(s.spec.Choice(), s.spec.lookahead);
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
       "step of 1/60 s. Policy <b>" + Escape(policy) + "</b>, seed " + std::to_string(s.spec.seed) +
       ", games 0 to " + std::to_string(s.spec.games - 1) + " (shards " +
       ShardsText(s.shards, s.spec.shardCount) + "); " + MachinesText(s.spec) + ".</p>\n";
  h += "<p><b>" + Escape(policy) + ":</b> " + Escape(script::RuleTextOf(s.spec.Choice())) + "</p>\n";
  if (!s.command.empty()) h += "<p>Made by <code>" + Escape(s.command) + "</code></p>\n";
  h += "<p>Build: " + Escape(BuildText(s.build)) + "</p>\n";
  // These games are reported apart because the figures do not contain them; the notice appears
  // only when there are some.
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
  for (const PercentileFigure& p : s.percentileFigures) {
    // Every entry ends in a comma and a space, so the maximum can be appended straight after the
    // last one when the row is made.
    pct += "p" + std::to_string(p.percent) + " &#163;" + std::to_string(p.value) + " (" +
           std::to_string(p.lo) + " to " + std::to_string(p.hi) + "), ";
  }
  h += Row({"final bank, median (&#163;)", std::to_string(s.median)}) +
       Row({"top 1 % of games",
            std::to_string(s.topGames) + " games took " + Pct(s.topShareOfPounds) + " of all the pounds"}) +
       Row({"final bank, percentiles", pct + "max &#163;" + std::to_string(s.highestBank)}) +
       Row({"games ending above &#163;0", ShareText(s.bankAboveZero, s.games)}) + "</table>\n";

  h += "<h2>Final bank</h2>\n" + Histogram(t);
  h += "<h2>Games ending with at least a bank</h2>\n" + AtLeastCurve(t, s.games);
  h += "<table>\n" + Row({"final bank at least", "games (Wilson 95 %)"});
  for (const TailFigure& f : s.tail)
    h += Row({"&#163;" + std::to_string(f.pounds), ShareText(f.atLeast, s.games)});
  h += "</table>\n";

  h += "<h2>Games with at least one</h2>\n<p>Bars: share of games; lines: 95 % interval (" +
       std::string(kShareMethod) + ").</p>\n" + EventChart(s);

  h += "<h2>Bank by source</h2>\n";
  std::vector<Bar> sources;
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    // The chart leaves out an empty Other row, while the table further down lists every source
    // regardless.
    if (src.source == Source::Other && f.pounds == 0) continue;
    // The pound sign is the character itself and not an entity, as elsewhere on the page, because
    // Bars escapes this text and would turn an entity's & into visible text.
    sources.push_back({std::string(src.label), f.perGame, "£" + Num(f.perGame, 3) + " a game"});
  }
  h += Bars(sources, "pounds per game (&#163;)", "Pounds per game by source");

  h += "<h2>Figures</h2>\n<table>\n" +
       Row({"event", "games with one (Wilson 95 %)", "per game (95 %, method below)"});
  for (const EventInfo& e : kEvents) {
    const EventFigure& f = s.events[Index(e.event)];
    h += Row({Escape(e.label), ShareText(f.atLeastOne, s.games), MeanCell(f.perGame, 4)});
  }
  h += "</table>\n<table>\n" + Row({"source", "pounds", "share", "per game", "what it counts"});
  for (const SourceInfo& src : kSources) {
    const SourceFigure& f = s.sources[Index(src.source)];
    h += Row({Escape(src.label), std::to_string(f.pounds), Pct(f.shareOfBank), Num(f.perGame, 3),
              Escape(src.meaning)});
  }
  // The method names are string_views, which are made into strings before being joined with +.
  // They are the shared constants, so the page states each method in the same words wherever it is
  // named.
  h += "</table>\n<p>Intervals are 95 %. Shares of games: " + std::string(kShareMethod) +
       ". Means: " + std::string(kMeanMethod) + ". Counts per game: " + std::string(kCountMethod) +
       ". Percentiles: " + std::string(kPercentileMethod) + ".</p>\n</body>\n</html>\n";
  return h;
}

}  // namespace ft::sim
