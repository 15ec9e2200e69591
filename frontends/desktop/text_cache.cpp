/*
 * Draws text with SDL_ttf behind two caches: Fonts keeps one open font for each size and outline,
 * and CachedText keeps its last texture with the arguments that made it. When those change, Get
 * has Caption draw a new surface and uploads it. Open must come first, as it sets the path At
 * loads from.
 */
#include "frontends/desktop/text_cache.h"

#include <algorithm>

namespace ft::desktop {

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool Fonts::Open(const std::string& path, std::string& error) {
  path_ = path;
  if (At(24, 0) == nullptr) {
    error =
        std::string("cannot open the font ") + path + " (" + TTF_GetError() + "); install fonts-dejavu-core";
    return false;
  }
  return true;
}

TTF_Font* Fonts::At(int px, int outline) {
  // The outline is a setting of the font itself, so the plain and outlined forms of one size need
  // separate fonts.
  const auto key = std::make_pair(px, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), px);
  if (font == nullptr) return nullptr;
  TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  fonts_.emplace(key, font);
  return font;
}

Surface Fonts::Caption(std::string_view text, int px, int wrapWidth, bool outlined) {
  // In a text that wraps, two spaces start a new line.
  std::string s;
  // Spaces are paired from the left: three give a line break and one space, four give two breaks.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (wrapWidth > 0 && text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
      s.push_back('\n');
      ++i;
    } else {
      s.push_back(text[i]);
    }
  }
  // SDL_ttf refuses text of zero width, so an empty caption is drawn as a space.
  if (s.empty()) s.push_back(' ');
  // 24 px gives an outline of 2; 10 px would give 0 and is raised to 1.
  const int outline = std::max(1, px / 12);
  TTF_Font* fill = At(px, 0);
  TTF_Font* edge = At(px, outline);
  if (fill == nullptr || edge == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Color black{0, 0, 0, 255};
  auto render = [&](TTF_Font* f, SDL_Color c) {
    return Surface(wrapWidth > 0
                       ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, static_cast<Uint32>(wrapWidth))
                       : TTF_RenderUTF8_Blended(f, s.c_str(), c));
  };
  Surface letters = render(fill, white);
  if (!letters) return nullptr;
  if (!outlined) return Converted(letters.get());
  Surface edges = render(edge, black);
  if (!edges) return nullptr;
  Surface out = Converted(edges.get());
  if (!out) return nullptr;
  // The outlined text reaches further out by the outline on each side, so the letters are moved in
  // by as much to sit centred.
  Canvas(out.get()).Blend(letters.get(), outline, outline);
  return out;
}

SDL_Texture* CachedText::Get(SDL_Renderer* renderer, Fonts& fonts, std::string_view text, int px,
                             int wrapWidth, bool outlined) {
  // The renderer and fonts are not compared, so one object must stay with the same two. A missing
  // texture never matches, so a failed one is tried again.
  if (texture_ && text == text_ && px == px_ && wrapWidth == wrap_ && outlined == outlined_)
    return texture_.get();
  text_.assign(text);
  px_ = px;
  wrap_ = wrapWidth;
  outlined_ = outlined;
  texture_.reset();
  w_ = h_ = 0;
  Surface s = fonts.Caption(text, px, wrapWidth, outlined);
  if (!s) return nullptr;
  texture_.reset(SDL_CreateTextureFromSurface(renderer, s.get()));
  if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
  w_ = s->w;
  h_ = s->h;
  return texture_.get();
}

}  // namespace ft::desktop
