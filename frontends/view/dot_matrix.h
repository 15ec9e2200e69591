#pragma once
// The dot-matrix displays of the machine (the message line and the hi-lo
// number): 5 x 7 dot characters, and which dots of a display a text lights.
// A painter draws the glass and the dots; what they spell is decided here.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/screen_layout.h"

namespace ft::view {

// Seven rows of five dots, the top row first, the leftmost dot the high bit.
using Glyph = std::array<std::uint8_t, 7>;

// The glyph of a character; lower case reads as upper case and a character
// the display lacks shows as a hollow box.
const Glyph& GlyphFor(char32_t c);
bool HasGlyph(char32_t c);
// The characters of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// One display: `characters` character cells of five dots and a gap, filling
// its rectangle with a margin of one dot all round. columnDots holds, for
// each column of dots, the rows that are lit (bit r for row r, the top row
// bit 0).
class DotDisplay {
 public:
  static constexpr int kRows = 7;
  static constexpr int kGlyphWidth = 5;
  static constexpr int kCellWidth = 6;  // a glyph and the gap after it
  static constexpr int kMaxCharacters = 32;
  static constexpr int kMaxColumns = kMaxCharacters * kCellWidth;

  DotDisplay(const Rect& rect, int characters);

  // Lights the dots of the text, centred and cut at the display's width.
  // Reuses its own storage: no allocation.
  void Show(std::string_view text);

  const Rect& rect() const { return rect_; }
  int characters() const { return characters_; }
  int columns() const { return columns_; }
  // The distance between the centres of neighbouring dots, in design units.
  float pitch() const { return pitch_; }
  // The centre of a dot, in design units.
  float DotX(int column) const { return rect_.x + originX_ + (static_cast<float>(column) + 0.5f) * pitch_; }
  float DotY(int row) const { return rect_.y + originY_ + (static_cast<float>(row) + 0.5f) * pitch_; }
  bool Lit(int column, int row) const { return (columnDots_[static_cast<std::size_t>(column)] >> row) & 1; }
  const std::array<std::uint8_t, kMaxColumns>& columnDots() const { return columnDots_; }
  std::string_view text() const { return {text_.data(), textLength_}; }

 private:
  Rect rect_;
  int characters_, columns_;
  float pitch_, originX_, originY_;
  std::array<std::uint8_t, kMaxColumns> columnDots_{};
  std::array<char, 128> text_{};
  std::size_t textLength_ = 0;
};

}  // namespace ft::view
