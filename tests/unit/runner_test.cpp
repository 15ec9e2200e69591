// The scripted runner: value formats, quoting, the error classes and their
// lines, the names it offers, and the demo player.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "players/headless_game.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "script/script_values.h"

namespace ft::script {
namespace {

// Feeds short scripts to RunScript and compares the returned status, the printed output and the
// error text with exact strings. The value tests call the formatters and parsers directly; the
// other script tests go through RunText, which gathers one run into an Outcome, or through
// CallersGame, which hands RunScript a ScriptHost around a game the test owns. Status 0 is a run
// that finished, 1 a failed expect or an until that ran out of frames, and 2 a script that could
// not be carried out. Error lines start with the script's name and, for a fault inside the script,
// a line number counted from 1. The last tests leave scripts aside and check the demo player's
// choices and its full games.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The name t.ft becomes the prefix of the expected error lines, so the two must change together.
// No game is passed in, and the tests count on each call starting from the same state: StartScreen
// with 20 plays.
Outcome RunText(const std::string& script) {
  std::ostringstream out, err;
  const int status = RunScript("t.ft", script, out, err);
  return {status, out.str(), err.str()};
}

// A newline at the end of the text adds no empty last element, so the result has one entry per
// printed line, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- Values -----------------------------------------------------------------

TEST(ScriptValues, FloatsPrintInShortestForm) {
  // The text is the shortest that still identifies the float: 0.1f + 0.2f rounds to the same float
  // as 0.3 and prints so, while a third needs eight digits. The rows also pin where exponents
  // begin: 1e20 is written out but 1e30 is not, and 0.0000001 stays plain where 1.5e-9 does not.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.2f, "0.2"},
      {20.0f, "20"},
      {0.0f, "0"},
      {-1.5f, "-1.5"},
      {0.1f + 0.2f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e20f, "100000000000000000000"},
      {1e30f, "1e+30"},
      {1.5e-9f, "1.5e-9"},
      {0.0000001f, "0.0000001"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(ScriptValues, EveryFiniteFloatReadsBackExactly) {
  // Walks the bit patterns in steps of 65539, about 65,500 samples across all exponents and both
  // signs. The step is odd, so the low mantissa bits vary as well. The counter needs 64 bits: a
  // 32-bit one would wrap past 0xFFFFFFFF and the loop would not end.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10003) {
    float value;
    const auto pattern = static_cast<std::uint32_t>(bits);
    // Copies the bits as they stand; a cast would convert the integer's value to a float instead
    // of reinterpreting its pattern.
    std::memcpy(&value, &pattern, sizeof value);
    // Patterns with all exponent bits set are infinities and NaNs, which ParseFloat refuses, so
    // they have no text to read back.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatFloat(value);
    const auto back = ParseFloat(text);
    // Stops the test before the next line reads an empty optional.
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(*back, value) << text;
  }
}

TEST(ScriptValues, ColoursAndBools) {
  // The printed form has no spaces after the commas, and whole components lose their decimal
  // point. ParseColor takes this form and also one with spaces.
  EXPECT_EQ(FormatColor(Color{0.8f, 0, 0, 1}), "0.8,0,0,1");
  EXPECT_EQ(FormatColor(Color{1, 1, 0, 0.5f}), "1,1,0,0.5");
  EXPECT_STREQ(FormatBool(true), "true");
  EXPECT_STREQ(FormatBool(false), "false");
}

TEST(ScriptValues, IntegersTakeTheWholeToken) {
  // A value is given only if the whole text is a decimal integer in range. 2147483647 is the
  // largest int, so 2147483648 gives nullopt instead of wrapping. A leading space is refused as
  // well, so a caller has to trim first.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"12", 12},
      {"-3", -3},
      {"+4", 4},
      {"0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"12x", std::nullopt},
      {"1.0", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
  // This is 2^64 - 1, the largest 64-bit value; one more is refused. So is -1, which strtoull
  // would turn into this same maximum.
  EXPECT_EQ(ParseUnsigned("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(ParseUnsigned("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ParseUnsigned("-1"), std::nullopt);
}

TEST(ScriptValues, NumbersAreFiniteDecimals) {
  // A bare leading or trailing point is accepted, as in .5 and 5., but hexadecimal, inf and nan
  // are not. 1e50 is well formed yet beyond the largest float, about 3.4e38, and gives nullopt
  // instead of infinity.
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"0.2", 0.2f},          {"1e3", 1000.0f},      {"-0.5", -0.5f},
      {".5", 0.5f},           {"5.", 5.0f},          {"20", 20.0f},
      {"inf", std::nullopt},  {"nan", std::nullopt}, {"0x1p3", std::nullopt},
      {"1e50", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
      {"1.5s", std::nullopt}, {"-", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(ScriptValues, ColoursNeedFourNumbers) {
  // The row 1,,2,3 splits into four parts, so counting them would not catch it: the empty second
  // part has to fail as a number. A space after a comma is allowed.
  const struct {
    const char* text;
    std::optional<Color> value;
  } cases[] = {
      {"0.8,0,0,1", Color{0.8f, 0, 0, 1}},
      {"0.8, 0, 0, 1", Color{0.8f, 0, 0, 1}},
      {"1,2,3", std::nullopt},
      {"1,2,3,4,5", std::nullopt},
      {"1,,2,3", std::nullopt},
      {"1,2,3,x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.value) << '"' << c.text << '"';
}

TEST(ScriptValues, QuotedValuesKeepSpacesAndUnescape) {
  // The R"(...)" wrapper belongs to C++, so quotes and backslashes inside it are the script's own.
  // Unquoted text loses its outer spaces but keeps the inner ones, and a quote matters only when
  // it comes first: not "quoted" passes unchanged. In the row that ends in \" the backslash takes
  // the last quote, which leaves the value open. The last row has a backslash before a real escape
  // byte, and the reason shows that byte as \x1b.
  const struct {
    const char* line;
    const char* value;  // null: an error with this reason
    const char* reason;
  } cases[] = {
      {R"("               JACKPOT!")", "               JACKPOT!", nullptr},
      {R"("")", "", nullptr},
      {R"(  "a b"  )", "a b", nullptr},
      {R"("say \"hi\"")", R"(say "hi")", nullptr},
      {R"("back\\slash")", R"(back\slash)", nullptr},
      {"  plain  text  ", "plain  text", nullptr},
      {R"(not "quoted")", R"(not "quoted")", nullptr},
      {R"("open)", nullptr, "missing closing quote"},
      {R"("ends in \")", nullptr, "missing closing quote"},
      {R"("a" b)", nullptr, "text after the closing quote"},
      {R"("tab\t")", nullptr, R"(unknown escape \t in a quoted value)"},
      {R"("bell\x07 esc\x1B")", "bell\x07 esc\x1b", nullptr},
      {R"("short\x7")", nullptr, R"(\x needs two hex digits in a quoted value)"},
      {R"("\xg0")", nullptr, R"(\x needs two hex digits in a quoted value)"},
      {"\"raw \\\x1b\"", nullptr, R"(unknown escape \\x1b in a quoted value)"},
  };
  for (const auto& c : cases) {
    // A new error for each row, so a reason left by an earlier row cannot satisfy a later one.
    LiteralError error;
    const auto value = ReadRestValue(c.line, error);
    // A null value marks a row that must fail, and then the reason column is compared. In the
    // other rows the assertion keeps the dereference from touching an empty optional and prints
    // the reason it was refused.
    if (c.value != nullptr) {
      ASSERT_TRUE(value.has_value()) << c.line << ": " << error.reason;
      EXPECT_EQ(*value, c.value) << c.line;
    } else {
      EXPECT_FALSE(value.has_value()) << c.line;
      EXPECT_EQ(error.reason, c.reason) << c.line;
    }
  }
}

TEST(ScriptValues, ScriptLiteralsReadBackAsTheSameText) {
  // The texts include what would be misread if written bare: nothing at all, inner and leading
  // spaces, a quote, a backslash, control bytes and a non-ASCII sign.
  for (const char* text :
       {"", "word", "PLAYS 19", "  lead", R"(a"b)", R"(c\d)", "£5", "\x1b[2J", "a\tb\x7f"}) {
    LiteralError error;
    EXPECT_EQ(ReadRestValue(ScriptLiteral(text), error), std::string(text)) << text;
    // Puts a second word after the literal, as until does with its frame limit. Without quotes
    // PLAYS 19 would end after PLAYS; the reader has to take the whole literal and leave 10 as the
    // rest.
    const std::string line = ScriptLiteral(text) + " 10";
    const auto word = ReadWordValue(line, error);
    ASSERT_TRUE(word.has_value()) << text;
    EXPECT_EQ(word->text, text);
    EXPECT_EQ(Trim(word->rest), "10");
  }
  // Quotes are added when the text needs them and not otherwise. The error lines depend on this: a
  // state such as StartScreen appears bare, Go to Big Shot in quotes.
  EXPECT_EQ(ScriptLiteral("Spinning"), "Spinning");
  EXPECT_EQ(ScriptLiteral("Go to Big Shot"), "\"Go to Big Shot\"");
}

// --- Errors -----------------------------------------------------------------

TEST(ScriptErrors, EachClassNamesItsLine) {
  const struct {
    const char* script;
    int status;
    const char* error;
  } cases[] = {
      // unknown command, name, operation
      {"jump 3", 2, R"(t.ft:1: unknown command "jump")"},
      {"ju\x01mp\t\x7f", 2, R"(t.ft:1: unknown command "ju\x01mp")"},
      {"get \"plays\"", 2, R"(t.ft:1: unknown name "\"plays\"")"},
      {"get reel.nothing", 2, R"(t.ft:1: unknown name "reel.nothing")"},
      {"expect store. 1", 2, R"(t.ft:1: unknown name "store.")"},
      {"press Jump", 2, R"(t.ft:1: unknown operation "Jump")"},
      // values of the wrong type
      {"set plays many", 2, R"(t.ft:1: plays: "many" is not an integer)"},
      {"set plays 1.5", 2, R"(t.ft:1: plays: "1.5" is not an integer)"},
      {"expect plays twenty", 2, R"(t.ft:1: plays: "twenty" is not a number)"},
      {"set reel.nudgeLength fast", 2, R"(t.ft:1: reel.nudgeLength: "fast" is not a number)"},
      {"set reel.hold1 yes", 2, R"(t.ft:1: reel.hold1: "yes" is not true or false)"},
      {"expect reel.redDark 1,0,0", 2, R"(t.ft:1: reel.redDark: "1,0,0" is not a colour r,g,b,a)"},
      {"expect gameState Sleeping", 2, R"(t.ft:1: gameState: "Sleeping" is not a state name)"},
      {"until gameState Sleeping 5", 2, R"(t.ft:1: gameState: "Sleeping" is not a state name)"},
      {"set music.FeatureMusic loud", 2, R"(t.ft:1: music.FeatureMusic: "loud" is not playing or stopped)"},
      {"set store.HighScore lots", 2, R"(t.ft:1: store.HighScore: "lots" is not an integer)"},
      {"frame -1", 2, R"(t.ft:1: "-1" is not a number of seconds)"},
      {"frames x", 2, R"(t.ft:1: "x" is not a number of frames)"},
      {"frames 2 soon", 2, R"(t.ft:1: "soon" is not a number of seconds)"},
      {"until plays 20 many", 2, R"(t.ft:1: "many" is not a number of frames)"},
      {"seed -1", 2, R"(t.ft:1: "-1" is not a seed (a whole number, 0 or more))"},
      {"draws 41 x", 2, R"(t.ft:1: "x" is not an integer)"},
      // names that cannot be written
      {"set sounds BlipSound", 2, "t.ft:1: sounds cannot be set"},
      {"set adverts 3", 2, "t.ft:1: adverts cannot be set"},
      {"set reel.bonusArray[0] BUST", 2, "t.ft:1: reel.bonusArray[0] cannot be set"},
      // the wrong number of arguments
      {"press", 2, "t.ft:1: usage: press OP"},
      {"press SpinReels CancelHold", 2, "t.ft:1: usage: press OP"},
      {"get", 2, "t.ft:1: usage: get NAME"},
      {"get plays bank", 2, "t.ft:1: usage: get NAME"},
      {"set plays", 2, "t.ft:1: usage: set NAME VALUE"},
      {"expect plays", 2, "t.ft:1: usage: expect NAME VALUE"},
      {"until gameState", 2, "t.ft:1: usage: until NAME VALUE [MAX]"},
      {"until plays 20 5 6", 2, "t.ft:1: usage: until NAME VALUE [MAX]"},
      {"frame 1 2", 2, "t.ft:1: usage: frame [DT]"},
      {"frames", 2, "t.ft:1: usage: frames N [DT]"},
      {"step", 2, "t.ft:1: usage: step DT"},
      {"step 0", 2, R"(t.ft:1: "0" is not a frame length (seconds above 0, or 1/N))"},
      {"step 1/0", 2, R"(t.ft:1: "1/0" is not a frame length (seconds above 0, or 1/N))"},
      {"step fast", 2, R"(t.ft:1: "fast" is not a frame length (seconds above 0, or 1/N))"},
      {"seed", 2, "t.ft:1: usage: seed N"},
      {"draws", 2, "t.ft:1: usage: draws V1 V2 ..."},
      {"restart now", 2, "t.ft:1: usage: restart"},
      {"dump all", 2, "t.ft:1: usage: dump"},
      {"play Idle GameOver", 2, "t.ft:1: usage: play [STATE]"},
      {"play Asleep", 2, R"(t.ft:1: gameState: "Asleep" is not a state name)"},
      // broken quotes
      {R"(expect reel.lcdText.text "abc)", 2, "t.ft:1: missing closing quote"},
      {R"(until reel.lcdText.text "a"b)", 2, "t.ft:1: text after the closing quote"},
      // a queued draw that does not fit the draw it meets
      {"draws 50\npress SpinReels", 2,
       "t.ft:2: queued draw 50 (queued at line 1) is outside the draw's range 40..49"},
      // failed expectations
      {"expect plays 19", 1, "t.ft:1: plays: expected 19, got 20"},
      {"expect gameState \"Go to Big Shot\"", 1,
       R"(t.ft:1: gameState: expected "Go to Big Shot", got StartScreen)"},
      {"set reel.lcdText.text HELLO\nexpect reel.lcdText.text \"\"", 1,
       R"(t.ft:2: reel.lcdText.text: expected "", got HELLO)"},
      {"until plays 3 5", 1, "t.ft:1: plays: expected 3, got 20 after 5 frames"},
      // control bytes never reach the terminal raw, and the error stays one line
      {"set reel.lcdText.text \"\x1b[2J\x07\"\nexpect reel.lcdText.text CLEAR", 1,
       R"(t.ft:2: reel.lcdText.text: expected CLEAR, got "\x1b[2J\x07")"},
      {"set reel.lcdText.text \"a\\x0ab\"\nexpect reel.lcdText.text \"a\\x0ac\"", 1,
       R"(t.ft:2: reel.lcdText.text: expected "a\x0ac", got "a\x0ab")"},
      {"expect reel.lcdText.text\x1b]0;title\x07 1", 2,
       R"(t.ft:1: unknown name "reel.lcdText.text\x1b]0;title\x07")"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunText(c.script);
    EXPECT_EQ(outcome.status, c.status) << c.script;
    // Compares the whole error text, so an extra line or a missing final newline fails too.
    EXPECT_EQ(outcome.err, std::string(c.error) + "\n") << c.script;
  }
}

TEST(ScriptErrors, LinesAreCountedWithBlankAndCommentLines) {
  const Outcome outcome = RunText("# a comment\n\n   \r\n  # indented comment\nframe\r\njump\nframe\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "t.ft:6: unknown command \"jump\"\n");
}

TEST(ScriptErrors, AFileNameWithControlBytesIsShownEscaped) {
  std::ostringstream out, err;
  // A script name given by the caller is escaped like the values are, but without quotes around
  // it.
  EXPECT_EQ(RunScript("evil\x1b]0;x\x07.ft", "jump", out, err), kExitBadScript);
  EXPECT_EQ(err.str(), R"(evil\x1b]0;x\x07.ft:1: unknown command "jump")"
                       "\n");
  // Fresh streams, because the first pair still holds the earlier error. This run fails on opening
  // the file, so the line has the system's reason and no line number.
  std::ostringstream out2, err2;
  EXPECT_EQ(RunScriptFile("/no/such/\x1b[31m.ft", out2, err2), kExitBadScript);
  EXPECT_EQ(err2.str(), std::string(R"(/no/such/\x1b[31m.ft: )") + std::strerror(ENOENT) + "\n");
}

TEST(ScriptErrors, TheFirstFailureEndsTheRun) {
  const Outcome outcome = RunText("expect plays 7\nget plays\njump\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
}

TEST(ScriptErrors, UnreadableFilesGiveTheSystemsReason) {
  // The root path exists but is a directory, so its reason must differ from that of a missing
  // file.
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {"/no/such/dir/script.ft", ENOENT},
      {"/", EISDIR},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunScriptFile(c.path, out, err), kExitBadScript) << c.path;
    EXPECT_EQ(err.str(), c.path + ": " + std::strerror(c.error) + "\n");
  }
}

// Random lines from the runner's own vocabulary: whatever they say, the run
// ends with a status and at most one error line.
TEST(ScriptErrors, NoInputCrashesTheRunner) {
  // Mixes commands, names, good values, broken quotes and numbers out of range, so that some lines
  // parse and others fail at different points. save and load are left out, so the random scripts
  // write no files.
  const char* const words[] = {
      "seed",
      "draws",
      "frame",
      "frames",
      "until",
      "press",
      "set",
      "get",
      "expect",
      "restart",
      "dump",
      "plays",
      "gameState",
      "reel.lcdText.text",
      "board.canExchange1[3]",
      "reel.redDark",
      "sounds",
      "store.HighScore",
      "music.NudgeMusic",
      "adverts",
      "reel.bonusArray[2]",
      "SpinReels",
      "CancelHold",
      "CollectTrail",
      "Idle",
      "\"Go to Big Shot\"",
      "\"",
      "\"\\",
      "\"\\q\"",
      "\"\"",
      "0",
      "1",
      "-1",
      "3",
      "0.5",
      "1e9",
      "99999999999999999999",
      "nan",
      "true",
      "playing",
      "0.8,0,0,1",
      ",,,",
      "#",
      "\t",
      "£",
  };
  constexpr std::size_t kWords = sizeof words / sizeof words[0];
  // The fixed seed makes the same 300 scripts on every run, so a failure can be repeated. The
  // script text is also printed with the failed assertion.
  Pcg32 random(2024);
  for (int script = 0; script < 300; ++script) {
    std::string text;
    for (int line = 0; line < 8; ++line) {
      const int length = random.Range(0, 5);
      for (int w = 0; w < length; ++w) {
        text += words[random.Below(kWords)];
        text += ' ';
      }
      text += '\n';
    }
    const Outcome outcome = RunText(text);
    ASSERT_GE(outcome.status, 0) << text;
    ASSERT_LE(outcome.status, 2) << text;
    // Holds in both directions: a clean run prints no error, and a run that stops has to say why.
    ASSERT_EQ(outcome.status == 0, outcome.err.empty()) << text;
    if (!outcome.err.empty()) {
      // The first newline is also the last character, so there is exactly one line and it is
      // finished.
      ASSERT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << text;
      // rfind from position 0 can match only at the start, so this checks the prefix.
      ASSERT_EQ(outcome.err.rfind("t.ft:", 0), 0u) << text;
    }
  }
}

// --- Behaviour --------------------------------------------------------------

TEST(ScriptRunner, ValuesWrittenReadBackInTheirFormat) {
  // Covers the ways a value can be written: a state name with spaces and no quotes, a colour with
  // spaces, and a quoted text whose outer spaces must survive. get prints the text without quotes,
  // unlike the error lines. FeatureMusic is not set, so it shows that starting NudgeMusic leaves
  // it stopped.
  const Outcome outcome = RunText(
      "set reel.nudgeLength 2.5\n"
      "set reel.hold2 true\n"
      "set reel.redLight 0.25, 0.5, 0.75, 1\n"
      "set gameState Go to Big Shot\n"
      "set reel.lcdText.text \"  two  spaces \"\n"
      "set store.HighScore 500\n"
      "set music.NudgeMusic playing\n"
      "set reel.reel1[0].y -125.5\n"
      "get reel.nudgeLength\n"
      "get reel.hold2\n"
      "get reel.redLight\n"
      "get gameState\n"
      "get reel.lcdText.text\n"
      "get store.HighScore\n"
      "get music.NudgeMusic\n"
      "get music.FeatureMusic\n"
      "get reel.reel1[0].y\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Lines(outcome.out), (std::vector<std::string>{
                                    "reel.nudgeLength = 2.5",
                                    "reel.hold2 = true",
                                    "reel.redLight = 0.25,0.5,0.75,1",
                                    "gameState = Go to Big Shot",
                                    "reel.lcdText.text =   two  spaces ",
                                    "store.HighScore = 500",
                                    "music.NudgeMusic = playing",
                                    "music.FeatureMusic = stopped",
                                    "reel.reel1[0].y = -125.5",
                                }));
}

TEST(ScriptRunner, NumbersCompareWithinATenThousandth) {
  // The stored value is 0.30001. 0.30009 is off by 0.00008 and 0.29992 by 0.00009, so both pass;
  // 0.3002 is off by 0.00019 and 0.2998 by 0.00021, so both fail.
  const struct {
    const char* expected;
    int status;
  } cases[] = {{"0.3", 0}, {"0.30009", 0}, {"0.29992", 0}, {"0.3002", 1}, {"0.2998", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(
        RunText(std::string("set reel.nudgeLength 0.30001\nexpect reel.nudgeLength ") + c.expected).status,
        c.status)
        << c.expected;
  }
  // The tolerance applies to each colour component: red is off by 0.00005 here and passes, while
  // alpha in the next line is off by 0.001 and fails.
  EXPECT_EQ(RunText("set reel.redLight 0.5,0,0,1\nexpect reel.redLight 0.50005,0,0,1").status, 0);
  EXPECT_EQ(RunText("set reel.redLight 0.5,0,0,1\nexpect reel.redLight 0.5,0,0,0.999").status, 1);
  // An integer field is compared as a number, so a fraction within the tolerance passes, although
  // set would refuse 1.5 for the same field.
  EXPECT_EQ(RunText("expect plays 20.00005").status, 0);
}

TEST(ScriptRunner, ObservationsEmptyWhenRead) {
  // Reading one of these records also clears it, so the second expect of a pair finds nothing.
  // dump comes before the first expect sounds and must leave the record in place. Several entries
  // of events or links are joined by a bar, and sounds by a space.
  const Outcome outcome = RunText(
      "press BlipSound\n"
      "press BlipSound\n"
      "press StepSound\n"
      "dump\n"
      "expect sounds BlipSound BlipSound StepSound\n"
      "expect sounds \"\"\n"
      "press ShowAd\n"
      "press ShowAd\n"
      "expect adverts 2\n"
      "expect adverts 0\n"
      "press GAsendGameCompleteData\n"
      "expect events End Bank=0|Total Games PLayed=0|Game Finished=1\n"
      "get events\n"
      "press PrivacyPolicy\n"
      "press PrivacyPolicy\n"
      "get links\n"
      "get links\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = Lines(outcome.out);
  // dump prints many lines first, so only the last three, from the three get commands, are
  // compared. Without this check, end() - 3 would be undefined on a shorter list.
  ASSERT_GE(lines.size(), 3u);
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail[0], "events = ");
  EXPECT_EQ(tail[1],
            "links = https://example.com/fruit-trails/privacy|https://example.com/fruit-trails/privacy");
  EXPECT_EQ(tail[2], "links = ");
}

TEST(ScriptRunner, RestartKeepsOnlyTheStore) {
  // plays goes from 3 back to 20 and nudgeLength from 9 to 2, and the recorded sound is gone.
  // highScore becomes 500 because the new start takes it from the store.
  const Outcome outcome = RunText(
      "set store.HighScore 500\n"
      "set plays 3\n"
      "set reel.nudgeLength 9\n"
      "press BlipSound\n"
      "restart\n"
      "expect plays 20\n"
      "expect reel.nudgeLength 2\n"
      "expect highScore 500\n"
      "expect store.HighScore 500\n"
      "expect sounds \"\"\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

// A saved game comes back whole after the script has changed it, and goes on
// drawing from where the random engine stood.
TEST(ScriptRunner, LoadBringsBackWhatSaveWrote) {
  // The game is saved 12 frames into a spin and played on for 400 frames, then upset with another
  // seed and bank, loaded, and played on for 400 again. Both stretches must end with the same reel
  // position and text. The seed 1 line gives the check its force, since the load has to replace
  // the engine's state as well as the fields.
  const std::string file = ::testing::TempDir() + "runner_save_load.snap";
  const Outcome outcome = RunText(
      "seed 77\n"
      "press SpinReels\n"
      "frames 12\n"
      "set reel.lcdText.text \"SAVED HERE\"\n"
      "set bank 42\n"
      "save " +
      file +
      "\n"
      "frames 400\n"
      "get reel.reel2Position\n"
      "get reel.lcdText.text\n"
      "seed 1\n"
      "set bank 0\n"
      "load " +
      file +
      "\n"
      "expect bank 42\n"
      "expect gameState Spinning\n"
      "expect reel.lcdText.text \"SAVED HERE\"\n"
      "frames 400\n"
      "get reel.reel2Position\n"
      "get reel.lcdText.text\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], lines[2]);
  EXPECT_EQ(lines[1], lines[3]);
  std::remove(file.c_str());
}

TEST(ScriptErrors, RefusedSnapshotsAreBadScripts) {
  // Both files are written through temporary streams, which close at the end of their statements,
  // so the contents are on disk before a script tries to load them.
  const std::string dir = ::testing::TempDir();
  const std::string notASnapshot = dir + "runner_not_a_snapshot.snap";
  const std::string empty = dir + "runner_empty.snap";
  { std::ofstream(notASnapshot) << "plays 20\n"; }
  { std::ofstream(empty) << ""; }
  // An empty file has a reason of its own, apart from that of a file with foreign text, and a path
  // that cannot be opened gives the system's reason. The path stands in quotes even when it has no
  // spaces, unlike the values in expect errors.
  const struct {
    std::string script;
    std::string error;
  } cases[] = {
      {"set plays 5\nload " + notASnapshot + "\nexpect plays 5\n",
       "t.ft:2: cannot load \"" + notASnapshot + "\": not a Fruit Trails snapshot"},
      {"load " + empty + "\n", "t.ft:1: cannot load \"" + empty + "\": the snapshot is empty"},
      {"load /no/such/dir/x.snap\n",
       std::string("t.ft:1: cannot load \"/no/such/dir/x.snap\": ") + std::strerror(ENOENT)},
      {"save /no/such/dir/x.snap\n",
       std::string("t.ft:1: cannot save \"/no/such/dir/x.snap\": ") + std::strerror(ENOENT)},
      {"load\n", "t.ft:1: usage: load FILE"},
      {"save\n", "t.ft:1: usage: save FILE"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunText(c.script);
    EXPECT_EQ(outcome.status, kExitBadScript) << c.script;
    EXPECT_EQ(outcome.err, c.error + "\n");
  }
  std::remove(notASnapshot.c_str());
  std::remove(empty.c_str());
}

TEST(ScriptRunner, DrawsAndSeedsDecideTheSpin) {
  // The queued draws go to the reels in order, and each spin length is twice its draw: 45 gives
  // 90, 60 gives 120 and 89 gives 178.
  EXPECT_EQ(RunText("draws 45 60 89\npress SpinReels\n"
                    "expect reel.spinLength1 90\nexpect reel.spinLength2 120\nexpect reel.spinLength3 178")
                .status,
            0);
  // Returns the printed lines, so comparing two results compares all three spin lengths at once.
  const auto spinLengths = [](const std::string& seed) {
    return RunText(seed +
                   "press SpinReels\nget reel.spinLength1\nget reel.spinLength2\nget reel.spinLength3\n")
        .out;
  };
  EXPECT_EQ(spinLengths("seed 7\n"), spinLengths("seed 7\n"));
  // A script without a seed line behaves as if it began with seed 1.
  EXPECT_EQ(spinLengths(""), spinLengths("seed 1\n"));
  // Equal results for equal seeds would also come from a runner that ignored the seed. Eight seeds
  // must therefore give at least two different spins.
  std::set<std::string> outcomes;
  for (int seed = 0; seed < 8; ++seed) outcomes.insert(spinLengths("seed " + std::to_string(seed) + "\n"));
  EXPECT_GT(outcomes.size(), 1u);
}

// press runs no frame of its own: after frames 7 the counter reads 7, and one more frame makes 8.
// In the last case the timer gains 0.2, then twice 0.05, which gives 0.3.
TEST(ScriptRunner, FramesRunAsManyStepsAsAsked) {
  // Every free reel moves one step a frame, so the spin counters count frames.
  EXPECT_EQ(
      RunText("press SpinReels\nframes 7\nexpect reel.currentSpin1 7\nframe\nexpect reel.currentSpin3 8")
          .status,
      0);
  // until stops at the first frame that shows the value.
  EXPECT_EQ(RunText("press SpinReels\nuntil reel.currentSpin1 10\nexpect reel.currentSpin2 10").status, 0);
  // The counter shows 10 after the tenth frame, so a limit of 10 is just enough, while 9 runs out
  // and gives status 1. The frame that reaches the limit is still checked.
  EXPECT_EQ(RunText("press SpinReels\nuntil reel.currentSpin1 10 10\nexpect reel.currentSpin2 10").status, 0);
  EXPECT_EQ(RunText("press SpinReels\nuntil reel.currentSpin1 10 9").status, 1);
  // A frame's length reaches the game's clocks.
  EXPECT_EQ(RunText("set gameState JackpotAnim\nframe 0.2\nexpect jackpotTimer 0.2\nframes 2 0.05\n"
                    "expect jackpotTimer 0.3")
                .status,
            0);
}

TEST(ScriptRunner, PlayLetsTheDemoPlayerReachAState) {
  // Game over is reached only by playing a game, so a second play plays a
  // second one.
  const Outcome twoGames = RunText(
      "seed 3\nplay\nexpect gameState GameOver\nexpect plays 0\nexpect store.GamesPlayed 1\n"
      "play GameOver\nexpect store.GamesPlayed 2\n");
  // play without a state aims for GameOver. The second play starts there already, yet must finish
  // another game, which the count of 2 proves.
  EXPECT_EQ(twoGames.status, 0) << twoGames.err;
  // The start of the first spin takes one of the 20 plays.
  const Outcome firstSpin = RunText("play Spinning\nexpect plays 19\n");
  EXPECT_EQ(firstSpin.status, 0) << firstSpin.err;
  // A queued draw that does not fit ends the play where it was met.
  EXPECT_EQ(RunText("draws 7\nplay\n").err,
            "t.ft:2: queued draw 7 (queued at line 1) is outside the draw's range 40..49\n");
}

TEST(ScriptRunner, PressFallsBackToTheLayoutsButtons) {
  // StartButton is found among the layout's buttons and does what a press on the machine would.
  // The press on a hidden button in the next case is no error: the status stays 0 and the state
  // does not change.
  EXPECT_EQ(RunText("press StartButton\nexpect gameState Spinning\n").status, 0);
  // A hidden button takes no press, as on the machine.
  EXPECT_EQ(
      RunText("set reel.startButton.visible false\npress StartButton\nexpect gameState StartScreen\n").status,
      0);
}

// --- A caller's game --------------------------------------------------------

// A game that the caller owns and steps, served without the headless
// platform's records, its music or a way to restart.
struct CallersGame {
  // The host gets the game, the random engine and the store. Records, music and restart stay
  // unset, and the tests below count on the runner naming them as unavailable.
  CallersGame() : game(platform.View()), host(game, platform.random, platform.store) {
    game.Start();
    // The runner advances the game through this callback alone, so frames counts those of frames
    // and play alike. It holds this, so a CallersGame must not be copied or moved: the copy's host
    // would still step the first one.
    host.frame = [this](float seconds) {
      game.Frame(seconds);
      ++frames;
    };
    // The length used when a script names none; 0.25 is exact in binary.
    host.frameSeconds = 0.25f;
  }

  // The same game serves every call, so a second script goes on from where the first one stopped.
  Outcome Run(const std::string& script) {
    std::ostringstream out, err;
    const int status = RunScript("host.ft", script, host, out, err);
    return {status, out.str(), err.str()};
  }

  // The order of these members matters, since they are built in the order declared: game takes a
  // view of platform, and host refers to both.
  HeadlessPlatform platform;
  Game game;
  ScriptHost host;
  int frames = 0;
};

TEST(ScriptHost, ScriptsDriveTheCallersGameAtItsFrameLength) {
  CallersGame caller;
  const Outcome outcome = caller.Run("set highScore 12\nframes 3\nexpect highScore 12\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Read straight from the caller's game, which shows that the script worked on that object and
  // not on a copy.
  EXPECT_EQ(caller.game.shared.highScore, 12);
  EXPECT_EQ(caller.frames, 3);
  EXPECT_FLOAT_EQ(caller.game.time.seconds, 0.25f);
  ASSERT_EQ(caller.Run("play Spinning\n").status, 0);
  EXPECT_EQ(caller.game.shared.gameState, GameState::Spinning);
}

TEST(ScriptHost, WhatTheHostCannotServeIsNamed) {
  // These names are known to the runner, so the error says they are not available here instead of
  // calling them unknown.
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"get sounds", "host.ft:1: sounds is not available on this host"},
      {"expect events \"\"", "host.ft:1: events is not available on this host"},
      {"until log x 3", "host.ft:1: log is not available on this host"},
      {"get links", "host.ft:1: links is not available on this host"},
      {"expect adverts 0", "host.ft:1: adverts is not available on this host"},
      {"set music.FeatureMusic playing", "host.ft:1: music.FeatureMusic is not available on this host"},
      {"restart", "host.ft:1: restart is not available on this host"},
  };
  for (const auto& c : cases) {
    CallersGame caller;
    const Outcome outcome = caller.Run(c.script);
    EXPECT_EQ(outcome.status, kExitBadScript) << c.script;
    EXPECT_EQ(outcome.err, std::string(c.error) + "\n") << c.script;
  }
  // dump lists only what the host serves.
  CallersGame caller;
  const Outcome dump = caller.Run("dump");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Without this an empty dump would pass the checks for absent names.
  EXPECT_NE(dump.out.find("gameState = StartScreen\n"), std::string::npos);
  for (const char* absent : {"music.", "store.", "sounds =", "adverts ="}) {
    EXPECT_EQ(dump.out.find(absent), std::string::npos) << absent;
  }
}

TEST(ScriptHost, ThePlayerHookRunsBeforeEachFrameOfPlay) {
  CallersGame caller;
  int hooked = 0;
  caller.host.beforePlayerFrame = [&] { ++hooked; };
  ASSERT_EQ(caller.Run("frames 2\nplay Spinning\n").status, 0);
  // The two frames of the first command must not call the hook; every later frame belongs to play
  // and calls it once.
  EXPECT_EQ(hooked, caller.frames - 2);
  // If play ran no frame, both sides above would be 0 and agree, so at least one call is required.
  EXPECT_GT(hooked, 0);
}

// --- Names ------------------------------------------------------------------

TEST(ScriptNames, TheMachinesFieldsAreNamedAsItNamesThem) {
  const char* const names[] = {
      "gameState",
      "plays",
      "bank",
      "trailPosition",
      "trail1",
      "trail2",
      "trail3",
      "steps",
      "nudges",
      "featureTrailStarted",
      "jackpotAnimTimer",
      "jackpotTimer",
      "jackpotRepeat",
      "shockwaveRepeat",
      "vortaneRepeat",
      "winSeriesRepeat",
      "highScore",
      "gamesPlayed",
      "totalJackpots",
      "reel.reel1Position",
      "reel.hold2",
      "reel.addToBank",
      "reel.bonusReel",
      "reel.stoppaPos8",
      "reel.bonusArray[6]",
      "board.hiLoNumber",
      "board.canExchange1[3]",
      "reel.lcdText.text",
      "reel.lcdText.color",
      "reel.startButton.color",
      "reel.hold1ButtonText.text",
      "game.playsText.text",
      "game.bankText.visible",
      "game.creditsCanvas.visible",
      "reel.rateMyAppCanvas.visible",
      "reel.reelHighlight[4].color",
      "reel.reelHighlight[8].visible",
      "board.trail1_6.color",
      "board.trail1_1.color",
      "board.trail3_16.text",
      "board.cherry1.color",
      "board.diamond3.visible",
      "board.exchange2[0].visible",
      "board.exchange1[9].color",
      "reel.reel1[0].y",
      "reel.reel3[25].x",
      "music.FeatureMusic",
      "music.NudgeMusic",
      "store.HighScore",
      "store.AnyKey",
      "sounds",
      "events",
      "log",
      "links",
      "adverts",
  };
  std::string script;
  for (const char* name : names) script += std::string("get ") + name + "\n";
  const Outcome outcome = RunText(script);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Each get prints one line, so a name that printed nothing, or two lines, would upset the count.
  EXPECT_EQ(Lines(outcome.out).size(), std::size(names));
}

TEST(ScriptNames, DumpListsEachNameOnceAndEveryNameReadsBack) {
  const Outcome dump = RunText("dump");
  ASSERT_EQ(dump.status, 0) << dump.err;
  std::set<std::string> seen;
  std::string gets;
  for (const std::string& line : Lines(dump.out)) {
    // Takes the first separator, so a value that contains " = " itself does not spoil the name.
    const std::size_t equals = line.find(" = ");
    ASSERT_NE(equals, std::string::npos) << line;
    const std::string name = line.substr(0, equals);
    EXPECT_TRUE(seen.insert(name).second) << "listed twice: " << name;
    gets += "get " + name + "\n";
  }
  // Named samples, so an empty dump cannot pass by having nothing to check.
  EXPECT_TRUE(seen.count("board.trail2_9.color") && seen.count("board.seven2.color"));
  const Outcome readBack = RunText(gets);
  EXPECT_EQ(readBack.status, 0) << readBack.err;
  // The second run starts from an equal fresh game and asks for the names in the same order, so
  // its output must match the dump exactly, values included.
  EXPECT_EQ(readBack.out, dump.out);
}

// --- Demo player ------------------------------------------------------------

TEST(DemoPlayer, PicksOnlyTrailsThatMayBePicked) {
  SharedState shared;
  shared.gameState = GameState::PickATrail;
  // In these rows values of 5 or less are not chosen, while 6 and 7 are. With 7 and 9 both open
  // the lower-numbered trail wins, giving NudgeReel2, and three fives leave no choice.
  const struct {
    int trail1, trail2, trail3;
    std::optional<Operation> choice;
  } cases[] = {
      {3, 7, 9, Operation::NudgeReel2},
      {6, 7, 0, Operation::NudgeReel1},
      {0, 5, 6, Operation::NudgeReel3},
      {5, 5, 5, std::nullopt},
  };
  for (const auto& c : cases) {
    shared.trail1 = c.trail1;
    shared.trail2 = c.trail2;
    shared.trail3 = c.trail3;
    EXPECT_EQ(DemoChoice(shared), c.choice) << c.trail1 << ' ' << c.trail2 << ' ' << c.trail3;
  }
}

// Every player presses the same ending press where one press moves the
// machine on: each such press, pressed in its state, leaves that state.
TEST(Players, EachEndingPressMovesTheMachineOn) {
  int ending = 0;
  // Goes through the states by number, which relies on the enumerators running from 0 without
  // gaps.
  for (int i = 0; i < kGameStateCount; ++i) {
    const auto state = static_cast<GameState>(i);
    const std::optional<Operation> press = EndingPress(state);
    // States without an ending press are skipped. The count of the others is checked after the
    // loop, so the test cannot pass by skipping them all.
    if (!press) continue;
    ++ending;
    SCOPED_TRACE(std::string(StateName(state)) + ", " + std::string(OperationName(*press)));
    HeadlessGame run(3);
    SharedState& s = run.game.shared;
    // Lets the new game run a few frames before the state is forced, so its start does not
    // interfere.
    for (int f = 0; f < 5; ++f) run.game.Frame(kHeadlessFrameSeconds);
    s.gameState = state;
    // An offer stands at a step that is offered.
    s.trail1 = s.trail2 = s.trail3 = 9;
    if (In(state, GameState::Trail1, GameState::Trail2, GameState::Trail3)) {
      // The position has to match the trail whose offer is being tested: 1 for Trail1, 2 for
      // Trail2 and 3 for Trail3.
      s.trailPosition = state == GameState::Trail1 ? 1 : state == GameState::Trail2 ? 2 : 3;
    }
    // The state must hold by itself for two frames. If it moved on unaided, leaving it after the
    // press would prove nothing.
    for (int f = 0; f < 2; ++f) run.game.Frame(kHeadlessFrameSeconds);
    ASSERT_EQ(s.gameState, state) << "the state moved on before the press";
    run.game.Invoke(*press);
    // Gives the machine up to three frames to act on the press, since the change need not come at
    // once.
    for (int f = 0; f < 3; ++f) run.game.Frame(kHeadlessFrameSeconds);
    EXPECT_NE(s.gameState, state);
  }
  EXPECT_GT(ending, 0);
  // The demo player presses it too.
  SharedState shared;
  shared.gameState = GameState::Bonus;
  EXPECT_EQ(DemoChoice(shared), EndingPress(GameState::Bonus));
}

// Twelve seeds, each with its own game and store. A play that does not reach its end reports the
// state it stuck in; the others must have used up the plays, kept the bank at 0 or more and
// counted exactly one finished game.
TEST(DemoPlayer, PlaysSeededGamesToTheEnd) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    HeadlessGame run(seed);
    const PlayOutcome outcome = PlayDemo(run.game, kHeadlessFrameSeconds);
    ASSERT_TRUE(outcome.reached) << "seed " << seed << " stuck in " << StateName(run.game.shared.gameState);
    EXPECT_LE(run.game.shared.plays, 0) << "seed " << seed;
    EXPECT_GE(run.game.shared.bank, 0) << "seed " << seed;
    EXPECT_EQ(run.platform.store.GetInt("GamesPlayed"), 1) << "seed " << seed;
  }
}

}  // namespace
}  // namespace ft::script
