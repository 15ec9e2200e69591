// The runner's value parsing: every parser takes any bytes, accepts only what
// it documents, and what it accepts writes back to text that reads as the
// same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "script/script_values.h"
#include "shell/game_state.h"

namespace {

// The view need not end in a null byte, so its length goes to printf as the precision.
[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// A refused text passes here. The checks look only at values a parser took, and an empty optional
// from the second reading compares unequal, so a refusal there fails too.
void CheckNumbers(std::string_view text) {
  using namespace ft::script;
  // Values are compared, not texts, so an accepted spelling may differ from the one to_string
  // writes.
  if (auto v = ParseInt64(text); v && ParseInt64(std::to_string(*v)) != v)
    Fail("ParseInt64 round trip", text);
  // Whatever the narrower parser takes, ParseInt64 must take as well and read as the same number.
  if (auto v = ParseInt(text); v && (ParseInt(std::to_string(*v)) != v || ParseInt64(text) != *v)) {
    Fail("ParseInt round trip", text);
  }
  if (auto v = ParseUnsigned(text); v && ParseUnsigned(std::to_string(*v)) != v) {
    Fail("ParseUnsigned round trip", text);
  }
  if (auto v = ParseNumber(text); v && !std::isfinite(*v))
    Fail("ParseNumber accepted a non-finite number", text);
  if (auto v = ParseFloat(text)) {
    if (!std::isfinite(*v)) Fail("ParseFloat accepted a non-finite number", text);
    if (ParseFloat(FormatFloat(*v)) != v) Fail("ParseFloat does not read FormatFloat back", text);
    if (!ParseNumber(text)) Fail("ParseFloat accepted what ParseNumber refuses", text);
  }
  if (auto v = ParseColor(text)) {
    if (ParseColor(FormatColor(*v)) != v) Fail("ParseColor does not read FormatColor back", text);
  }
  // Here the text itself is compared, so each bool has exactly one accepted spelling; the state
  // names below are held to the same rule.
  if (auto v = ParseBool(text); v && FormatBool(*v) != text)
    Fail("ParseBool accepted another spelling", text);
  if (auto s = ft::ParseState(text); s && ft::StateName(*s) != text)
    Fail("ParseState accepted another name", text);
}

void CheckLiterals(std::string_view text) {
  using namespace ft::script;
  LiteralError error;
  if (auto v = ReadRestValue(text, error)) {
    LiteralError again;
    if (ReadRestValue(ScriptLiteral(*v), again) != v)
      Fail("ReadRestValue does not read ScriptLiteral back", text);
  }
  if (auto word = ReadWordValue(text, error)) {
    // The size is tested first, since the subtraction would wrap for a rest longer than the text.
    // With 5 characters and a rest of 2, the tail from position 3 must equal the rest.
    if (word->rest.size() > text.size() || text.substr(text.size() - word->rest.size()) != word->rest) {
      Fail("ReadWordValue's rest is not the end of its text", text);
    }
  }
  for (std::string_view w : Words(text)) {
    if (w.empty()) Fail("Words returned an empty word", text);
    for (char c : w) {
      if (IsBlank(c)) Fail("Words returned a word with a blank", text);
    }
  }
  const std::string_view trimmed = Trim(text);
  if (!trimmed.empty() && (IsBlank(trimmed.front()) || IsBlank(trimmed.back())))
    Fail("Trim left a blank", text);
}

// Any finite float the bytes spell writes as text that reads back as itself.
void CheckFloatBits(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  float value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return;
  const std::string text = ft::script::FormatFloat(value);
  const auto back = ft::script::ParseFloat(text);
  // The bits are compared because == would take -0.0 and 0.0 for the same value.
  if (!back || std::memcmp(&*back, &value, sizeof value) != 0) Fail("FormatFloat does not read back", text);
}

}  // namespace

// The same bytes serve twice: as text for the parsers, then their first four as a float.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckNumbers(text);
  CheckLiterals(text);
  CheckFloatBits(data, size);
  return 0;
}
