// The link settings file: addresses replace the defaults name by name, and a
// fault names its line and leaves every address as it was.

#include <gtest/gtest.h>

#include <string>

#include "shell/link_settings.h"

namespace ft {
namespace {

TEST(LinkSettings, ReplacesOnlyTheNamedAddresses) {
  LinkSettings s;
  const std::string otherDefault = s.otherGamePage;
  std::string error;
  ASSERT_TRUE(
      ReadLinkSettings("# release links\n\n storePage = market://details?id=fruit.trails \r\n"
                       "developerPage=https://example.org/dev\n",
                       s, error))
      << error;
  EXPECT_EQ(s.storePage, "market://details?id=fruit.trails");
  EXPECT_EQ(s.developerPage, "https://example.org/dev");
  EXPECT_EQ(s.otherGamePage, otherDefault);
}

TEST(LinkSettings, AFaultNamesItsLineAndKeepsEveryAddress) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"storePage = https://a.example\nprivacy = https://b.example\n",
       "2: unknown setting 'privacy' (known: storePage, otherGamePage, privacyPolicy, developerPage)"},
      {"\n\nstorePage https://a.example\n", "3: expected `name = address`"},
      {"storePage =\n", "1: the address of storePage must be one word with no spaces"},
      {"otherGamePage = https://a.example/x y\n",
       "1: the address of otherGamePage must be one word with no spaces"},
  };
  for (const auto& c : cases) {
    LinkSettings s;
    const LinkSettings before = s;
    std::string error;
    EXPECT_FALSE(ReadLinkSettings(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(s.storePage, before.storePage) << c.text;
    EXPECT_EQ(s.otherGamePage, before.otherGamePage) << c.text;
  }
}

}  // namespace
}  // namespace ft
