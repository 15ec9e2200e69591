#include "frontends/desktop/dot_matrix.h"

#include <algorithm>
#include <cmath>

namespace ft::desktop {

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kCellWidth = 6;  // a glyph and the gap after it

const Rgba kGlass = Hex(0x050505);
const Rgba kUnlit = Hex(0x1c1c1c);

}  // namespace

DotMatrix::DotMatrix(int width, int height, int characters)
    : width_(width), height_(height), characters_(characters), columns_(characters * kCellWidth - 1) {
  // A margin of one dot all round.
  pitch_ = std::min(static_cast<float>(width) / static_cast<float>(columns_ + 2),
                    static_cast<float>(height) / static_cast<float>(kRows + 2));
  originX_ = (static_cast<float>(width) - pitch_ * static_cast<float>(columns_)) / 2;
  originY_ = (static_cast<float>(height) - pitch_ * kRows) / 2;
  glass_ = NewSurface(width, height);
  Canvas glass(glass_.get());
  glass.Fill(kGlass);
  const float r = pitch_ * 0.38f;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < columns_; ++col) glass.Circle(DotX(col), DotY(row), r, kUnlit);
  }
}

SDL_Surface* DotMatrix::LitDot(Rgba lit) {
  const std::uint32_t key =
      (std::uint32_t{lit.r} << 24) | (std::uint32_t{lit.g} << 16) | (std::uint32_t{lit.b} << 8) | lit.a;
  auto it = litDots_.find(key);
  if (it != litDots_.end()) return it->second.get();
  const int size = static_cast<int>(std::ceil(pitch_ * 2));
  Surface dot = NewSurface(size, size);
  Canvas c(dot.get());
  const float mid = static_cast<float>(size) / 2;
  c.Glow(mid, mid, pitch_, pitch_, {lit.r, lit.g, lit.b, static_cast<std::uint8_t>(lit.a * 0.45f)});
  c.Circle(mid, mid, pitch_ * 0.4f, lit);
  c.Circle(mid, mid, pitch_ * 0.2f, Mix(lit, Hex(0xffffff, lit.a), 0.5f));
  return litDots_.emplace(key, std::move(dot)).first->second.get();
}

void DotMatrix::Render(std::string_view text, Rgba lit, SDL_Surface* out) {
  SDL_SetSurfaceBlendMode(glass_.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(glass_.get(), nullptr, out, nullptr);
  std::vector<char32_t> chars = DecodeUtf8(text);
  if (chars.size() > static_cast<std::size_t>(characters_))
    chars.resize(static_cast<std::size_t>(characters_));
  if (chars.empty() || lit.a == 0) return;
  const int used = static_cast<int>(chars.size()) * kCellWidth - 1;
  const int first = (columns_ - used) / 2;
  SDL_Surface* dot = LitDot(lit);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Glyph& g = GlyphFor(chars[i]);
    for (int row = 0; row < kRows; ++row) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        if ((g[static_cast<std::size_t>(row)] & (0x10 >> x)) == 0) continue;
        const int col = first + static_cast<int>(i) * kCellWidth + x;
        SDL_Rect at{static_cast<int>(std::lround(DotX(col) - static_cast<float>(dot->w) / 2)),
                    static_cast<int>(std::lround(DotY(row) - static_cast<float>(dot->h) / 2)), dot->w,
                    dot->h};
        SDL_BlitSurface(dot, nullptr, out, &at);
      }
    }
  }
}

}  // namespace ft::desktop
