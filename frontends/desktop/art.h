#pragma once
// The team's SVG drawings under assets/, drawn to pixels at the sizes the
// screen needs, and the tinting that gives a lamp or button the colour the
// game asks for.

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frontends/desktop/canvas.h"

namespace ft::desktop {

class Art {
 public:
  // Reads every drawing under dir; false with a one-line reason naming the
  // first that is missing or unreadable.
  bool Load(const std::string& dir, std::string& error);

  // The drawing scaled to fit w x h, its shape kept.
  SDL_Surface* Fitted(std::string_view name, int w, int h);
  // A rounded drawing (96 x 96 with corners of about 26) stretched to w x h
  // with its corners kept round: the corners are copied and the edges and
  // middle stretched.
  Surface Stretched(std::string_view name, int w, int h);

  static const char* SymbolFile(int code);

 private:
  std::map<std::string, std::string, std::less<>> sources_;
  std::map<std::tuple<std::string, int, int>, Surface> rasters_;
};

// The body tinted by the colour (its channels multiplied), then the gloss,
// over `under`: a copy of what lies beneath, or null for a transparent
// picture. A lit lamp also glows from its middle; an unlit one's glass
// shines less.
enum class Glass { Lit, Plain, Unlit };
Surface Tinted(SDL_Surface* body, SDL_Surface* gloss, Rgba tint, Glass glass, SDL_Surface* under);

}  // namespace ft::desktop
