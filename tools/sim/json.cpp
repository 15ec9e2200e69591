/*
 * Builds, searches, writes and parses JSON values. A number is held as its text, so 64-bit
 * integers and parsed decimals never pass through a double on their way in or out. Set and Push
 * grow a tree that Write prints recursively. ParseJson runs a recursive descent parser: Value
 * picks a method by the next character, and each method moves the shared position at_ past what it
 * has read. The first failure is recorded with its position and passed up as false.
 */
#include "tools/sim/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "shell/text_format.h"

namespace ft::sim {

Json Json::Bool(bool b) {
  Json j;
  j.kind_ = Kind::Bool;
  j.bool_ = b;
  return j;
}

Json Json::Int(std::int64_t v) {
  Json j;
  j.kind_ = Kind::Number;
  j.text_ = std::to_string(v);
  return j;
}

// Kept apart from Int so that values above the signed 64-bit maximum keep their digits.
Json Json::Unsigned(std::uint64_t v) {
  Json j;
  j.kind_ = Kind::Number;
  j.text_ = std::to_string(v);
  return j;
}

Json Json::Real(double v) {
  Json j;
  // JSON has no infinity or NaN, so these become the default value, the same one that the parser
  // gives for null.
  if (!std::isfinite(v)) return j;
  // The fewest significant digits that read back as the same number
  // (printf rather than to_chars, which the web build's library lacks).
  char buf[32];
  // 0.1 reads back at 15 digits, while 0.1 + 0.2 needs 17 and is written 0.30000000000000004. With
  // 17 digits a double reads back exactly, so the last round needs no fallback.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  j.kind_ = Kind::Number;
  j.text_ = buf;
  return j;
}

Json Json::String(std::string_view s) {
  Json j;
  j.kind_ = Kind::String;
  j.text_ = s;
  return j;
}

Json Json::Array() {
  Json j;
  j.kind_ = Kind::Array;
  return j;
}

Json Json::Object() {
  Json j;
  j.kind_ = Kind::Object;
  return j;
}

// Appends without looking for the key, so callers must give each key once: Find would return the
// first of two, and ParseJson refuses a document with a repeated name. Members keep the order in
// which they were set. The kind is not changed, so the value must come from Object() for Write and
// Find to see them.
Json& Json::Set(std::string_view key, Json value) {
  members_.emplace_back(std::string(key), std::move(value));
  return members_.back().second;
}

// The value must come from Array(), since the kind is not changed here and Write prints items for
// an array only.
Json& Json::Push(Json value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Gives null both for a missing name and for a value that is not an object. The pointer leads into
// this value, which must outlive it.
const Json* Json::Find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const auto& [k, v] : members_) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::optional<bool> Json::AsBool() const {
  if (kind_ != Kind::Bool) return std::nullopt;
  return bool_;
}

std::optional<std::int64_t> Json::AsInt() const {
  if (kind_ != Kind::Number) return std::nullopt;
  // The text is converted only here, in the type the caller asks for, so one parsed number can be
  // read as signed or unsigned.
  return WholeNumber<std::int64_t>(text_);
}

std::optional<std::uint64_t> Json::AsUnsigned() const {
  if (kind_ != Kind::Number) return std::nullopt;
  return WholeNumber<std::uint64_t>(text_);
}

std::optional<std::string_view> Json::AsString() const {
  if (kind_ != Kind::String) return std::nullopt;
  // A view into this value's own text, valid only while the value lives unchanged.
  return std::string_view(text_);
}

std::string Json::Write() const {
  std::string out;
  WriteTo(out, 0);
  // The final newline is added here and not in WriteTo, which also runs for nested values.
  out += '\n';
  return out;
}

// Starts writing where the caller left off, without indenting first. Members are indented by
// inner, two spaces deeper than this value, and the closing bracket by outer, in line with the
// start.
void Json::WriteTo(std::string& out, int depth) const {
  const std::string inner(static_cast<std::size_t>(2 * (depth + 1)), ' ');
  const std::string outer(static_cast<std::size_t>(2 * depth), ' ');
  switch (kind_) {
    case Kind::Null:
      out += "null";
      break;
    case Kind::Bool:
      out += bool_ ? "true" : "false";
      break;
    case Kind::Number:
      // Written as it was stored, so a parsed 1.50 goes out as 1.50 again.
      out += text_;
      break;
    case Kind::String:
      out += JsonString(text_);
      break;
    case Kind::Array: {
      // Arrays of plain values stay on one line.
      bool flat = true;
      // An empty array counts as flat and is written as [].
      for (const Json& item : items_) flat = flat && item.kind_ != Kind::Array && item.kind_ != Kind::Object;
      out += '[';
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += flat ? ", " : ",";
        if (!flat) out += "\n" + inner;
        items_[i].WriteTo(out, depth + 1);
      }
      if (!flat && !items_.empty()) out += "\n" + outer;
      out += ']';
      break;
    }
    case Kind::Object:
      out += '{';
      for (std::size_t i = 0; i < members_.size(); ++i) {
        out += i > 0 ? ",\n" : "\n";
        out += inner;
        out += JsonString(members_[i].first);
        out += ": ";
        members_[i].second.WriteTo(out, depth + 1);
      }
      if (!members_.empty()) out += "\n" + outer;
      out += '}';
      break;
  }
}

