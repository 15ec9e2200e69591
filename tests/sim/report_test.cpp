// The report stands alone (nothing fetched, no scripts), draws its four
// plots, states its methods and says so when it is partial.

#include "tools/sim/report.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/sim/simulator.h"

namespace ft::sim {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Report, StandsAloneWithItsFourPlots) {
  SimOptions o;
  o.spec = RunSpec{script::Policy::Random, 3, 20, 0, 1};
  RunTotals run = Simulate(o);
  const std::string page = ReportHtml(Summarize(run), run.totals);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(Count(page, "<svg "), 4u);
  // The SVG namespace is a name, not an address that is fetched.
  std::string fetched = page;
  const std::string svgNamespace = "xmlns=\"http://www.w3.org/2000/svg\"";
  for (std::size_t at; (at = fetched.find(svgNamespace)) != std::string::npos;)
    fetched.erase(at, svgNamespace.size());
  for (const char* outside : {"http:", "https:", "<script", "<link", "src=", "@import", "url("}) {
    EXPECT_EQ(fetched.find(outside), std::string::npos) << outside;
  }
  for (std::string_view method : {kShareMethod, kMeanMethod, kPercentileMethod}) {
    EXPECT_NE(page.find(std::string(method)), std::string::npos) << method;
  }
  EXPECT_NE(page.find(std::string(script::InfoOf(script::Policy::Random).rule)), std::string::npos);
  EXPECT_EQ(page.find("Partial"), std::string::npos);
  // Every event has its bar.
  for (const EventInfo& e : kEvents) {
    std::string label(">");
    label.append(e.label).append("</text>");
    EXPECT_NE(page.find(label), std::string::npos) << e.label;
  }

  run.partial = true;
  EXPECT_NE(ReportHtml(Summarize(run), run.totals).find("Partial"), std::string::npos);
}

}  // namespace
}  // namespace ft::sim
