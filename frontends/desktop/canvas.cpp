/*
 * Draws shapes and pictures straight into 32-bit ARGB8888 pixels whose colours are not
 * premultiplied by alpha. The shapes find the pixels they may touch, work out a coverage from 0 to
 * 1, and hand it to BlendPixel, which clips and composites. RoundBox and RoundRing also find the
 * run of fully covered pixels in a row, so that the costlier distance test is left to the edges.
 * NewSurface and Converted make surfaces in the format the pixel code assumes.
 */
#include "frontends/desktop/canvas.h"

#include <algorithm>
#include <cmath>

namespace ft::desktop {

namespace {

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// Steps by pitch in bytes, since rows may be padded; y is not checked.
std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
}

Rgba Unpack(std::uint32_t p) {
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
          static_cast<std::uint8_t>(p >> 24)};
}

std::uint32_t Pack(Rgba c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Signed distance from (px, py) to a rounded box: negative inside.
float RoundBoxDistance(float px, float py, const Box& b, float radius) {
  const float hx = b.w / 2, hy = b.h / 2;
  // qx and qy measure how far the point lies beyond the box shrunk by radius. The centre of a 20 x
  // 10 box with radius 4 has -6 and -1, so the result is -1 - 4 = -5, the distance to the nearest
  // side.
  const float qx = std::fabs(px - (b.x + hx)) - (hx - radius);
  const float qy = std::fabs(py - (b.y + hy)) - (hy - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  const float outside = std::sqrt(ox * ox + oy * oy);
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A pixel centre right on the edge counts as half covered; the ramp runs from half a pixel inside
// to half a pixel outside.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

Rgba ToRgba(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Rgba Mix(Rgba a, Rgba b, float t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Starts fully transparent and at least 1 x 1; null when SDL cannot make it.
Surface NewSurface(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (s) {
    SDL_FillRect(s.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
  }
  return s;
}

// Makes a new copy even when the format already matches, so drawing on the result leaves s alone.
Surface Converted(SDL_Surface* s) {
  Surface out(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (out) SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  return out;
}

Rgba Canvas::Pixel(int x, int y) const { return Unpack(Row(s_, y)[x]); }

void Canvas::BlendPixel(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= s_->w || y >= s_->h) return;
  const int alpha = static_cast<int>(static_cast<float>(c.a) * coverage + 0.5f);
  if (alpha <= 0) return;
  std::uint32_t& p = Row(s_, y)[x];
  const Rgba d = Unpack(p);
  if (d.a == 255 || alpha == 255) {
    // Over an opaque pixel (the usual case) the sum stays in integers.
    const int keep = 255 - alpha;
    // With alpha 255 keep is 0, so whatever lies beneath drops out. White at alpha 128 over black
    // gives (255 * 128 + 127) / 255 = 128.
    auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
      return static_cast<std::uint8_t>((sc * alpha + dc * keep + 127) / 255);
    };
    p = Pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255});
    return;
  }
  const float sa = static_cast<float>(alpha) / 255;
  const float da = static_cast<float>(d.a) / 255;
  // The colours are weighted by their alphas and divided by this joint alpha, which stays above
  // zero because alpha is at least 1 here. Over a fully transparent pixel that returns the source
  // colour unchanged.
  const float oa = sa + da * (1 - sa);
  auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
    return static_cast<std::uint8_t>(
        (static_cast<float>(sc) * sa + static_cast<float>(dc) * da * (1 - sa)) / oa + 0.5f);
  };
  p = Pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), Channel(oa)});
}

void Canvas::Fill(Rgba c) { SDL_FillRect(s_, nullptr, Pack(c)); }

