#pragma once
// The report: one self-contained HTML page (no scripts, no network) with the
// figures and three plots drawn as inline SVG: the histogram of final banks,
// the share of games with each event with its interval, and the bank by
// source.

#include <string>

#include "tools/sim/summary.h"
#include "tools/sim/totals.h"

namespace ft::sim {

std::string ReportHtml(const Summary& summary, const Totals& totals);

}  // namespace ft::sim
