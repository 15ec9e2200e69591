// Text from outside quoted for an error line: nothing the terminal would act
// on passes raw, the line stays one line, and readable text stays readable.

#include <gtest/gtest.h>

#include <string>

#include "shell/text_format.h"

namespace ft {
namespace {

TEST(EscapeForLine, ControlBytesAndBrokenTextAreShownAsHex) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain words", "plain words"},
      {"\x1b[2J", "\\x1b[2J"},                  // a terminal's escape
      {"bell\x07", "bell\\x07"},                // BEL
      {"two\nlines\r", "two\\x0alines\\x0d"},   // no second line
      {std::string("nul\0x", 5), "nul\\x00x"},  // NUL
      {"del\x7f", "del\\x7f"},                  // DEL
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},                             // the C1 escape U+009B
      {"\xff\xfe", "\\xff\\xfe"},                    // not UTF-8
      {"cut \xe2\x82", "cut \\xe2\\x82"},            // a character cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong form
      {"\xe0\x80\x80", "\\xe0\\x80\\x80"},           // an overlong three-byte form
      {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},  // an overlong four-byte form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a UTF-16 surrogate, U+D800
      {"\xed\xbf\xbf", "\\xed\\xbf\\xbf"},           // the last surrogate, U+DFFF
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xe0\xa0\x80 \xed\x9f\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",
       "\xe0\xa0\x80 \xed\x9f\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"},  // the edges that are whole
      {"\xc2\xa3"
       "5 \xe2\x82\xac \xf0\x9f\x8d\x92",
       "\xc2\xa3"
       "5 \xe2\x82\xac \xf0\x9f\x8d\x92"},  // £5 € and a cherry
      {"say \"hi\" \\", "say \"hi\" \\"},   // no mark: quotes stay
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForLine(c.text), c.shown) << c.shown;
}

TEST(QuoteForLine, EscapesItsMarkAndBackslashes) {
  EXPECT_EQ(QuoteForLine("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(QuoteForLine("it's", '\''), R"('it\'s')");
  EXPECT_EQ(QuoteForLine("\x1b]0;x\x07", '\''), R"('\x1b]0;x\x07')");
  EXPECT_EQ(QuoteForLine(""), "\"\"");
}

}  // namespace
}  // namespace ft
