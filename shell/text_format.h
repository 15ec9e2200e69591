#pragma once
// Builds the machine's messages ("BANK £12", "NUDGES 4") in a stack buffer,
// so that rewriting a label every frame never allocates.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls.h"

namespace ft {

class MessageBuilder {
 public:
  MessageBuilder& Add(std::string_view s) {
    std::size_t n = s.size() < kSize - len_ ? s.size() : kSize - len_;
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    return *this;
  }
  MessageBuilder& Add(int value) {
    auto [end, ec] = std::to_chars(buf_ + len_, buf_ + kSize, value);
    if (ec == std::errc()) len_ = static_cast<std::size_t>(end - buf_);
    return *this;
  }
  std::string_view view() const { return {buf_, len_}; }

 private:
  static constexpr std::size_t kSize = 64;
  char buf_[kSize] = {};
  std::size_t len_ = 0;
};

// Makes text from outside (a script, an argument, a file) safe for an error
// line: every control byte, control character or broken UTF-8 is shown as
// \xHH, so that nothing reaches the terminal raw and the line stays one line
// whatever the text held; with a quotation mark given, that mark and
// backslashes are escaped too. Other UTF-8 characters ("£") stay as they are.
inline std::string EscapeForLine(std::string_view text, char mark = 0) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escape = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7f) {
        escape(byte);
      } else {
        if (mark != 0 && (byte == static_cast<unsigned char>(mark) || byte == '\\')) out += '\\';
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // A whole UTF-8 character of two to four bytes, other than the C1
    // controls U+0080..U+009F (0xC2 0x80..0x9F), passes as it is.
    const std::size_t length = byte >= 0xf0 && byte <= 0xf4  ? 4
                               : byte >= 0xe0 && byte < 0xf0 ? 3
                               : byte >= 0xc2 && byte < 0xe0 ? 2
                                                             : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (whole && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) whole = false;
    // Nor is a sequence UTF-8 forbids though its bytes look whole: an
    // overlong form (E0 80..9F, F0 80..8F), a UTF-16 surrogate (ED A0..BF)
    // or a code point past U+10FFFF (F4 90..BF).
    if (whole && length > 2) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((byte == 0xe0 && second < 0xa0) || (byte == 0xed && second >= 0xa0) ||
          (byte == 0xf0 && second < 0x90) || (byte == 0xf4 && second >= 0x90))
        whole = false;
    }
    if (!whole) {
      escape(byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// The text in quotes (double unless another mark is given), escaped as above.
inline std::string QuoteForLine(std::string_view text, char mark = '"') {
  return mark + EscapeForLine(text, mark) + mark;
}

// A whole number that is the whole text, in decimal with an optional minus
// sign; nothing when the text is empty, holds anything else or is out of T's range.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
  return value;
}

// How one byte is written inside a JSON string, into out; answers how many
// characters that takes. A quotation mark and a backslash are escaped and a
// control byte becomes \u00HH; anything else, UTF-8 included, stays as it is.
// It fills a caller's buffer so that a log line can be made without the heap.
inline std::size_t JsonEscape(char c, char (&out)[6]) {
  constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    out[0] = '\\';
    out[1] = c;
    return 2;
  }
  if (byte < 0x20) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = '0';
    out[3] = '0';
    out[4] = kHex[byte >> 4];
    out[5] = kHex[byte & 0xf];
    return 6;
  }
  out[0] = c;
  return 1;
}

// The text as a JSON string, quotation marks and all.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  char escaped[6];
  for (char c : text) out.append(escaped, JsonEscape(c, escaped));
  out += '"';
  return out;
}

// Writes its prefix and a number into one text, for the labels rewritten in
// every frame ("PLAYS 19", "BANK £12"): while the number is the one it wrote
// last and nobody has written the text since, the text already reads what
// would be written, and it is left as it is. The prefix is a string literal.
class NumberWriter {
 public:
  explicit constexpr NumberWriter(std::string_view prefix) : prefix_(prefix) {}

  void Write(Text& text, int value) {
    if (&text == text_ && text.writes() == writes_ && value == value_) return;
    text = MessageBuilder().Add(prefix_).Add(value).view();
    text_ = &text;
    writes_ = text.writes();
    value_ = value;
  }

 private:
  std::string_view prefix_;
  const Text* text_ = nullptr;
  std::uint64_t writes_ = 0;
  int value_ = 0;
};

}  // namespace ft
