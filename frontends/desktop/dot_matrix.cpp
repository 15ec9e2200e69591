/*
 * Draws a dot display from pictures made beforehand. The constructor paints the glass with its
 * unlit dots once; Render copies that glass and then blits one shared sprite onto each lit dot.
 * LitDot builds a colour's sprite when it is first asked for and keeps it for the life of the
 * object. Sprites are sized from the constructor's pitch, so Render has to be given a display of
 * the same layout.
 */
#include "frontends/desktop/dot_matrix.h"

#include <cmath>

namespace ft::desktop {

namespace {

const Rgba kGlass = Hex(0x050505);
const Rgba kUnlit = Hex(0x1c1c1c);

}  // namespace

DotMatrix::DotMatrix(const view::DotDisplay& display)
    : width_(static_cast<int>(std::lround(display.rect().w))),
      height_(static_cast<int>(std::lround(display.rect().h))),
      pitch_(display.pitch()) {
  glass_ = NewSurface(width_, height_);
  Canvas glass(glass_.get());
  glass.Fill(kGlass);
  const float r = pitch_ * 0.38f;
  for (int row = 0; row < view::DotDisplay::kRows; ++row) {
    for (int col = 0; col < display.columns(); ++col)
      glass.Circle(X(display, col), Y(display, row), r, kUnlit);
  }
}

SDL_Surface* DotMatrix::LitDot(Rgba lit) {
  // Alpha belongs to the key because the glow and the core both depend on it.
  const std::uint32_t key =
      (std::uint32_t{lit.r} << 24) | (std::uint32_t{lit.g} << 16) | (std::uint32_t{lit.b} << 8) | lit.a;
  auto it = litDots_.find(key);
  if (it != litDots_.end()) return it->second.get();
  // The glow reaches one pitch from the centre, so a pitch of 4.3 needs 8.6 pixels, rounded up to
  // 9.
  const int size = static_cast<int>(std::ceil(pitch_ * 2));
  Surface dot = NewSurface(size, size);
  Canvas c(dot.get());
  const float mid = static_cast<float>(size) / 2;
  c.Glow(mid, mid, pitch_, pitch_, {lit.r, lit.g, lit.b, static_cast<std::uint8_t>(lit.a * 0.45f)});
  c.Circle(mid, mid, pitch_ * 0.4f, lit);
  c.Circle(mid, mid, pitch_ * 0.2f, Mix(lit, Hex(0xffffff, lit.a), 0.5f));
  return litDots_.emplace(key, std::move(dot)).first->second.get();
}

void DotMatrix::Render(const view::DotDisplay& display, Rgba lit, SDL_Surface* out) {
  // Copying without blending replaces whatever out held, so dots of an earlier frame do not
  // linger.
  SDL_SetSurfaceBlendMode(glass_.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(glass_.get(), nullptr, out, nullptr);
  if (lit.a == 0) return;
  SDL_Surface* dot = LitDot(lit);
  for (int col = 0; col < display.columns(); ++col) {
    for (int row = 0; row < view::DotDisplay::kRows; ++row) {
      if (!display.Lit(col, row)) continue;
      // A centre at 20 with a 9-pixel sprite gives 15.5, rounded to 16. SDL writes the clipped
      // rectangle back into at, so it is made anew for each dot.
      SDL_Rect at{static_cast<int>(std::lround(X(display, col) - static_cast<float>(dot->w) / 2)),
                  static_cast<int>(std::lround(Y(display, row) - static_cast<float>(dot->h) / 2)), dot->w,
                  dot->h};
      SDL_BlitSurface(dot, nullptr, out, &at);
    }
  }
}

}  // namespace ft::desktop
