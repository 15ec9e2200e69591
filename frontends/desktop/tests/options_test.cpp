/*
 * Checks how the command line is read, first by handing argument lists straight to ParseOptions,
 * then by starting the program through testing::RunGame and looking at its exit status and output.
 * A parse is expected to end in one of two ways: options that can be read, or no options and one
 * line of error. The refusals form a table that drives a single parameterised test, and their
 * texts are compared whole, so rewording a message means changing its row too.
 */
#include "frontends/desktop/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

TEST(Options, ValuesAreReadInEitherForm) {
  // Separate values and values after an equals sign are mixed on purpose, and --mute stands right
  // before --no-stats: a flag that swallowed the next argument would lose the second one.
  const ParsedOptions p =
      ParseOptions({"--seed", "42", "--data-dir=/tmp/x", "--screenshot", "a.png", "--frames=7", "--script",
                    "s.ft", "--mute", "--no-stats", "--fullscreen", "--size", "1920x1080"});
  // An ASSERT, because the next line dereferences the options; on failure the parser's own message
  // is shown.
  ASSERT_TRUE(p.options) << p.error;
  const Options& o = *p.options;
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.frames, 7);
  EXPECT_EQ(o.script, "s.ft");
  EXPECT_TRUE(o.mute);
  EXPECT_TRUE(o.noStats);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 1920);
  EXPECT_EQ(o.height, 1080);
}

TEST(Options, NothingGivenMeansAWindowedGameWithFreshRandomness) {
  const ParsedOptions p = ParseOptions({});
  ASSERT_TRUE(p.options);
  EXPECT_FALSE(p.options->seed);
  EXPECT_TRUE(p.options->screenshot.empty());
  // Zero can only mean that no benchmark was asked for, since --bench-frames itself accepts
  // nothing below 1.
  EXPECT_EQ(p.options->benchFrames, 0);
}

// One row of the table: the arguments, and the exact message without the program's name or the
// hint about --help.
struct BadArguments {
  std::vector<std::string> args;
  std::string error;
  // GoogleTest finds this through the argument's type when it prints a parameter, so a failing row
  // shows its arguments instead of raw bytes.
  friend void PrintTo(const BadArguments& b, std::ostream* os) {
    for (const std::string& a : b.args) *os << a << ' ';
  }
};

class OptionsRefuse : public ::testing::TestWithParam<BadArguments> {};

TEST_P(OptionsRefuse, WithOneLineNamingTheArgument) {
  const ParsedOptions p = ParseOptions(GetParam().args);
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.error, GetParam().error);
}

// Rows differ in which check must catch them. For --size, '1920' lacks a height, 'x1080' lacks a
// width, and '1920x100' is well formed but 100 is under 270. '-3' must be taken as the seed's
// value, not as another option. '--frames 5' fails for want of --screenshot; with it present, the
// value 'x' is at fault.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsRefuse,
    ::testing::Values(
        BadArguments{{"--colour"}, "unknown option '--colour'"},
        BadArguments{{"play"}, "unknown argument 'play'"}, BadArguments{{"--seed"}, "--seed needs a value"},
        BadArguments{{"--seed", "-3"}, "--seed needs a whole number 0 or more, got '-3'"},
        BadArguments{{"--seed", "12abc"}, "--seed needs a whole number 0 or more, got '12abc'"},
        BadArguments{{"--data-dir="}, "--data-dir needs a value, got an empty one"},
        BadArguments{{"--mute=yes"}, "--mute takes no value"},
        BadArguments{{"--size", "1920"},
                     "--size needs WIDTHxHEIGHT, each from 270 to 8192 pixels, got '1920'"},
        BadArguments{{"--size", "1920x100"},
                     "--size needs WIDTHxHEIGHT, each from 270 to 8192 pixels, got '1920x100'"},
        BadArguments{{"--size=x1080"},
                     "--size needs WIDTHxHEIGHT, each from 270 to 8192 pixels, got 'x1080'"},
        BadArguments{{"--frames", "5"}, "--frames needs --screenshot"},
        BadArguments{{"--screenshot", "a.png", "--frames", "x"},
                     "--frames needs a whole number from 0 to 100000000, got 'x'"},
        BadArguments{{"--bench-frames", "0"},
                     "--bench-frames needs a whole number from 1 to 100000000, got '0'"},
        BadArguments{{"--bench-frames", "9", "--screenshot", "a.png"},
                     "--bench-frames cannot be used with --screenshot"},
        BadArguments{{"--games", "0"}, "--games needs a whole number from 1 to 100000000, got '0'"},
        BadArguments{{"--games", "5", "--script", "s.ft"},
                     "--games cannot be used with --screenshot, --script or --bench-frames"},
        BadArguments{{"--export-recent", "1"}, "--export-recent N and --export-file FILE go together"},
        BadArguments{{"--export-recent", "11", "--export-file", "r.rec"},
                     "--export-recent needs a whole number from 1 to 10, got '11'"},
        BadArguments{{"--export-recent", "1", "--export-file", "r.rec", "--games", "2"},
                     "--export-recent cannot be used with --games, --screenshot, --script or --bench-frames"},
        // what was typed is quoted with its control bytes escaped, on one line
        BadArguments{{"--colour\x1b[31m"}, R"(unknown option '--colour\x1b[31m')"},
        BadArguments{{"--seed", "4\x07\n2"}, R"(--seed needs a whole number 0 or more, got '4\x07\x0a2')"},
        BadArguments{{"--seed", "'9'"}, R"(--seed needs a whole number 0 or more, got '\'9\'')"}));

// The program itself: a bad argument is one line on stderr and status 2,
// before any window or file is touched.
TEST(Options, TheProgramStopsWithStatusTwoOnABadArgument) {
  const auto dir = testing::FreshDir("options_bad_argument");
  const testing::Outcome o = testing::RunGame({"--seed", "many"}, dir);
  EXPECT_EQ(o.status, 2);
  // The parser's message arrives wrapped: the program's name in front, the pointer to --help
  // behind.
  EXPECT_EQ(o.err,
            "fruit-trails: --seed needs a whole number 0 or more, got 'many' (see fruit-trails --help)\n");
}

TEST(Options, HelpAndVersionPrintAndSucceed) {
  const auto dir = testing::FreshDir("options_help");
  const testing::Outcome help = testing::RunGame({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
  const testing::Outcome version = testing::RunGame({"--version"}, dir);
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this pins the prefix
  // and leaves the version text free.
  EXPECT_EQ(version.out.rfind("fruit-trails ", 0), 0u);
}

}  // namespace
}  // namespace ft::desktop
