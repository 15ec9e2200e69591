// The desktop's links: links.conf is read only when it is a small, sound
// file of web addresses, and the opener hands the system nothing else.

#include "frontends/desktop/links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;

// Gathers what the code under test reports, so a test can count and read the lines. The reporter
// captures `this`, so the object has to stay alive and in place for as long as the reporter may be
// called.
struct Lines {
  std::vector<std::string> lines;
  Reporter reporter() {
    return [this](std::string_view l) { lines.emplace_back(l); };
  }
};

TEST(LinksFile, AddressesComeFromASoundFile) {
  const fs::path dir = testing::FreshDir("links_sound");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadLinksFile opens it.
  std::ofstream(dir / kLinksFileName) << "# ours\nstorePage = https://shop.example/fruit\n";
  Lines report;
  const LinkSettings links = ReadLinksFile(dir.string(), report.reporter());
  EXPECT_EQ(links.storePage, "https://shop.example/fruit");
  EXPECT_EQ(links.privacyPolicy, LinkSettings{}.privacyPolicy);
  EXPECT_TRUE(report.lines.empty());
}

// Whatever is wrong with the file, one line says so and every address is the
// built-in one.
TEST(LinksFile, AFaultyFileIsReportedAndTheBuiltInAddressesUsed) {
  // The comment line alone exceeds the limit: two characters plus kLinksFileLimit of 'x'. The
  // setting after it is well formed, so size is the only ground for refusal.
  const std::string tooLarge = "# " + std::string(kLinksFileLimit, 'x') + "\nstorePage = https://a.example\n";
  const struct {
    const char* name;
    std::string text;  // empty: a special file instead
    const char* reason;
  } cases[] = {
      {"javascript", "storePage = javascript:alert(1)\n",
       "1: the address of storePage must start with http://"},
      {"file", "privacyPolicy = file:///etc/passwd\n",
       "1: the address of privacyPolicy must start with http://"},
      {"option", "developerPage = --help\n", "1: the address of developerPage must start with http://"},
      {"escape", "storePage = https://a.example\nst\x1b[2JorePage = x\n",
       "2: unknown setting 'st\\x1b[2JorePage'"},
      {"large", tooLarge, "larger than 64 KiB, so not a links file"},
      {"zero", "", "larger than 64 KiB, so not a links file"},
      {"directory", "", "cannot be read"},
  };
  for (const auto& c : cases) {
    const fs::path dir = testing::FreshDir(std::string("links_faulty_") + c.name);
    const fs::path file = dir / kLinksFileName;
    if (std::string(c.name) == "zero") {
      // /dev/zero never ends and has no length to check beforehand, so the reader has to stop by
      // counting what it reads. That is why the expected reason is the same as for "large".
      fs::create_symlink("/dev/zero", file);
    } else if (std::string(c.name) == "directory") {
      fs::create_directory(file);
    } else {
      std::ofstream(file, std::ios::binary) << c.text;
    }
    Lines report;
    const LinkSettings links = ReadLinksFile(dir.string(), report.reporter());
    EXPECT_EQ(links.storePage, LinkSettings{}.storePage) << c.name;
    EXPECT_EQ(links.privacyPolicy, LinkSettings{}.privacyPolicy) << c.name;
    ASSERT_EQ(report.lines.size(), 1u) << c.name;
    const std::string& line = report.lines[0];
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" check.
    EXPECT_EQ(line.rfind(file.string() + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("; using the built-in addresses"), std::string::npos) << line;
    // The "escape" case puts a raw escape byte in a setting's name; the report must show it as the
    // four characters \x1b instead.
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << c.name;
  }
}

TEST(LinksFile, NoDirectoryOrNoFileMeansTheBuiltInAddresses) {
  Lines report;
  EXPECT_EQ(ReadLinksFile("", report.reporter()).storePage, LinkSettings{}.storePage);
  EXPECT_EQ(ReadLinksFile(testing::FreshDir("links_none").string(), report.reporter()).storePage,
            LinkSettings{}.storePage);
  // Both calls above share this report, so neither the empty directory name nor the missing file
  // may produce a line.
  EXPECT_TRUE(report.lines.empty());
}

// An address of any other kind, from wherever it came, never reaches the
// system's opener.
TEST(SdlLinks, RefusesAnythingButWebPages) {
  // The last address carries raw control bytes, which gives the two checks for them below
  // something to catch.
  for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,hi",
                              "smb://host/share", "-oProxyCommand=x", "\x1b]0;title\x07"}) {
    Lines report;
    SdlLinks links(report.reporter());
    links.Open(address);
    ASSERT_EQ(report.lines.size(), 1u) << address;
    EXPECT_NE(report.lines[0].find("only http:// and https:// addresses are opened"), std::string::npos);
    EXPECT_EQ(report.lines[0].find('\x1b'), std::string::npos);
    EXPECT_EQ(report.lines[0].find('\x07'), std::string::npos);
  }
}

}  // namespace
}  // namespace ft::desktop
