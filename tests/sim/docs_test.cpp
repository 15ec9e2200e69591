// The policies' rules are part of every report, so the documentation must
// state each exactly as the tool does; the build's list of them is the table's.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "players/policies.h"

namespace ft::sim {
namespace {

TEST(Docs, StateEveryPolicyRuleAsTheToolDoes) {
  std::ifstream in(FT_SOURCE_DIR "/docs/simulate.md");
  ASSERT_TRUE(in) << "docs/simulate.md cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  for (const script::PolicyInfo& p : script::kPolicies) {
    const std::string entry = "- **`" + std::string(p.name) + "`**: " + std::string(p.rule);
    EXPECT_NE(text.str().find(entry), std::string::npos) << p.name;
  }
}

// The build reads the policies from their table (cmake/policies.cmake) for
// the tests that name every one: it must have read every row.
TEST(Docs, TheBuildReadsEveryPolicyFromTheTable) { EXPECT_EQ(FT_POLICY_NAMES, script::PolicyNames()); }

}  // namespace
}  // namespace ft::sim
