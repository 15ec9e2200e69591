#pragma once
// Drawing on pixels in memory: the machine's cabinet, the sockets of its
// buttons and lamps, and the composition of tinted art are made here once,
// so that a frame only copies finished pictures.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/controls.h"

namespace ft::desktop {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t a = 255) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb), a};
}
Rgba ToRgba(const Color& c);
Rgba Mix(Rgba a, Rgba b, float t);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A transparent 32-bit ARGB surface.
Surface NewSurface(int w, int h);
// The same pixels in a fresh surface of the canvas format.
Surface Converted(SDL_Surface* s);

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};

// Anti-aliased shapes blended over an ARGB surface.
class Canvas {
 public:
  explicit Canvas(SDL_Surface* surface) : s_(surface) {}

  void Fill(Rgba c);
  // A rounded box filled from `top` at its top edge to `bottom` at its bottom.
  void RoundBox(const Box& b, float radius, Rgba top, Rgba bottom);
  void RoundBox(const Box& b, float radius, Rgba c) { RoundBox(b, radius, c, c); }
  // The outline of a rounded box, `width` wide, inside its edge.
  void RoundRing(const Box& b, float radius, float width, Rgba c);
  void Circle(float cx, float cy, float r, Rgba c);
  // A soft disc: full at the centre, fading out to nothing at r.
  void Glow(float cx, float cy, float rx, float ry, Rgba c);
  void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c);
  // Copies src over the canvas at (x, y), blending by its alpha.
  void Blend(SDL_Surface* src, int x, int y);

  void BlendPixel(int x, int y, Rgba c, float coverage);
  // Paints pixels [from, to) of row y, blending if c is not opaque.
  void FillSpan(int y, int from, int to, Rgba c);
  Rgba Pixel(int x, int y) const;

 private:
  SDL_Surface* s_;
};

// True when every pixel of the rectangle has the same colour.
bool IsUniform(SDL_Surface* s, const SDL_Rect& r);

}  // namespace ft::desktop
