/*
 * Feeds ReadSiteSettings a table of fetch results and compares both the addresses it returns and
 * the lines it reports with what each case expects. The expected built-in addresses come from a
 * default LinkSettings, so the test does not spell them out.
 */
#include "frontends/web/site_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::web {
namespace {

using Found = SiteSettingsFile::Found;

TEST(SiteSettings, TakesTheSitesAddressesOrReportsOnceAndKeepsTheBuiltInOnes) {
  const LinkSettings builtIn;
  // Outlives the table, whose too-large case holds a view into it. That view's 100 bytes all lie
  // inside the opening comment line, so only the stated full size can cause the refusal.
  const std::string tooLarge =
      "# " + std::string(kLinkSettingsLimit, 'x') + "\nstorePage = https://a.example\n";
  struct Case {
    const char* what;
    SiteSettingsFile file;
    const char* privacy;  // the privacy address read, or null for the built-in one
    const char* report;   // the one line reported, or null for none
  };
  const Case cases[] = {
      {"no file", {Found::Absent, "", 0, ""}, nullptr, nullptr},
      {"the site's addresses",
       {Found::Text, "# ours\nprivacyPolicy = https://site.example/privacy\r\n", 50, ""},
       "https://site.example/privacy",
       nullptr},
      {"another scheme",
       {Found::Text, "storePage = https://a.example\nprivacyPolicy = javascript:alert(1)\n", 66, ""},
       nullptr,
       "links.conf: 2: the address of privacyPolicy must start with http:// or https://; using the built-in "
       "addresses"},
      {"an unknown name with a raw byte",
       {Found::Text, "store\x01Page = https://a.example\n", 30, ""},
       nullptr,
       "links.conf: 1: unknown setting 'store?Page' (known: storePage, otherGamePage, privacyPolicy, "
       "developerPage); using the built-in addresses"},
      {"a file too large, handed over in part",
       {Found::Text, std::string_view(tooLarge).substr(0, 100), tooLarge.size(), ""},
       nullptr,
       "links.conf: larger than 64 KiB, so not a links file; using the built-in addresses"},
      {"a fetch that failed",
       {Found::Failed, "", 0, "HTTP 500"},
       nullptr,
       "links.conf: cannot be read (HTTP 500); using the built-in addresses"},
  };
  for (const Case& c : cases) {
    // Fresh for each case; the reporter copies every line, as the view it gets points into a
    // temporary string.
    std::vector<std::string> reports;
    const LinkSettings links =
        ReadSiteSettings(c.file, [&](std::string_view line) { reports.emplace_back(line); });
    EXPECT_EQ(links.privacyPolicy, c.privacy ? c.privacy : builtIn.privacyPolicy) << c.what;
    if (c.privacy == nullptr) {
      EXPECT_EQ(links.storePage, builtIn.storePage) << c.what;
    }
    // Comparing whole lists also catches a second report.
    EXPECT_EQ(reports, c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace ft::web
