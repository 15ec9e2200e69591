// The simulator's JSON reader: the grammar of JSON's numbers, and names given
// twice however far apart.

#include "tools/sim/json.h"

#include <gtest/gtest.h>

#include <string>

namespace ft::sim {
namespace {

// Every rule of the number grammar (RFC 8259, section 6):
//   number = [ minus ] int [ frac ] [ exp ]; int = zero / ( digit1-9 *DIGIT )
TEST(Json, NumbersFollowTheGrammarOfJson) {
  const char* accepted[] = {
      "0",   "-0",  "7",    "-7",   "10",  "1234567890", "0.5",  "-0.5",
      "1e5", "1E5", "1e+5", "1e-5", "0e0", "-0.0e-0",    "2.50", "18446744073709551616"};
  for (const char* text : accepted) {
    const JsonParse p = ParseJson(text);
    ASSERT_TRUE(p.value) << text << ": " << p.error;
    EXPECT_EQ(p.value->Write(), std::string(text) + "\n") << "a number keeps its text";
  }
  struct Refused {
    const char* text;
    const char* error;
  };
  const Refused refused[] = {
      {"0123", "line 1, column 1: a number with a leading zero"},
      {"00", "line 1, column 1: a number with a leading zero"},
      {"-01", "line 1, column 2: a number with a leading zero"},
      {"01.5", "line 1, column 1: a number with a leading zero"},
      {"[1, 007]", "line 1, column 5: a number with a leading zero"},
      {"+1", "line 1, column 1: not a JSON value"},
      {".5", "line 1, column 1: not a JSON value"},
      {"-", "line 1, column 2: not a JSON value"},
      {"--1", "line 1, column 2: not a JSON value"},
      {"1.", "line 1, column 3: a number without digits after its point"},
      {"1.e3", "line 1, column 3: a number without digits after its point"},
      {"1e", "line 1, column 3: a number without digits in its exponent"},
      {"1e+", "line 1, column 4: a number without digits in its exponent"},
      {"0x10", "line 1, column 2: text after the end of the document"},
      {"1 2", "line 1, column 3: text after the end of the document"},
  };
  for (const Refused& r : refused) {
    const JsonParse p = ParseJson(r.text);
    EXPECT_FALSE(p.value) << r.text;
    EXPECT_EQ(p.error, r.error) << r.text;
  }
}

// The second of two like names is found wherever it is, among many others.
TEST(Json, ANameGivenTwiceIsRefusedAmongManyMembers) {
  std::string text = "{";
  for (int i = 0; i < 20000; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
  const std::string distinct = text + "\"last\": 0}";
  const JsonParse ok = ParseJson(distinct);
  ASSERT_TRUE(ok.value) << ok.error;
  EXPECT_EQ(ok.value->members().size(), 20001u);
  const JsonParse twice = ParseJson(text + "\"k7\": 0}");
  EXPECT_EQ(twice.error, "line 20001, column 8: a member named twice");
}

}  // namespace
}  // namespace ft::sim
