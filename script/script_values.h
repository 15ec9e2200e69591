#pragma once
// How the scripted runner writes values out and reads them in. Everything here
// is locale-free and avoids floating std::to_chars/from_chars and std::format,
// which the web build's standard library lacks.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace ft::script {

// The shortest text that reads back as the same float: "0.2", "20", "1e+30".
std::string FormatFloat(float value);
// Each channel in its shortest form, joined by commas: "0.8,0,0,1".
std::string FormatColor(const Color& color);
const char* FormatBool(bool value);

// Each parser takes the whole token or nothing: "12x" is not an integer.
std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
std::optional<unsigned long long> ParseUnsigned(std::string_view text);
// Finite decimal numbers only; "inf", "nan" and hex floats are refused so that
// a script can never feed the game a value no play could produce.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
// Four numbers separated by commas, spaces around each allowed.
std::optional<Color> ParseColor(std::string_view text);

bool IsBlank(char c);
std::string_view Trim(std::string_view text);
// The blank-separated words of text.
std::vector<std::string_view> Words(std::string_view text);
// The first word of text and whatever follows it.
std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text);

// A value as a script writes it: a double-quoted string (a backslash escapes
// a quote or a backslash), or else the bare text.
struct Literal {
  std::string text;
  std::string_view rest;  // what follows the value on the line
};
struct LiteralError {
  std::string reason;
};

// Reads a double-quoted string at the start of text (which must begin with a
// quote); rest is whatever follows the closing quote.
std::optional<Literal> ReadQuoted(std::string_view text, LiteralError& error);
// The whole of text as one value: quoted, or the trimmed text as it is.
std::optional<std::string> ReadRestValue(std::string_view text, LiteralError& error);
// One value at the start of text: quoted, or a single word.
std::optional<Literal> ReadWordValue(std::string_view text, LiteralError& error);

// Writes a value so that a script could read it back: bare when it is one
// non-empty word, otherwise quoted with escapes.
std::string ScriptLiteral(std::string_view value);

}  // namespace ft::script
