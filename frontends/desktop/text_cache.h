#pragma once
// Text in DejaVu Sans Bold: white letters in a black outline, so that a
// label's colour tints the letters while the outline keeps them readable on
// any lamp. A cached text is drawn again only when its words change.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>

#include "frontends/desktop/canvas.h"

namespace ft::desktop {

class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Opens the font file once to prove it is there; false with the reason.
  bool Open(const std::string& path, std::string& error);
  // The font at a pixel size, with an outline of `outline` pixels.
  TTF_Font* At(int px, int outline);

  // White text in a black outline (or without, for dark letters, which
  // need none); wrapWidth > 0 wraps lines, centred, and makes two spaces a
  // line break.
  Surface Caption(std::string_view text, int px, int wrapWidth = 0, bool outlined = true);

 private:
  std::string path_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// A text made into a texture, kept until its words or size change.
class CachedText {
 public:
  // The texture for text at px, remade if it differs from the last one.
  SDL_Texture* Get(SDL_Renderer* renderer, Fonts& fonts, std::string_view text, int px, int wrapWidth = 0,
                   bool outlined = true);
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  std::string text_;
  int px_ = 0;
  int wrap_ = 0;
  bool outlined_ = true;
  Texture texture_;
  int w_ = 0, h_ = 0;
};

}  // namespace ft::desktop
