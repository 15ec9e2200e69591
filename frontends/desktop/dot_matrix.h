#pragma once
// A dot-matrix display of the view as a machine shows it: dark glass with
// every dot faintly visible, and the lit dots in the label's colour with a
// soft glow.

#include <cstdint>
#include <map>

#include "frontends/desktop/canvas.h"
#include "frontends/view/dot_matrix.h"

namespace ft::desktop {

class DotMatrix {
 public:
  explicit DotMatrix(const view::DotDisplay& display);

  // Draws the display's lit dots over its glass.
  void Render(const view::DotDisplay& display, Rgba lit, SDL_Surface* out);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Surface* LitDot(Rgba lit);
  // The centre of a dot in the display's own picture.
  float X(const view::DotDisplay& d, int column) const { return d.DotX(column) - d.rect().x; }
  float Y(const view::DotDisplay& d, int row) const { return d.DotY(row) - d.rect().y; }

  int width_, height_;
  float pitch_;
  Surface glass_;  // the display with every dot unlit
  std::map<std::uint32_t, Surface> litDots_;
};

}  // namespace ft::desktop