// Reads one document in one pass. An instance serves a single Parse, since the position and the
// error are not reset, and the text must outlive it.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonParse Parse() {
    JsonParse result;
    Json value;
    if (Value(value, 0)) {
      SkipBlanks();
      // Blanks may follow the value, but anything else fails the whole document. The half-built
      // value is then dropped and only the error returned.
      if (at_ == text_.size()) {
        result.value = std::move(value);
        return result;
      }
      Fail("text after the end of the document");
    }
    result.error = error_;
    return result;
  }

 private:
  // Bounds the recursion, and with it the call stack, whatever the input. The outermost value has
  // depth 0, so 65 nested empty arrays are read and a 66th fails.
  static constexpr int kDeepest = 64;

  bool Fail(std::string_view reason) {
    // Keeps the first reason. The result is false in either case, so that callers can return
    // Fail(...) directly.
    if (!error_.empty()) return false;
    std::size_t line = 1, column = 1;
    // Line and column are counted from the start only on failure, which spares the normal path any
    // bookkeeping. Both begin at 1, and a column is one byte.
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error_ =
        "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(reason);
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  bool Literal(std::string_view word) {
    // Near the end substr gives a shorter piece, so a cut-off word such as tru fails the
    // comparison. Letters after the word are left for the caller to refuse.
    if (text_.substr(at_, word.size()) != word) return Fail("not a JSON value");
    at_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (depth > kDeepest) return Fail("nested too deeply");
    SkipBlanks();
    if (at_ >= text_.size()) return Fail("the document ends early");
    const char c = text_[at_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.kind_ = Json::Kind::String;
      // String appends to its argument, so out must come in with empty text, as the fresh values
      // made by the callers do.
      return String(out.text_);
    }
    if (c == 't' || c == 'f') {
      out = Json::Bool(c == 't');
      return Literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      out = Json();
      return Literal("null");
    }
    // Any other character ends up here, so a stray one is reported by Number as not a JSON value.
    return Number(out);
  }

  bool Number(Json& out) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // Marks the first digit after the sign, so that a lone minus is refused and -012 is caught as
    // well as 012.
    const std::size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    if (at_ == digits) return Fail("not a JSON value");
    // JSON writes a whole part of several digits without a leading zero:
    // 0123 is no number to read back and write out again.
    if (text_[digits] == '0' && at_ - digits > 1) {
      // Moves back so that the error points at the zero and not past the number.
      at_ = digits;
      return Fail("a number with a leading zero");
    }
    // Skips a run of digits and tells whether there was one; it serves both the fraction and the
    // exponent, so 1. and 1e+ are refused.
    auto moreDigits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!moreDigits()) return Fail("a number without digits after its point");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!moreDigits()) return Fail("a number without digits in its exponent");
    }
    out.kind_ = Json::Kind::Number;
    // No range is checked here; a number too large for an integer type is still kept as text.
    out.text_.assign(text_.substr(start, at_ - start));
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
      // here; with it, UTF-8 text passes through unchanged.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and is reported as a missing closing
      // quote.
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned code = 0;
          auto [end, ec] =
              std::from_chars(text_.data() + at_, text_.data() + std::min(at_ + 4, text_.size()), code, 16);
          if (ec != std::errc() || end != text_.data() + at_ + 4) return Fail("a broken \\u escape");
          at_ += 4;
          // A larger code would need encoding into several bytes; such characters are accepted
          // only when written directly in the text.
          if (code >= 0x80) return Fail("a \\u escape beyond ASCII");
          out += static_cast<char>(code);
          break;
        }
        default:
          return Fail("an unknown escape in a string");
      }
    }
    return Fail("a string without its closing quote");
  }

  bool Array(Json& out, int depth) {
    out = Json::Array();
    ++at_;
    SkipBlanks();
    // The empty array is settled before the loop, which demands a value each time round; that is
    // also why a comma before the closing bracket is refused.
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      Json item;
      if (!Value(item, depth + 1)) return false;
      out.items_.push_back(std::move(item));
      SkipBlanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      }
      return Fail("expected , or ] in an array");
    }
  }

  bool Object(Json& out, int depth) {
    out = Json::Object();
    // The names seen so far, so that a name given twice is found in one
    // look-up rather than a walk over every member before it.
    std::unordered_set<std::string> names;
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a quoted member name");
      std::string key;
      if (!String(key)) return false;
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected : after a member name");
      ++at_;
      Json value;
      if (!Value(value, depth + 1)) return false;
      // Runs before the key is moved away, since the set needs its own copy. The value has been
      // read by then, so the error's position is just after the second value.
      if (!names.insert(key).second) return Fail("a member named twice");
      out.members_.emplace_back(std::move(key), std::move(value));
      SkipBlanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
      }
      return Fail("expected , or } in an object");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

// The result holds copies of the strings and numbers, so the text need not outlive the call.
JsonParse ParseJson(std::string_view text) { return JsonParser(text).Parse(); }

}  // namespace ft::sim
