// The link settings file: addresses replace the defaults name by name, and a
// fault names its line and leaves every address as it was.

#include <gtest/gtest.h>

#include <string>

#include "shell/link_settings.h"

namespace ft {
namespace {

// Checks the reader that turns `name = address` lines into a LinkSettings, and the test that
// decides which addresses may be opened. ReadLinkSettings takes the text, the settings to change
// and a string for the fault, and its result tells whether the text was accepted. The cases run
// from an accepted text, through texts refused with an exact message, to IsWebAddress called
// directly on single addresses and on the built-in ones.
TEST(LinkSettings, ReplacesOnlyTheNamedAddresses) {
  LinkSettings s;
  // Copied before the read, so the check below holds whatever address is built in.
  const std::string otherDefault = s.otherGamePage;
  std::string error;
  // The text holds a comment line, an empty line, spaces around the name and the address, and one
  // CRLF ending, none of which may end up in a value. The first address has an `=` of its own in
  // `?id=fruit.trails`, so a line is split at its first `=` only.
  ASSERT_TRUE(
      ReadLinkSettings("# release links\n\n storePage = https://play.example/details?id=fruit.trails \r\n"
                       "developerPage=https://example.org/dev\n",
                       s, error))
      << error;
  EXPECT_EQ(s.storePage, "https://play.example/details?id=fruit.trails");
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
      // only web pages reach the system's opener
      {"storePage = javascript:alert(1)\n",
       "1: the address of storePage must start with http:// or https://"},
      {"privacyPolicy = file:///etc/passwd\n",
       "1: the address of privacyPolicy must start with http:// or https://"},
      {"developerPage = data:text/html,hi\n",
       "1: the address of developerPage must start with http:// or https://"},
      {"storePage = smb://host/share\n", "1: the address of storePage must start with http:// or https://"},
      {"storePage = -oProxyCommand=x\n", "1: the address of storePage must start with http:// or https://"},
      {"storePage = market://details?id=x\n",
       "1: the address of storePage must start with http:// or https://"},
      {"storePage = https://\n", "1: the address of storePage must start with http:// or https://"},
      {"storePage = http:/a.example\n", "1: the address of storePage must start with http:// or https://"},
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

TEST(LinkSettings, OnlyWebAddressesAreOpened) {
  // The scheme matches in either case and something must follow its slashes. A leading space is
  // refused here, though the settings reader drops one, and so are control characters such as
  // escape or a newline.
  const struct {
    const char* address;
    bool web;
  } cases[] = {
      {"https://example.com/fruit-trails", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"Http://a", true},
      {"https://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"smb://host/share", false},
      {"-https://example.com", false},
      {"//example.com", false},
      {" https://example.com", false},
      {"https://a.example/\x1b[2J", false},
      {"https://a.example/\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
  // The built-in addresses are web pages too.
  const LinkSettings builtIn;
  for (const std::string* a :
       {&builtIn.storePage, &builtIn.otherGamePage, &builtIn.privacyPolicy, &builtIn.developerPage})
    EXPECT_TRUE(IsWebAddress(*a)) << *a;
}

}  // namespace
}  // namespace ft
