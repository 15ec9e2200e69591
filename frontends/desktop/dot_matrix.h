#pragma once
// The message line as a machine shows it: a row of 5 x 7 dot characters on
// dark glass, the lit dots in the label's colour with a soft glow and the
// unlit ones faintly visible.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "frontends/desktop/canvas.h"
#include "frontends/view/dot_matrix.h"

namespace ft::desktop {

using view::DecodeUtf8;
using view::Glyph;
using view::GlyphFor;

class DotMatrix {
 public:
  static constexpr int kRows = 7;

  // A display of `characters` characters filling a width x height picture.
  DotMatrix(int width, int height, int characters);

  // Draws the text centred, cut at the display's width.
  void Render(std::string_view text, Rgba lit, SDL_Surface* out);

  int width() const { return width_; }
  int height() const { return height_; }
  int columns() const { return columns_; }
  float pitch() const { return pitch_; }
  // The centre of the dot at a column and row, in the picture.
  float DotX(int column) const { return originX_ + (static_cast<float>(column) + 0.5f) * pitch_; }
  float DotY(int row) const { return originY_ + (static_cast<float>(row) + 0.5f) * pitch_; }

 private:
  SDL_Surface* LitDot(Rgba lit);

  int width_, height_, characters_, columns_;
  float pitch_, originX_, originY_;
  Surface glass_;  // the display with every dot unlit
  std::map<std::uint32_t, Surface> litDots_;
};

}  // namespace ft::desktop
