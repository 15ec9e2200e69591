// The policies' rules are part of every report, so the documentation must
// state each exactly as the tool does; the build's list of them is the table's.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "players/policies.h"

namespace ft::sim {
namespace {

std::string SimulateDocs() {
  std::ifstream in(FT_SOURCE_DIR "/docs/simulate.md");
  EXPECT_TRUE(in) << "docs/simulate.md cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Docs, StateEveryPolicyRuleAsTheToolDoes) {
  const std::string text = SimulateDocs();
  for (const script::PolicyInfo& p : script::kPolicies) {
    const std::string entry = "- **`" + std::string(p.name) + "`**: " + std::string(p.rule);
    EXPECT_NE(text.find(entry), std::string::npos) << p.name;
  }
}

// The rules' table in the documentation gives each rule's values under each
// preset and its meaning as the tool prints them.
TEST(Docs, StateEveryRuleAndEveryPresetsValues) {
  const std::string text = SimulateDocs();
  for (const script::RuleInfo& r : script::kRules) {
    std::string values;
    for (std::size_t i = 0; i < r.words.size() && !r.words[i].empty(); ++i)
      values += (i > 0 ? " \\| `" : "`") + std::string(r.words[i]) + "`";
    if (values.empty()) values = std::to_string(r.least) + " to " + std::to_string(r.most);
    std::string row = "| `" + std::string(r.name) + "` | " + values + " |";
    for (const script::PolicyInfo& p : script::kPolicies) {
      if (!p.rules) continue;
      const int v = (*p.rules).*r.field;
      row += " " +
             (r.words[0].empty() ? std::to_string(v)
                                 : std::string(r.words[static_cast<std::size_t>(v - r.least)])) +
             " |";
    }
    row += " " + std::string(r.meaning) + " |";
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

// The build reads the policies from their table (cmake/policies.cmake) for
// the tests that name every one: it must have read every row.
TEST(Docs, TheBuildReadsEveryPolicyFromTheTable) { EXPECT_EQ(FT_POLICY_NAMES, script::PolicyNames()); }

}  // namespace
}  // namespace ft::sim
