/*
 * Turns script text into values and values back into text. The numeric parsers check a token's
 * characters first, hand a null-terminated copy to the C conversion functions and return nullopt
 * unless the whole copy is used up. FormatFloat picks its digits by trial conversion and then lays
 * them out itself. The quoted readers and ScriptLiteral share one escape scheme, so a change to
 * one side must be matched on the other. The views handed out point into the caller's text, which
 * must outlive them.
 */
#include "script/script_values.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "shell/text_format.h"

namespace ft::script {

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shortest scientific form "d.ddde±x" that reads back as value; 9
// significant digits always do for a float.
std::string ShortestScientific(float value) {
  // Tries 1 to 9 significant digits and stops at the first that converts back to the same float:
  // 0.2 stops at one digit with 2e-01, 12.5 at three with 1.25e+01. NaN equals nothing and
  // infinity prints without an exponent, so FormatFloat deals with both before calling.
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

// Rewrites a scientific form in plain positional notation from its own
// digits, so that 1e20 reads "100000000000000000000" rather than the binary
// value's exact expansion.
std::string Positional(bool negative, const std::string& digits, int exponent) {
  std::string out = negative ? "-" : "";
  const int length = static_cast<int>(digits.size());
  // The exponent is the power of ten of the first digit, so it tells where the point falls. Digits
  // 2 with exponent -1 give 0.2, and exponent -3 puts two zeros after the point, 0.002.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else if (length <= exponent + 1) {
    out += digits;
    out.append(static_cast<std::size_t>(exponent + 1 - length), '0');
  } else {
    // The point falls inside the digits: 125 with exponent 1 becomes 12.5.
    out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    out += '.';
    out.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

// A character filter, not a grammar: 1-2 passes here and is refused later, when the conversion
// stops before the end. Its job is to keep out leading blanks, inf, nan and hex forms, which
// strtod and strtof would accept.
bool IsDecimalNumber(std::string_view text) {
  if (text.empty()) return false;
  bool sawDigit = false;
  for (char c : text) {
    if (IsDigit(c)) {
      sawDigit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return sawDigit;
}

bool IsInteger(std::string_view text, bool allowSign) {
  if (allowSign && !text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

bool IsBlank(char c) { return kSpace.find(c) != std::string_view::npos; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The remainder keeps its leading blank, and blank text gives two empty views, which is how Words
// knows to stop.
std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text) {
  text = Trim(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), text.substr(end)};
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (auto [word, rest] = SplitFirstWord(text); !word.empty(); std::tie(word, rest) = SplitFirstWord(rest)) {
    words.push_back(word);
  }
  return words;
}

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const std::string sci = ShortestScientific(value);
  // Taking the sign from the text rather than comparing with zero keeps negative zero as -0.
  const bool negative = sci[0] == '-';
  const std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  const int exponent = std::atoi(sci.c_str() + e + 1);
  // Exponents from -7 to 20 are written out in full: 1e-7 gives 0.0000001, while 1e21 stays 1e+21.
  if (exponent >= -7 && exponent < 21) return Positional(negative, digits, exponent);

  std::string out = negative ? "-" : "";
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += exponent < 0 ? "e-" : "e+";
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

std::string FormatColor(const Color& color) {
  return FormatFloat(color.r) + ',' + FormatFloat(color.g) + ',' + FormatFloat(color.b) + ',' +
         FormatFloat(color.a);
}

const char* FormatBool(bool value) { return value ? "true" : "false"; }

std::optional<long long> ParseInt64(std::string_view text) {
  if (!IsInteger(text, true)) return std::nullopt;
  const std::string copy(text);
  // strtoll reports overflow through errno and does not clear it on success, so a stale ERANGE
  // would refuse a good value.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  const std::optional<long long> value = ParseInt64(text);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<unsigned long long> ParseUnsigned(std::string_view text) {
  // Signs are refused here because strtoull accepts -1 and wraps it to the largest value.
  if (!IsInteger(text, false)) return std::nullopt;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view text) {
  if (!IsDecimalNumber(text)) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // Overflow comes back as infinity, so 1e400 is refused by the finite check; a number too small
  // to represent is accepted.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  if (!IsDecimalNumber(text)) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view text) {
  float parts[4];
  int count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    // Checked before parsing and storing, so a fifth part never writes past the array. A trailing
    // comma fails too: it leaves an empty part, which ParseFloat refuses.
    if (count == 4) return std::nullopt;
    const std::optional<float> part = ParseFloat(Trim(text.substr(0, comma)));
    if (!part) return std::nullopt;
    parts[count++] = *part;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != 4) return std::nullopt;
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<Literal> ReadQuoted(std::string_view text, LiteralError& error) {
  Literal out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      out.rest = text.substr(i + 1);
      return out;
    }
    if (c == '\\') {
      if (i + 1 == text.size()) break;
      const char escaped = text[++i];
      if (escaped == 'x') {
        // \xHH: a byte by its two hex digits, as values with control bytes are written.
        unsigned value = 0;
        const char* digits = text.data() + i + 1;
        // The range ends after two characters or at the end of text, whichever comes first, and
        // end must have moved two places. So \x1f gives byte 31, while \x4 just before the closing
        // quote is refused.
        const auto [end, ec] = std::from_chars(digits, text.data() + std::min(text.size(), i + 3), value, 16);
        if (ec != std::errc() || end != digits + 2) {
          error.reason = "\\x needs two hex digits in a quoted value";
          return std::nullopt;
        }
        out.text += static_cast<char>(value);
        i += 2;
        continue;
      }
      if (escaped != '"' && escaped != '\\') {
        error.reason = "unknown escape " + EscapeForLine(std::string("\\") + escaped) + " in a quoted value";
        return std::nullopt;
      }
      out.text += escaped;
    } else {
      out.text += c;
    }
  }
  error.reason = "missing closing quote";
  return std::nullopt;
}

std::optional<std::string> ReadRestValue(std::string_view text, LiteralError& error) {
  text = Trim(text);
  if (text.empty() || text[0] != '"') return std::string(text);
  std::optional<Literal> quoted = ReadQuoted(text, error);
  if (!quoted) return std::nullopt;
  if (!Trim(quoted->rest).empty()) {
    error.reason = "text after the closing quote";
    return std::nullopt;
  }
  return std::move(quoted->text);
}

std::optional<Literal> ReadWordValue(std::string_view text, LiteralError& error) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (!text.empty() && text[0] == '"') {
    std::optional<Literal> quoted = ReadQuoted(text, error);
    // A blank or the end of the text must follow the closing quote, otherwise "a"b would pass as
    // two values.
    if (quoted && !quoted->rest.empty() && !IsBlank(quoted->rest.front())) {
      error.reason = "text after the closing quote";
      return std::nullopt;
    }
    return quoted;
  }
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return Literal{std::string(text.substr(0, end)), text.substr(end)};
}

std::string ScriptLiteral(std::string_view value) {
  bool bare = !value.empty();
  for (char c : value) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, don't compare as control bytes where
    // char is signed.
    const auto byte = static_cast<unsigned char>(c);
    if (IsBlank(c) || c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f) bare = false;
  }
  if (bare) return std::string(value);
  // Control bytes are written \xHH, which the reader takes back.
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      // High half first: a tab, byte 9, becomes \x09.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace ft::script
