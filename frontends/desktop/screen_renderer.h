#pragma once
// Paints the view's picture of the machine with SDL: the cabinet once, then
// each frame the view's list of items in its order. What is drawn, where and
// whether it is lit is the view's; how it looks in pixels is decided here.
//
// Anything that does not change from frame to frame is made once: the cabinet
// is one picture, and each lamp, button and symbol is composed over what lies
// beneath it for each colour it takes, so a frame is mostly plain copies.

#include <SDL.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontends/desktop/art.h"
#include "frontends/desktop/canvas.h"
#include "frontends/desktop/dot_matrix.h"
#include "frontends/desktop/text_cache.h"
#include "frontends/view/house_advert.h"
#include "frontends/view/screen_view.h"

namespace ft::desktop {

class ScreenRenderer {
 public:
  // The upright design's size, which a window opens at.
  static constexpr int kWidth = static_cast<int>(view::kDesignWidth);
  static constexpr int kHeight = static_cast<int>(view::kDesignHeight);

  ScreenRenderer(SDL_Renderer* renderer, view::ScreenView& view);
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  // Draws the art and opens the font; false with a one-line reason.
  bool Load(const std::string& assetDir, const std::string& fontPath, std::string& error);

  // The size of the view's design now, in whole pixels: what the renderer's
  // logical size is set to.
  int width() const { return static_cast<int>(std::lround(view_.DesignWidth())); }
  int height() const { return static_cast<int>(std::lround(view_.DesignHeight())); }

  // Draws the whole screen (the caller presents it); a new placement of the
  // view (the window turned wide or tall) paints the cabinet again first.
  void Draw(const view::HouseAdvert& advert);
  // The same, with the items of the view's own panels drawn over it.
  void Draw(const view::HouseAdvert& advert, const std::vector<view::Item>& over);

  // The window's icon: the cherries.
  SDL_Surface* Icon() { return art_.Fitted(Art::SymbolFile(1), 64, 64); }

 private:
  struct Display {
    std::unique_ptr<DotMatrix> matrix;
    Surface pixels;
    Texture texture;
    std::string text;
    Rgba color;
    bool drawn = false;
  };
  struct CompositeKey {
    view::Art art;
    int symbol, w, h;
    std::uint32_t tint, under;
    Glass glass;
    // A lamp's caption, composed into its picture: words, size and ink.
    std::string caption;
    int captionPx;
    std::uint32_t ink;
    auto operator<=>(const CompositeKey&) const = default;
  };
  using RectKey = std::tuple<int, int, int, int>;
  using PlateKey = std::tuple<int, int, std::uint32_t, int>;  // size, colour, corner radius

  bool PlaceCabinet();
  void PaintBackdrop(Canvas& c, const view::Item& item) const;
  void FindWhatLiesUnder(SDL_Surface* cabinet);
  std::optional<Rgba> UnderOf(const view::Item& item);
  bool MakeReelArt();
  bool MakeCards();
  SDL_Texture* Upload(const Surface& s, SDL_BlendMode mode);
  // A texture painted in place: the drawing goes straight into its pixels,
  // so a large picture is never held twice.
  template <typename Painter>
  Texture Paint(int w, int h, SDL_BlendMode mode, Painter draw);

  // The item's drawing tinted and composed over what lies beneath, with the
  // caption written on it if one is given.
  SDL_Texture* Composite(const view::Item& item, const view::Item* caption = nullptr);
  void WriteCaption(SDL_Surface* on, const view::Item& caption);
  Surface Body(view::Art art, int symbol, int w, int h);

  void DrawItem(const view::Item& item);
  void Copy(SDL_Texture* t, const view::Item& item);
  void DrawText(const view::Item& item);
  void DrawDisplay(const view::Item& item);
  void DrawReelMark(const view::Item& item);
  void DrawReelShade(const view::Item& item);
  void DrawPicture(const view::Item& item);
  void Fill(const view::Item& item);
  // A rounded plate of the item's colour.
  SDL_Texture* Plate(const view::Item& item);
  void ClipTo(const view::Item& item);
  // A card stretched to the rectangle with its rounded corners kept.
  void DrawCard(SDL_Texture* card, const SDL_Rect& at);

  SDL_Renderer* renderer_;
  view::ScreenView& view_;
  Art art_;
  Fonts fonts_;
  std::vector<Display> displays_;
  Texture cabinet_;
  int placement_ = -1;  // the view's placement the cabinet was painted for
  // What lies under each composed control, where it is one plain colour.
  std::map<RectKey, Rgba> uniformUnder_;
  std::unordered_map<int, std::optional<Rgba>> underById_;
  std::unordered_map<int, CachedText> texts_;
  std::map<CompositeKey, Texture> composites_;
  std::map<PlateKey, Texture> plates_;
  std::array<Texture, 11> reelSymbols_;                // by symbol code
  std::array<std::array<Texture, 4>, 3> numberMarks_;  // by reel, number 1-3
  Texture bonusMark_;
  Texture shadeTop_, shadeBottom_;
  Texture panelCard_, advertCard_;
  SDL_Surface* advertPicture_ = nullptr;  // owned by art_
  Texture advertPictureTexture_;
  bool clipped_ = false;
};

}  // namespace ft::desktop