namespace {

// The pixels of row py that a rounded box covers completely: |px - cx| is at
// most the returned half-width (negative when none are).
float FullHalfWidth(float py, const Box& b, float radius) {
  const float hx = b.w / 2, hy = b.h / 2;
  const float qy = std::fabs(py - (b.y + hy)) - (hy - radius);
  const float edge = radius - 0.5f;
  // Between the corners the sides are straight, and a pixel is full once its centre is half a
  // pixel inside. Taking the smaller of 0 and edge keeps out partly covered top and bottom rows
  // when radius is under 0.5.
  if (qy <= std::min(0.0f, edge)) return hx - 0.5f;
  // In a corner row the limit is a chord of a circle of radius edge. With hx 50, radius 10 and qy
  // 5.7, half the chord is sqrt(90.25 - 32.49) = 7.6 and the result 47.6.
  if (qy < edge) return hx - radius + std::sqrt(edge * edge - qy * qy);
  return -1;
}

// The whole pixels a box touches, kept within a surface of w by h.
struct PixelBounds {
  int x0, x1, y0, y1;
};
// Rounds outwards so that partly covered pixels are visited: 10.3 to 15.3 becomes 10 to 16.
PixelBounds PixelsCovered(const Box& b, int w, int h) {
  return {std::max(0, static_cast<int>(std::floor(b.x))), std::min(w, static_cast<int>(std::ceil(b.x + b.w))),
          std::max(0, static_cast<int>(std::floor(b.y))),
          std::min(h, static_cast<int>(std::ceil(b.y + b.h)))};
}

struct Span {
  int from, to;  // pixels [from, to)
};

Span FullSpan(float py, const Box& b, float radius, int x0, int x1) {
  const float half = FullHalfWidth(py, b, radius);
  if (half < 0) return {x0, x0};
  const float cx = b.x + b.w / 2;
  // Pixel x is covered when its centre x + 0.5 lies within half of cx.
  const int from = std::max(x0, static_cast<int>(std::ceil(cx - half - 0.5f)));
  // The added 1 makes the end exclusive: cx 10 and half 9.5 cover pixels 0 to 19, so to is 20.
  const int to = std::min(x1, static_cast<int>(std::floor(cx + half - 0.5f)) + 1);
  return from < to ? Span{from, to} : Span{x0, x0};
}

}  // namespace

// The opaque path writes without clipping, so y, from and to must already lie within the surface,
// as RoundBox ensures through PixelsCovered and FullSpan.
void Canvas::FillSpan(int y, int from, int to, Rgba c) {
  if (from >= to) return;
  std::uint32_t* row = Row(s_, y);
  if (c.a == 255) {
    std::fill(row + from, row + to, Pack(c));
    return;
  }
  for (int x = from; x < to; ++x) BlendPixel(x, y, c, 1);
}

void Canvas::RoundBox(const Box& b, float radius, Rgba top, Rgba bottom) {
  // A larger radius would make opposite corners overlap and break the distance formula.
  radius = std::min({radius, b.w / 2, b.h / 2});
  const auto [x0, x1, y0, y1] = PixelsCovered(b, s_->w, s_->h);
  for (int y = y0; y < y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const Rgba c = Mix(top, bottom, b.h > 1 ? (py - b.y) / b.h : 0);
    const Span full = FullSpan(py, b, radius, x0, x1);
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        const float cover = Coverage(RoundBoxDistance(static_cast<float>(x) + 0.5f, py, b, radius));
        if (cover > 0) BlendPixel(x, y, c, cover);
      }
    };
    if (full.from == full.to) {
      edge(x0, x1);
      continue;
    }
    edge(x0, full.from);
    FillSpan(y, full.from, full.to, c);
    edge(full.to, x1);
  }
}

