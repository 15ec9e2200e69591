/*
 * Reads argument lists against two small command tables and checks what the returned Arguments
 * holds: operands, values, the help flag and a single error text. Read reports faults of form,
 * while WholeNumber and Require judge the values afterwards and leave their refusals in the same
 * error. Usage and ErrorLine are checked on the same tables. Messages are compared whole, so a
 * change of wording in the reader must be made here too.
 */
#include "tools/options/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::options {
namespace {

// An empty second field marks an option that takes no value, as --quiet shows. Its two-line help
// exercises the indenting in Usage.
constexpr Option kOptions[] = {
    {"--games", "N", "how many games"},
    {"--json", "FILE", "the run file"},
    {"--quiet", "", "print nothing\nnot even the summary"},
};
// The last field names the operands. Where it is empty, as in kNoOperands, a bare word is refused.
constexpr Command kCommand{"prog", "run", "--games N [options]", "  plays games\n", kOptions, "FILE"};
constexpr Command kNoOperands{"prog", "", "[options]", "", kOptions, ""};

TEST(OptionReader, TakesEitherFormAndKeepsOperandsInOrder) {
  // Only the first = splits name from value, so --json=a=b gives a=b. A lone - is an operand, and
  // -- is dropped and turns the rest, even --b, into operands.
  const std::vector<std::string> args = {"a.ft",    "--games=5", "--json", "out=1.json",
                                         "--quiet", "-",         "--",     "--b"};
  const Arguments a = Read(kCommand, args);
  ASSERT_FALSE(a.failed()) << a.error();
  EXPECT_FALSE(a.help());
  EXPECT_EQ(a.Value("--games"), "5");
  EXPECT_EQ(a.Value("--json"), "out=1.json");
  EXPECT_EQ(a.Value("--quiet"), "");
  EXPECT_EQ(a.operands(), (std::vector<std::string>{"a.ft", "-", "--b"}));
  EXPECT_FALSE(Read(kCommand, std::vector<std::string>{"--json=a=b"}).failed());
  EXPECT_EQ(Read(kCommand, std::vector<std::string>{"--json=a=b"}).Value("--json"), "a=b");
}

TEST(OptionReader, HelpWinsOverAnythingElseUntilTheOptionsEnd) {
  // The faults before and after the help option must not show: --colour is unknown and --games
  // comes twice, yet neither is reported.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--colour", "--help"}, {"--games", "x", "-h", "--games=2"}}) {
    const Arguments a = Read(kNoOperands, args);
    EXPECT_TRUE(a.help()) << args[0];
    EXPECT_FALSE(a.failed()) << a.error();
  }
  EXPECT_FALSE(Read(kCommand, std::vector<std::string>{"--", "--help"}).help());
}

struct Refusal {
  std::vector<std::string> args;
  std::string error;
};

TEST(OptionReader, RefusesWithOneReasonNamingTheArgument) {
  // An option or -- after --games is not taken as its value, so that counts as missing, while
  // --games= counts as empty. Control bytes are spelled out, \x1b as four characters, so they
  // never reach the terminal raw.
  const Refusal cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--colour=red"}, "unknown option '--colour'"},
      {{"play"}, "unknown argument 'play'"},
      {{"--games"}, "--games needs a value"},
      {{"--games", "--quiet"}, "--games needs a value"},
      {{"--games", "--"}, "--games needs a value"},
      {{"--games="}, "--games needs a value, got an empty one"},
      {{"--games", ""}, "--games needs a value, got an empty one"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--games", "1", "--games=2"}, "--games is given twice"},
      {{"--quiet", "--quiet"}, "--quiet is given twice"},
      // the first fault is the one reported
      {{"--colour", "play"}, "unknown option '--colour'"},
      {{"--col\x1b[31m"}, R"(unknown option '--col\x1b[31m')"},
  };
  for (const Refusal& c : cases) {
    const Arguments a = Read(kNoOperands, c.args);
    EXPECT_TRUE(a.failed()) << c.error;
    EXPECT_EQ(a.error(), c.error);
  }
}

TEST(OptionReader, WholeNumbersAreCheckedAgainstTheirRange) {
  struct Case {
    std::string value;
    std::uint64_t least, most;
    std::optional<std::uint64_t> read;
    std::string error;
  };
  // With no upper limit the message says "0 or more" instead of naming a range. Leading zeros stay
  // decimal, and 18446744073709551616, one past the largest 64-bit value, is refused rather than
  // wrapped to 0.
  const Case cases[] = {
      {"7", 1, 10, 7, ""},
      {"007", 0, 10, 7, ""},
      {"18446744073709551615", 0, UINT64_MAX, UINT64_MAX, ""},
      {"0", 1, 10, std::nullopt, "--games needs a whole number from 1 to 10, got '0'"},
      {"11", 1, 10, std::nullopt, "--games needs a whole number from 1 to 10, got '11'"},
      {"-3", 0, UINT64_MAX, std::nullopt, "--games needs a whole number 0 or more, got '-3'"},
      {"+3", 0, UINT64_MAX, std::nullopt, "--games needs a whole number 0 or more, got '+3'"},
      {"18446744073709551616", 0, UINT64_MAX, std::nullopt,
       "--games needs a whole number 0 or more, got '18446744073709551616'"},
      {"12abc", 0, UINT64_MAX, std::nullopt, "--games needs a whole number 0 or more, got '12abc'"},
      {"4\x07\n", 0, UINT64_MAX, std::nullopt, R"(--games needs a whole number 0 or more, got '4\x07\x0a')"},
  };
  for (const Case& c : cases) {
    // Not const, because WholeNumber records its refusal in it; error() is therefore read after
    // that call.
    Arguments a = Read(kCommand, std::vector<std::string>{"--games", c.value});
    EXPECT_EQ(a.WholeNumber("--games", c.least, c.most), c.read) << c.value;
    EXPECT_EQ(a.error(), c.error);
  }
}

TEST(OptionReader, ARequiredOptionIsNamedWithItsValue) {
  Arguments a = Read(kCommand, std::vector<std::string>{"--quiet"});
  a.Require("--games");
  EXPECT_EQ(a.error(), "--games N is required");
  EXPECT_FALSE(a.WholeNumber("--games"));
}

TEST(OptionReader, UsageListsEveryOptionOfTheTableAndHelp) {
  // The longest entry, "--json FILE", has 11 characters; with two spaces on either side, help text
  // starts after 15, and so do its continuation lines. Usage adds --help itself.
  EXPECT_EQ(Usage(kCommand),
            "usage: prog run --games N [options]\n"
            "  plays games\n"
            "options:\n"
            "  --games N    how many games\n"
            "  --json FILE  the run file\n"
            "  --quiet      print nothing\n"
            "               not even the summary\n"
            "  --help       print this text and exit\n");
}

TEST(OptionReader, AnErrorLineIsOneLineThatPointsToTheCommandsHelp) {
  EXPECT_EQ(ErrorLine(kCommand, "--games needs a value"),
            "prog: run: --games needs a value (see prog run --help)");
  // Without a subcommand, both its prefix and its place in the hint disappear. The newline becomes
  // \x0a, which keeps the message on one line.
  EXPECT_EQ(ErrorLine(kNoOperands, "bad\nthing"), R"(prog: bad\x0athing (see prog --help))");
}

}  // namespace
}  // namespace ft::options
