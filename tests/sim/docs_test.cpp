// The policies' rules are part of every report, so the documentation must
// state each exactly as the tool does.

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

}  // namespace
}  // namespace ft::sim
