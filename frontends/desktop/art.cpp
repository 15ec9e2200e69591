/*
 * Keeps the SVG text of the drawings in memory and turns it into pixels on demand. Load has to
 * fill sources_ before Fitted or Stretched can find a drawing by name. Fitted remembers its
 * rasters by name and requested size, while Stretched builds a new surface from one of those
 * rasters and hands it to the caller. Tinted stands apart from this cache: it composes a coloured
 * body and its gloss into a new surface through a Canvas.
 */
#include "frontends/desktop/art.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "shell/screen_layout.h"

namespace ft::desktop {

namespace {

// The drawing of each symbol, by code (1 = Cherry .. 10 = Diamond), is named
// after the symbol: symbols/cherry.svg.
const std::array<std::string, 11>& SymbolFiles() {
  // The static table outlives the call, which keeps the pointers returned by SymbolFile valid.
  // Slot 0 is left empty so that a code is its own index.
  static const std::array<std::string, 11> files = [] {
    std::array<std::string, 11> named;
    for (int code = 1; code <= 10; ++code) {
      std::string name(SymbolName(code));
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      named[static_cast<std::size_t>(code)] = "symbols/" + name + ".svg";
    }
    return named;
  }();
  return files;
}
constexpr std::array<const char*, 7> kOtherFiles = {
    "lamp.svg", "button.svg", "gloss.svg", "panel_button.svg", "exchange.svg", "bonus.svg", "vortane.svg"};

// The source drawings are 96 units square with corners of about 26.
constexpr float kStretchSource = 96;
constexpr float kStretchCorner = 28;

std::uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
}

}  // namespace

const char* Art::SymbolFile(int code) {
  return code >= 1 && code <= 10 ? SymbolFiles()[static_cast<std::size_t>(code)].c_str() : "";
}

bool Art::Load(const std::string& dir, std::string& error) {
  auto read = [&](const char* name) {
    const std::string path = dir + "/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || text.str().empty()) {
      error = "cannot read the drawing " + path;
      return false;
    }
    sources_[name] = text.str();
    return true;
  };
  for (int code = 1; code <= 10; ++code) {
    if (!read(SymbolFile(code))) return false;
  }
  for (const char* f : kOtherFiles) {
    if (!read(f)) return false;
  }
  return true;
}

// The result belongs to rasters_, so callers must not free it. It is null for a name that was not
// loaded or a drawing that cannot be rasterised.
SDL_Surface* Art::Fitted(std::string_view name, int w, int h) {
  auto key = std::make_tuple(std::string(name), w, h);
  auto it = rasters_.find(key);
  if (it != rasters_.end()) return it->second.get();
  auto src = sources_.find(name);
  if (src == sources_.end()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(src->second.data(), static_cast<int>(src->second.size()));
  Surface raw(IMG_LoadSizedSVG_RW(rw, w, h));
  // The SVG loader leaves the stream open, so it is closed here, once the source text has been
  // read.
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  Surface s = Converted(raw.get());
  return rasters_.emplace(std::move(key), std::move(s)).first->second.get();
}

Surface Art::Stretched(std::string_view name, int w, int h) {
  // Corners as large as the source's, but never more than a third of the
  // shorter side, drawn crisply at that size.
  const int corner = std::max(4, static_cast<int>(std::min<float>(kStretchCorner, std::min(w, h) / 3.0f)));
  // For a 200 x 60 box corner is 20, so the raster is 96 * 20 / 28, rounded to 69 pixels; its
  // middle of 29 then stretches to 160 across and 20 down.
  const int size =
      static_cast<int>(std::lround(kStretchSource * static_cast<float>(corner) / kStretchCorner));
  SDL_Surface* src = Fitted(name, size, size);
  if (src == nullptr) return nullptr;
  Surface out = NewSurface(w, h);
  // Copies alpha along with colour; blending onto the transparent target would darken soft edges.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  const int sc = corner, sm = src->w - 2 * corner;
  const int dmW = w - 2 * corner, dmH = h - 2 * corner;
  const int sx[3] = {0, sc, sc + sm}, sw[3] = {sc, sm, sc};
  const int dx[3] = {0, corner, corner + dmW}, dw[3] = {corner, dmW, corner};
  const int smh = src->h - 2 * corner;
  const int sy[3] = {0, sc, sc + smh}, sh[3] = {sc, smh, sc};
  const int dy[3] = {0, corner, corner + dmH}, dh[3] = {corner, dmH, corner};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // A side of 8 pixels has two corners of 4 and no middle, so that cell is dropped.
      if (dw[i] <= 0 || dh[j] <= 0 || sw[i] <= 0 || sh[j] <= 0) continue;
      SDL_Rect from{sx[i], sy[j], sw[i], sh[j]};
      SDL_Rect to{dx[i], dy[j], dw[i], dh[j]};
      SDL_BlitScaled(src, &from, out.get(), &to);
    }
  }
  SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  return out;
}

// Reads body and gloss as ARGB8888 pixels, the format Fitted and Stretched give. The order
// matters: the glow covers the body, and the gloss goes on last so its highlight stays on top.
Surface Tinted(SDL_Surface* body, SDL_Surface* gloss, Rgba tint, Glass glass, SDL_Surface* under) {
  Surface out = under != nullptr ? Converted(under) : NewSurface(body->w, body->h);
  if (!out) return nullptr;
  Surface tinted = NewSurface(body->w, body->h);
  for (int y = 0; y < body->h; ++y) {
    const std::uint32_t* in = Row(body, y);
    std::uint32_t* px = Row(tinted.get(), y);
    for (int x = 0; x < body->w; ++x) {
      const std::uint32_t p = in[x];
      // Adding 127 rounds to the nearest: 200 * 128 gives 25727 / 255 = 100.
      auto mul = [](std::uint32_t v, std::uint8_t t) { return (v * t + 127) / 255; };
      const std::uint32_t a = mul(p >> 24, tint.a), r = mul((p >> 16) & 0xff, tint.r);
      const std::uint32_t g = mul((p >> 8) & 0xff, tint.g), b = mul(p & 0xff, tint.b);
      px[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  Canvas canvas(out.get());
  canvas.Blend(tinted.get(), 0, 0);
  if (glass == Glass::Lit) {
    const float w = static_cast<float>(body->w), h = static_cast<float>(body->h);
    const Rgba hot = Mix(tint, Hex(0xffffff), 0.6f);
    canvas.Glow(w / 2, h / 2, w * 0.46f, h * 0.5f, {hot.r, hot.g, hot.b, 235});
  }
  if (gloss != nullptr) {
    Surface glossTinted = NewSurface(gloss->w, gloss->h);
    // The gloss keeps its own white; the tint's opacity fades it, and an
    // unlit glass shines less.
    const std::uint32_t shine = glass == Glass::Unlit ? tint.a * 2u / 5 : tint.a;
    for (int y = 0; y < gloss->h; ++y) {
      const std::uint32_t* in = Row(gloss, y);
      std::uint32_t* px = Row(glossTinted.get(), y);
      for (int x = 0; x < gloss->w; ++x) {
        // For an opaque tint shine is 255, or 102 on unlit glass, which turns a solid gloss
        // pixel's alpha into 102.
        const std::uint32_t a = ((in[x] >> 24) * shine + 127) / 255;
        px[x] = (a << 24) | (in[x] & 0xffffff);
      }
    }
    canvas.Blend(glossTinted.get(), 0, 0);
  }
  return out;
}

}  // namespace ft::desktop
