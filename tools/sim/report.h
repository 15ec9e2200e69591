#pragma once
// The report: one self-contained HTML page (no scripts, no network) with the
// figures and four plots drawn as inline SVG, each with its axes, ticks and
// units: the histogram of final banks (£0 apart), the share of games ending
// with at least each bank (log scale), the share of games with each event,
// grouped, with its interval (log scale), and the bank by source.

#include <string>

#include "tools/sim/summary.h"
#include "tools/sim/totals.h"

namespace ft::sim {

std::string ReportHtml(const Summary& summary, const Totals& totals);

}  // namespace ft::sim