void Canvas::RoundRing(const Box& b, float radius, float width, Rgba c) {
  radius = std::min({radius, b.w / 2, b.h / 2});
  const Box inner{b.x + width, b.y + width, b.w - 2 * width, b.h - 2 * width};
  // Taking width off the radius keeps both corners around one centre and the ring equally thick:
  // 10 and 3 give 7.
  const float innerRadius = std::max(0.0f, radius - width);
  const auto [x0, x1, y0, y1] = PixelsCovered(b, s_->w, s_->h);
  for (int y = y0; y < y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // Pixels wholly inside the inner box are no part of the ring.
    const Span hole = inner.w > 1 && inner.h > 1 ? FullSpan(py, inner, innerRadius, x0, x1) : Span{x0, x0};
    auto ring = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // Outer minus inner coverage smooths both rims; a pixel half inside the inner box gets 1 -
        // 0.5.
        const float cover = Coverage(RoundBoxDistance(px, py, b, radius)) -
                            Coverage(RoundBoxDistance(px, py, inner, innerRadius));
        if (cover > 0) BlendPixel(x, y, c, cover);
      }
    };
    if (hole.from == hole.to) {
      ring(x0, x1);
    } else {
      ring(x0, hole.from);
      ring(hole.to, x1);
    }
  }
}

// With the radius at half the side, the box's distance formula becomes that of a circle.
void Canvas::Circle(float cx, float cy, float r, Rgba c) { RoundBox({cx - r, cy - r, 2 * r, 2 * r}, r, c); }

void Canvas::Glow(float cx, float cy, float rx, float ry, Rgba c) {
  const int x0 = std::max(0, static_cast<int>(cx - rx));
  const int x1 = std::min(s_->w, static_cast<int>(cx + rx) + 1);
  const int y0 = std::max(0, static_cast<int>(cy - ry));
  const int y1 = std::min(s_->h, static_cast<int>(cy + ry) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = 1 - std::sqrt(dx * dx + dy * dy);
      // Squaring softens the fade: halfway out the coverage is 0.25, and at the ellipse's rim it
      // reaches zero.
      if (d > 0) BlendPixel(x, y, c, d * d);
    }
  }
}

void Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba c) {
  const int bx0 = std::max(0, static_cast<int>(std::min({x0, x1, x2})));
  const int bx1 = std::min(s_->w, static_cast<int>(std::max({x0, x1, x2})) + 1);
  const int by0 = std::max(0, static_cast<int>(std::min({y0, y1, y2})));
  const int by1 = std::min(s_->h, static_cast<int>(std::max({y0, y1, y2})) + 1);
  const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
  auto inside = [&](float px, float py) {
    // Dividing by the signed area makes the weights positive inside for either order of the
    // corners.
    const float w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
    const float w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
    return w0 >= 0 && w1 >= 0 && w0 + w1 <= 1;
  };
  for (int y = by0; y < by1; ++y) {
    for (int x = bx0; x < bx1; ++x) {
      // Four samples a pixel smooth the slanted edges.
      int hits = 0;
      for (float sy : {0.25f, 0.75f}) {
        for (float sx : {0.25f, 0.75f})
          hits += inside(static_cast<float>(x) + sx, static_cast<float>(y) + sy) ? 1 : 0;
      }
      if (hits > 0) BlendPixel(x, y, c, static_cast<float>(hits) / 4);
    }
  }
}

// By hand rather than by SDL's blitter, which darkens colours blended onto
// transparent pixels.
void Canvas::Blend(SDL_Surface* src, int x, int y) {
  Surface converted;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = Converted(src);
    if (!converted) return;
    src = converted.get();
  }
  for (int sy = 0; sy < src->h; ++sy) {
    const std::uint32_t* row = Row(src, sy);
    for (int sx = 0; sx < src->w; ++sx) {
      const Rgba c = Unpack(row[sx]);
      if (c.a != 0) BlendPixel(x + sx, y + sy, c, 1);
    }
  }
}

bool IsUniform(SDL_Surface* s, const SDL_Rect& r) {
  // Must come before the first pixel is read; an empty rectangle or one partly off the surface
  // counts as not uniform.
  if (r.x < 0 || r.y < 0 || r.x + r.w > s->w || r.y + r.h > s->h || r.w <= 0 || r.h <= 0) return false;
  const std::uint32_t first = Row(s, r.y)[r.x];
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint32_t* row = Row(s, y);
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (row[x] != first) return false;
    }
  }
  return true;
}

}  // namespace ft::desktop
