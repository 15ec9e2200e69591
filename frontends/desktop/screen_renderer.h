#pragma once
// Draws the screen layout as a portrait fruit machine: the cabinet and every
// control of the layout, in the layout's order, each in the colour the game
// gave it this frame; the reels through their windows; the panels and the
// house advert over everything while they show.
//
// Anything that does not change from frame to frame is made once: the cabinet
// is one picture, and each lamp, button and symbol is composed over what lies
// beneath it for each colour it takes, so a frame is mostly plain copies.

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontends/desktop/art.h"
#include "frontends/desktop/canvas.h"
#include "frontends/desktop/dot_matrix.h"
#include "frontends/desktop/text_cache.h"
#include "frontends/view/house_advert.h"
#include "shell/screen_layout.h"

namespace ft::desktop {

class ScreenRenderer {
 public:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  static constexpr int kMessageCharacters = 26;

  ScreenRenderer(SDL_Renderer* renderer, const ScreenLayout& layout);
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  // Draws the art and opens the font; false with a one-line reason.
  bool Load(const std::string& assetDir, const std::string& fontPath, std::string& error);

  // Draws the whole screen (the caller presents it).
  void Draw(const view::HouseAdvert& advert);

  // The window's icon: the cherries.
  SDL_Surface* Icon() { return art_.Fitted(Art::SymbolFile(1), 64, 64); }

  // The house advert's card and its two buttons, in screen units.
  static SDL_Rect AdvertCard();
  static SDL_Rect AdvertPlayButton();
  static SDL_Rect AdvertCloseButton();

 private:
  enum class Style {
    StepLamp,     // an image lamp of steps 1-5
    LabelLamp,    // a label whose colour is a lamp: steps 6-16, the hi-lo step lamps
    Text,         // a label drawn as text in its colour
    DotDisplay,   // the message line and the hi-lo number
    SymbolLamp,   // the symbol lamps beside the cash trail
    Highlight,    // a cell over the reels
    Button,       // a machine button, its image tinted by its lamp colour
    PanelButton,  // a button on a panel
    Exchange,     // an exchange button between the trails
    Reels,        // the symbol images, drawn together through the windows
    Panel,        // a panel's card
  };
  enum class ArtId { Lamp, Button, PanelButton, Exchange, Symbol };

  struct Item {
    const ControlEntry* entry = nullptr;
    Style style = Style::Text;
    SDL_Rect rect{};
    bool uniformUnder = false;
    Rgba under;
    int symbol = 0;
    int px = 0;
    int wrap = 0;
    std::string caption;  // fixed text drawn on a step lamp (its step number)
    std::unique_ptr<CachedText> text;
    int display = -1;  // index into displays_
  };
  struct Display {
    std::unique_ptr<DotMatrix> matrix;
    Surface pixels;
    Texture texture;
    std::string text;
    Rgba color;
    bool drawn = false;
  };
  struct ReelImage {
    const Image* image;
    int symbol;
    int mark;
  };
  struct CompositeKey {
    ArtId art;
    int symbol, w, h;
    std::uint32_t tint, under;
    auto operator<=>(const CompositeKey&) const = default;
  };

  void ClassifyEntries();
  Item Classify(const ControlEntry& e) const;
  void DrawCabinet(Canvas& c) const;
  void DrawSockets(Canvas& c) const;
  void DrawReelFrame(Canvas& c) const;
  void FindWhatLiesUnder(SDL_Surface* cabinet);
  bool MakeReelArt();
  bool MakeCards();
  SDL_Texture* Upload(const Surface& s, SDL_BlendMode mode);
  // A texture painted in place: the drawing goes straight into its pixels,
  // so a large picture is never held twice.
  template <typename Painter>
  Texture Paint(int w, int h, SDL_BlendMode mode, Painter draw);

  SDL_Texture* Composite(ArtId art, int symbol, const SDL_Rect& rect, Rgba tint, const Item& item);
  Surface Body(ArtId art, int symbol, int w, int h);

  void DrawItem(Item& item);
  void DrawLampItem(Item& item, ArtId art, Rgba tint, std::string_view caption);
  void DrawText(Item& item, std::string_view text, Rgba color);
  void DrawCaption(CachedText& cache, std::string_view text, int px, const SDL_Rect& rect, Rgba color,
                   int wrap = 0);
  void DrawDisplay(Item& item, const Label& label);
  void DrawReels();
  void DrawPanel(const Item& item);
  // A card stretched to the rectangle with its rounded corners kept.
  void DrawCard(SDL_Texture* card, const SDL_Rect& at);
  void DrawAdvert(const view::HouseAdvert& advert);
  void Dim();

  SDL_Renderer* renderer_;
  const ScreenLayout& layout_;
  Art art_;
  Fonts fonts_;
  std::vector<Item> items_;
  std::vector<Display> displays_;
  std::array<std::vector<ReelImage>, 3> reelImages_;
  Texture cabinet_;
  Rgba reelPaper_;
  std::map<CompositeKey, Texture> composites_;
  std::array<Texture, 11> reelSymbols_;                // by symbol code
  std::array<std::array<Texture, 4>, 3> numberMarks_;  // by reel, number 1-3
  Texture bonusMark_;
  Texture shadeTop_, shadeBottom_;
  Texture panelCard_, advertCard_, advertArt_, advertTitle_, advertLine_;
  Texture advertButton_, advertButtonIdle_;
  CachedText advertCloseText_, advertPlayText_;
};

}  // namespace ft::desktop
