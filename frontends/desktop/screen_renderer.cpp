#include "frontends/desktop/screen_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "reels/strips.h"

namespace ft::desktop {

namespace {

// The cabinet's colours.
constexpr Rgba kCabinetTop = Hex(0x3b1055);
constexpr Rgba kCabinetBottom = Hex(0x12041d);
constexpr Rgba kBoard = Hex(0x0b0a1f);
constexpr Rgba kGold = Hex(0xd9a93a);
constexpr Rgba kGoldDark = Hex(0x6b4a12);
constexpr Rgba kSocket = Hex(0x07060f);
constexpr Rgba kSocketRing = Hex(0x3d2f63);
constexpr Rgba kSlot = Hex(0x16133a);
constexpr Rgba kGamblePanel = Hex(0x140b2b);
constexpr Rgba kPaper = Hex(0xf7efd8);
constexpr Rgba kWhite = Hex(0xffffff);
// The reels' number marks in the colours of the trails they climb.
constexpr std::array<Rgba, 3> kTrailInk = {Hex(0x1f6fff), Hex(0xe01020), Hex(0x10a020)};

constexpr int kReelSymbolSize = 124;
constexpr int kMarkSize = 46;
constexpr int kShadeHeight = 60;

SDL_Rect ToRect(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
}

Box ToBox(const Rect& r, float grow = 0) { return {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}; }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::uint32_t Pack(Rgba c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

bool IsStepLampLabel(std::string_view n) { return n == "Step1Text" || n == "Step2Text" || n == "Step3Text"; }

// The index in brackets at the end of a name: "Reel2[17]" is 17.
int BracketIndex(std::string_view name) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos) return -1;
  int v = 0;
  for (std::size_t i = open + 1; i < name.size() && name[i] != ']'; ++i) v = v * 10 + (name[i] - '0');
  return v;
}

// A copy of the drawing centred on a transparent w x h picture.
Surface Centred(SDL_Surface* art, int w, int h) {
  Surface out = NewSurface(w, h);
  if (art != nullptr) Canvas(out.get()).Blend(art, (w - art->w) / 2, (h - art->h) / 2);
  return out;
}

Surface Filled(int w, int h, Rgba c) {
  Surface s = NewSurface(w, h);
  Canvas(s.get()).Fill(c);
  return s;
}

}  // namespace

ScreenRenderer::ScreenRenderer(SDL_Renderer* renderer, const ScreenLayout& layout)
    : renderer_(renderer), layout_(layout), reelPaper_(kPaper) {
  ClassifyEntries();
}

SDL_Rect ScreenRenderer::AdvertCard() { return {90, 300, 900, 1260}; }
SDL_Rect ScreenRenderer::AdvertPlayButton() { return {260, 1266, 560, 110}; }
SDL_Rect ScreenRenderer::AdvertCloseButton() { return {260, 1406, 560, 110}; }

// --- What each control is ---------------------------------------------------

void ScreenRenderer::ClassifyEntries() {
  bool reelsPlaced = false;
  for (const ControlEntry& e : layout_.entries()) {
    if (e.kind == ControlKind::SymbolImage) {
      const int index = BracketIndex(e.name);
      const int mark = index >= 0 && index < kStripLength ? StripOf(e.reel)[index][kMarkColumn] : 0;
      reelImages_[static_cast<std::size_t>(e.reel - 1)].push_back(
          ReelImage{static_cast<const Image*>(e.control), e.symbol, mark});
      if (reelsPlaced) continue;
      reelsPlaced = true;
    }
    items_.push_back(Classify(e));
    Item& item = items_.back();
    if (item.style == Style::DotDisplay) {
      Display d;
      const int characters = e.name == "LCDText" ? kMessageCharacters : 2;
      d.matrix = std::make_unique<DotMatrix>(item.rect.w, item.rect.h, characters);
      item.display = static_cast<int>(displays_.size());
      displays_.push_back(std::move(d));
    }
  }
}

ScreenRenderer::Item ScreenRenderer::Classify(const ControlEntry& e) const {
  Item it;
  it.entry = &e;
  it.rect = ToRect(e.rect);
  it.text = std::make_unique<CachedText>();
  const std::string_view n = e.name;
  const int h = it.rect.h;
  switch (e.kind) {
    case ControlKind::Label:
      if (n == "LCDText" || n == "HiLoText") {
        it.style = Style::DotDisplay;
      } else if (StartsWith(n, "Trail") || IsStepLampLabel(n)) {
        it.style = Style::LabelLamp;
        it.px = static_cast<int>(std::lround(std::min(h, 50) * 0.5));
      } else {
        it.style = Style::Text;
        if (h > 200) {
          it.px = 46;
          it.wrap = it.rect.w - 40;
        } else {
          it.px = static_cast<int>(std::lround(h >= 80 ? h * 0.42 : h * 0.62));
        }
      }
      break;
    case ControlKind::Image:
      if (StartsWith(n, "ReelHighlight")) {
        it.style = Style::Highlight;
      } else if (StartsWith(n, "Trail")) {
        it.style = Style::StepLamp;
        it.caption = std::string(n.substr(n.find('_') + 1));
        it.px = static_cast<int>(std::lround(h * 0.45));
      } else {
        it.style = Style::SymbolLamp;
        for (int code = 1; code <= 10; ++code) {
          if (StartsWith(n, SymbolName(code))) it.symbol = code;
        }
      }
      break;
    case ControlKind::Button:
      it.style = StartsWith(n, "Exchange")  ? Style::Exchange
                 : e.panel != PanelId::None ? Style::PanelButton
                                            : Style::Button;
      break;
    case ControlKind::SymbolImage:
      it.style = Style::Reels;
      break;
    case ControlKind::Panel:
      it.style = Style::Panel;
      break;
  }
  return it;
}

// --- Loading ----------------------------------------------------------------

bool ScreenRenderer::Load(const std::string& assetDir, const std::string& fontPath, std::string& error) {
  if (!art_.Load(assetDir, error)) return false;
  if (!fonts_.Open(fontPath, error)) return false;
  cabinet_ = Paint(kWidth, kHeight, SDL_BLENDMODE_NONE, [this](Canvas& c, SDL_Surface* pixels) {
    DrawCabinet(c);
    FindWhatLiesUnder(pixels);
  });
  for (Display& d : displays_) {
    d.pixels = NewSurface(d.matrix->width(), d.matrix->height());
    d.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      d.matrix->width(), d.matrix->height()));
    if (d.texture) SDL_SetTextureBlendMode(d.texture.get(), SDL_BLENDMODE_NONE);
  }
  if (!cabinet_ || !MakeReelArt() || !MakeCards()) {
    error = std::string("cannot draw the machine's art (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

template <typename Painter>
Texture ScreenRenderer::Paint(int w, int h, SDL_BlendMode mode, Painter draw) {
  Texture t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!t) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  {
    Surface view(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    if (view) {
      Canvas c(view.get());
      c.Fill(Hex(0x000000, 0));
      draw(c, view.get());
    }
  }
  SDL_UnlockTexture(t.get());
  SDL_SetTextureBlendMode(t.get(), mode);
  return t;
}

SDL_Texture* ScreenRenderer::Upload(const Surface& s, SDL_BlendMode mode) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s.get());
  if (t != nullptr) SDL_SetTextureBlendMode(t, mode);
  return t;
}

void ScreenRenderer::DrawCabinet(Canvas& c) const {
  c.RoundBox({0, 0, kWidth, kHeight}, 0, kCabinetTop, kCabinetBottom);
  // The feature board.
  c.RoundBox({8, 2, 1064, 842}, 28, kBoard);
  c.RoundRing({8, 2, 1064, 842}, 28, 4, kGold);
  c.RoundRing({13, 7, 1054, 832}, 24, 1.5f, kGoldDark);
  if (const ControlEntry* title = layout_.Find("VortaneText")) {
    c.RoundBox(ToBox(title->rect, -1), 18, Hex(0x3a0c3e), Hex(0x1a0520));
    c.RoundRing(ToBox(title->rect, -1), 18, 2, kGoldDark);
  }
  // The gamble panel under the ladders.
  c.RoundBox({8, 850, 1064, 120}, 22, kGamblePanel);
  c.RoundRing({8, 850, 1064, 120}, 22, 3, kGold);
  DrawReelFrame(c);
  // The message line's bezel, and the counters' windows.
  c.RoundBox({28, 1488, 1024, 120}, 18, Hex(0x4a4a4a), Hex(0x151515));
  c.RoundRing({28, 1488, 1024, 120}, 18, 2, Hex(0x9a9a9a));
  DrawSockets(c);
}

void ScreenRenderer::DrawReelFrame(Canvas& c) const {
  const Rect first = layout_.ReelWindow(1);
  const Rect last = layout_.ReelWindow(3);
  const Box outer{first.x - 23, first.y - 22, last.x + last.w - first.x + 46, first.h + 44};
  c.RoundBox(outer, 30, Hex(0xe4e4ee), Hex(0x626276));
  c.RoundRing(outer, 30, 2, Hex(0x2a2a36));
  const Box inner{outer.x + 9, outer.y + 9, outer.w - 18, outer.h - 18};
  c.RoundBox(inner, 22, Hex(0x0d0d12));
  for (int n = 1; n <= 3; ++n) {
    const Rect w = layout_.ReelWindow(n);
    c.RoundBox(ToBox(w, 4), 8, Hex(0x2b2b2b));
    c.RoundBox(ToBox(w), 0, reelPaper_);
  }
  // The win line's markers either side of the reels.
  const float mid = first.y + first.h / 2;
  const float left = first.x - 4, right = last.x + last.w + 4;
  c.Triangle(inner.x + 1, mid - 11, left - 1, mid, inner.x + 1, mid + 11, Hex(0xff2a2a));
  c.Triangle(inner.x + inner.w - 1, mid - 11, right + 1, mid, inner.x + inner.w - 1, mid + 11, Hex(0xff2a2a));
}

// Dark sockets under the buttons and slots under the small lamps, so that a
// lamp that is hidden leaves its place visibly empty.
void ScreenRenderer::DrawSockets(Canvas& c) const {
  for (const Item& item : items_) {
    const ControlEntry& e = *item.entry;
    if (e.panel != PanelId::None) continue;
    switch (item.style) {
      case Style::Button:
        c.RoundBox(ToBox(e.rect, 8), 30, kSocket);
        c.RoundRing(ToBox(e.rect, 8), 30, 2, kSocketRing);
        break;
      case Style::Exchange:
      case Style::SymbolLamp:
        c.RoundBox(ToBox(e.rect, 2), 9, kSlot);
        break;
      case Style::DotDisplay:
        c.RoundBox(ToBox(e.rect, 5), 10, Hex(0x303030));
        c.RoundRing(ToBox(e.rect, 5), 10, 1.5f, Hex(0x8a8a8a));
        break;
      case Style::Text:
        if (e.name == "PlaysText" || e.name == "BankText") {
          c.RoundBox(ToBox(e.rect), 14, Hex(0x0a0a16));
          c.RoundRing(ToBox(e.rect), 14, 2, Hex(0x4b3b8c));
        }
        break;
      default:
        break;
    }
  }
}

void ScreenRenderer::FindWhatLiesUnder(SDL_Surface* cabinet) {
  Canvas c(cabinet);
  for (Item& item : items_) {
    const bool composed = item.style == Style::StepLamp || item.style == Style::LabelLamp ||
                          item.style == Style::SymbolLamp || item.style == Style::Button ||
                          item.style == Style::Exchange;
    if (!composed || item.entry->panel != PanelId::None) continue;
    item.uniformUnder = IsUniform(cabinet, item.rect);
    if (item.uniformUnder) item.under = c.Pixel(item.rect.x, item.rect.y);
  }
}

bool ScreenRenderer::MakeReelArt() {
  for (int code = 1; code <= 10; ++code) {
    Surface s = Filled(kReelSymbolSize, kReelSymbolSize, reelPaper_);
    SDL_Surface* art = art_.Fitted(Art::SymbolFile(code), kReelSymbolSize - 8, kReelSymbolSize - 8);
    if (art == nullptr) return false;
    Canvas(s.get()).Blend(art, 4, 4);
    reelSymbols_[static_cast<std::size_t>(code)].reset(Upload(s, SDL_BLENDMODE_NONE));
  }
  const float mid = kMarkSize / 2.0f;
  for (int reel = 0; reel < 3; ++reel) {
    for (int number = 1; number <= 3; ++number) {
      Surface s = Filled(kMarkSize, kMarkSize, reelPaper_);
      Canvas c(s.get());
      c.Circle(mid, mid, mid - 1, Hex(0x202020));
      c.Circle(mid, mid, mid - 3.5f, kTrailInk[static_cast<std::size_t>(reel)]);
      Surface digit = fonts_.Caption(std::to_string(number), 30);
      if (!digit) return false;
      c.Blend(digit.get(), (kMarkSize - digit->w) / 2, (kMarkSize - digit->h) / 2);
      numberMarks_[static_cast<std::size_t>(reel)][static_cast<std::size_t>(number)].reset(
          Upload(s, SDL_BLENDMODE_NONE));
    }
  }
  Surface bonus = Filled(kMarkSize, kMarkSize, reelPaper_);
  SDL_Surface* star = art_.Fitted("bonus.svg", kMarkSize - 2, kMarkSize - 2);
  if (star == nullptr) return false;
  Canvas(bonus.get()).Blend(star, 1, 1);
  bonusMark_.reset(Upload(bonus, SDL_BLENDMODE_NONE));

  // The curve of the reels: shadow falling off towards the window's edges.
  const int w = static_cast<int>(layout_.ReelWindow(1).w);
  Surface top = NewSurface(w, kShadeHeight), bottom = NewSurface(w, kShadeHeight);
  Canvas(top.get()).RoundBox({0, 0, static_cast<float>(w), kShadeHeight}, 0, Hex(0x000000, 150),
                             Hex(0x000000, 0));
  Canvas(bottom.get())
      .RoundBox({0, 0, static_cast<float>(w), kShadeHeight}, 0, Hex(0x000000, 0), Hex(0x000000, 150));
  shadeTop_.reset(Upload(top, SDL_BLENDMODE_BLEND));
  shadeBottom_.reset(Upload(bottom, SDL_BLENDMODE_BLEND));
  return reelSymbols_[1] && bonusMark_ && shadeTop_ && shadeBottom_;
}

// Cards are drawn small and stretched, corners kept, so a panel the size of
// the screen costs only a little picture.
constexpr int kCardSize = 128;
constexpr int kCardCorner = 48;

bool ScreenRenderer::MakeCards() {
  auto card = [this](Rgba body, Rgba ring, Rgba inner) {
    return Paint(kCardSize, kCardSize, SDL_BLENDMODE_BLEND, [&](Canvas& c, SDL_Surface*) {
      const Box b{0, 0, kCardSize, kCardSize};
      c.RoundBox(b, 36, body);
      c.RoundRing(b, 36, 5, ring);
      c.RoundRing({9, 9, b.w - 18, b.h - 18}, 28, 2, inner);
    });
  };
  panelCard_ = card(Hex(0x1d0e3a), kGold, kGoldDark);
  advertCard_ = card(Hex(0x12052a), Hex(0x5ce1ff), Hex(0xb48cff));
  constexpr int kArt = 540;
  const SDL_Rect r = AdvertCard();
  SDL_Surface* art = art_.Fitted("vortane.svg", kArt, kArt);
  if (art == nullptr) return false;
  advertArt_.reset(SDL_CreateTextureFromSurface(renderer_, art));
  advertTitle_.reset(Upload(fonts_.Caption("VORTANE", 124), SDL_BLENDMODE_BLEND));
  advertLine_.reset(Upload(fonts_.Caption("THE NEW GAME FROM THE MAKERS OF FRUIT TRAILS", 38, r.w - 140),
                           SDL_BLENDMODE_BLEND));

  const SDL_Rect button = AdvertPlayButton();
  Surface body = art_.Stretched("panel_button.svg", button.w, button.h);
  Surface gloss = art_.Stretched("gloss.svg", button.w, button.h);
  if (!body || !gloss) return false;
  advertButton_.reset(Upload(Tinted(body.get(), gloss.get(), kWhite, false, nullptr), SDL_BLENDMODE_BLEND));
  advertButtonIdle_.reset(
      Upload(Tinted(body.get(), gloss.get(), Hex(0x707080), false, nullptr), SDL_BLENDMODE_BLEND));
  return panelCard_ && advertCard_ && advertArt_ && advertTitle_ && advertLine_ && advertButton_ &&
         advertButtonIdle_;
}

// --- Composed lamps and buttons ----------------------------------------------

Surface ScreenRenderer::Body(ArtId art, int symbol, int w, int h) {
  switch (art) {
    case ArtId::Lamp:
      return art_.Stretched("lamp.svg", w, h);
    case ArtId::Button:
      return art_.Stretched("button.svg", w, h);
    case ArtId::PanelButton:
      return art_.Stretched("panel_button.svg", w, h);
    case ArtId::Exchange:
      return Centred(art_.Fitted("exchange.svg", w, h), w, h);
    case ArtId::Symbol:
      return Centred(art_.Fitted(Art::SymbolFile(symbol), w, h), w, h);
  }
  return nullptr;
}

SDL_Texture* ScreenRenderer::Composite(ArtId art, int symbol, const SDL_Rect& rect, Rgba tint,
                                       const Item& item) {
  const CompositeKey key{art, symbol, rect.w, rect.h, Pack(tint), item.uniformUnder ? Pack(item.under) : 0};
  auto it = composites_.find(key);
  if (it != composites_.end()) return it->second.get();
  Surface body = Body(art, symbol, rect.w, rect.h);
  if (!body) return nullptr;
  const bool glassy = art == ArtId::Lamp || art == ArtId::Button || art == ArtId::PanelButton;
  Surface gloss = glassy ? art_.Stretched("gloss.svg", rect.w, rect.h) : nullptr;
  const bool glowing = (art == ArtId::Lamp || art == ArtId::Button) && LooksLit(tint);
  Surface under = item.uniformUnder ? Filled(rect.w, rect.h, item.under) : nullptr;
  Surface done = Tinted(body.get(), gloss.get(), tint, glowing, under.get());
  Texture t(Upload(done, item.uniformUnder ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
  return composites_.emplace(key, std::move(t)).first->second.get();
}

// --- Drawing ----------------------------------------------------------------

void ScreenRenderer::Draw(const view::HouseAdvert& advert) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, cabinet_.get(), nullptr, nullptr);
  for (Item& item : items_) DrawItem(item);
  DrawAdvert(advert);
}

void ScreenRenderer::DrawItem(Item& item) {
  const ControlEntry& e = *item.entry;
  if (e.panel != PanelId::None && !layout_.PanelShowing(e.panel)) return;
  switch (item.style) {
    case Style::StepLamp: {
      const auto* image = static_cast<const Image*>(e.control);
      if (image->visible) DrawLampItem(item, ArtId::Lamp, ToRgba(image->color), item.caption);
      break;
    }
    case Style::LabelLamp: {
      const auto* label = static_cast<const Label*>(e.control);
      if (label->visible) DrawLampItem(item, ArtId::Lamp, ToRgba(label->color), label->text.view());
      break;
    }
    case Style::Text: {
      const auto* label = static_cast<const Label*>(e.control);
      if (label->visible) DrawText(item, label->text.view(), ToRgba(label->color));
      break;
    }
    case Style::DotDisplay:
      DrawDisplay(item, *static_cast<const Label*>(e.control));
      break;
    case Style::SymbolLamp: {
      const auto* image = static_cast<const Image*>(e.control);
      if (!image->visible) break;
      if (SDL_Texture* t = Composite(ArtId::Symbol, item.symbol, item.rect, ToRgba(image->color), item)) {
        SDL_RenderCopy(renderer_, t, nullptr, &item.rect);
      }
      break;
    }
    case Style::Highlight: {
      const auto* image = static_cast<const Image*>(e.control);
      const Rgba c = ToRgba(image->color);
      if (!image->visible || c.a == 0) break;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &item.rect);
      break;
    }
    case Style::Button:
    case Style::PanelButton:
    case Style::Exchange: {
      const auto* button = static_cast<const Button*>(e.control);
      if (!button->image.visible) break;
      const ArtId art = item.style == Style::Button        ? ArtId::Button
                        : item.style == Style::PanelButton ? ArtId::PanelButton
                                                           : ArtId::Exchange;
      if (SDL_Texture* t = Composite(art, 0, item.rect, ToRgba(button->image.color), item)) {
        SDL_RenderCopy(renderer_, t, nullptr, &item.rect);
      }
      break;
    }
    case Style::Reels:
      DrawReels();
      break;
    case Style::Panel:
      DrawPanel(item);
      break;
  }
}

void ScreenRenderer::DrawLampItem(Item& item, ArtId art, Rgba tint, std::string_view caption) {
  if (SDL_Texture* t = Composite(art, 0, item.rect, tint, item))
    SDL_RenderCopy(renderer_, t, nullptr, &item.rect);
  if (!caption.empty()) DrawCaption(*item.text, caption, item.px, item.rect, kWhite);
}

void ScreenRenderer::DrawText(Item& item, std::string_view text, Rgba color) {
  if (text.empty() || color.a == 0) return;
  DrawCaption(*item.text, text, item.px, item.rect, color, item.wrap);
}

void ScreenRenderer::DrawCaption(CachedText& cache, std::string_view text, int px, const SDL_Rect& rect,
                                 Rgba color, int wrap) {
  SDL_Texture* t = cache.Get(renderer_, fonts_, text, px, wrap);
  if (t == nullptr) return;
  SDL_SetTextureColorMod(t, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t, color.a);
  // Text too wide for its place shrinks to fit; it never grows.
  const float room = static_cast<float>(rect.w - 10);
  const float scale = std::min({1.0f, room / static_cast<float>(cache.w()),
                                static_cast<float>(rect.h) / static_cast<float>(cache.h())});
  const int w = static_cast<int>(std::lround(static_cast<float>(cache.w()) * scale));
  const int h = static_cast<int>(std::lround(static_cast<float>(cache.h()) * scale));
  const SDL_Rect at{rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
  SDL_RenderCopy(renderer_, t, nullptr, &at);
}

void ScreenRenderer::DrawDisplay(Item& item, const Label& label) {
  Display& d = displays_[static_cast<std::size_t>(item.display)];
  const std::string_view text = label.visible ? label.text.view() : std::string_view{};
  const Rgba color = ToRgba(label.color);
  if (!d.drawn || d.text != text || !(d.color == color)) {
    d.matrix->Render(text, color, d.pixels.get());
    SDL_UpdateTexture(d.texture.get(), nullptr, d.pixels->pixels, d.pixels->pitch);
    d.text.assign(text);
    d.color = color;
    d.drawn = true;
  }
  SDL_RenderCopy(renderer_, d.texture.get(), nullptr, &item.rect);
}

// Each reel's images are placed in reel units, y growing up, one symbol pitch
// apart; the win line is the middle of the window's three rows.
void ScreenRenderer::DrawReels() {
  for (int n = 1; n <= 3; ++n) {
    const SDL_Rect window = ToRect(layout_.ReelWindow(n));
    const float row = static_cast<float>(window.h) / 3;
    const float middle = static_cast<float>(window.y) + static_cast<float>(window.h) / 2;
    SDL_RenderSetClipRect(renderer_, &window);
    for (const ReelImage& r : reelImages_[static_cast<std::size_t>(n - 1)]) {
      if (!r.image->visible) continue;
      const float cy =
          middle - (r.image->position.y - ScreenLayout::kWinLineY) / ScreenLayout::kSymbolPitch * row;
      if (std::fabs(cy - middle) > static_cast<float>(window.h) / 2 + row / 2) continue;
      const int y = static_cast<int>(std::lround(cy));
      const SDL_Rect symbol{window.x + window.w / 2 - 18 - kReelSymbolSize / 2, y - kReelSymbolSize / 2,
                            kReelSymbolSize, kReelSymbolSize};
      SDL_RenderCopy(renderer_, reelSymbols_[static_cast<std::size_t>(r.symbol)].get(), nullptr, &symbol);
      SDL_Texture* mark =
          r.mark == kBonusMark ? bonusMark_.get()
          : r.mark >= 1 && r.mark <= 3
              ? numberMarks_[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(r.mark)].get()
              : nullptr;
      if (mark != nullptr) {
        const SDL_Rect at{window.x + window.w - kMarkSize - 12, y - kMarkSize / 2, kMarkSize, kMarkSize};
        SDL_RenderCopy(renderer_, mark, nullptr, &at);
      }
    }
    const SDL_Rect top{window.x, window.y, window.w, kShadeHeight};
    const SDL_Rect bottom{window.x, window.y + window.h - kShadeHeight, window.w, kShadeHeight};
    SDL_RenderCopy(renderer_, shadeTop_.get(), nullptr, &top);
    SDL_RenderCopy(renderer_, shadeBottom_.get(), nullptr, &bottom);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 230, 20, 20, 110);
    const SDL_Rect line{window.x, static_cast<int>(middle) - 2, window.w, 4};
    SDL_RenderFillRect(renderer_, &line);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void ScreenRenderer::Dim() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
  SDL_RenderFillRect(renderer_, nullptr);
}

void ScreenRenderer::DrawCard(SDL_Texture* card, const SDL_Rect& at) {
  constexpr int c = kCardCorner, m = kCardSize - 2 * kCardCorner;
  const int w = at.w - 2 * c, h = at.h - 2 * c;
  const int sx[3] = {0, c, c + m}, sw[3] = {c, m, c};
  const int dx[3] = {at.x, at.x + c, at.x + c + w}, dw[3] = {c, w, c};
  const int dy[3] = {at.y, at.y + c, at.y + c + h}, dh[3] = {c, h, c};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect from{sx[i], sx[j], sw[i], sw[j]};
      const SDL_Rect to{dx[i], dy[j], dw[i], dh[j]};
      SDL_RenderCopy(renderer_, card, &from, &to);
    }
  }
}

void ScreenRenderer::DrawPanel(const Item& item) {
  const auto* panel = static_cast<const Panel*>(item.entry->control);
  if (!panel->visible) return;
  Dim();
  DrawCard(panelCard_.get(), item.rect);
}

void ScreenRenderer::DrawAdvert(const view::HouseAdvert& advert) {
  if (!advert.showing()) return;
  Dim();
  const SDL_Rect card = AdvertCard();
  DrawCard(advertCard_.get(), card);
  auto centred = [&](SDL_Texture* t, int y) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const SDL_Rect at{card.x + (card.w - w) / 2, card.y + y, w, h};
    SDL_RenderCopy(renderer_, t, nullptr, &at);
  };
  centred(advertArt_.get(), 50);
  centred(advertTitle_.get(), 610);
  centred(advertLine_.get(), 790);
  const SDL_Rect play = AdvertPlayButton();
  SDL_RenderCopy(renderer_, advertButton_.get(), nullptr, &play);
  DrawCaption(advertPlayText_, "PLAY VORTANE", 48, play, kWhite);
  const SDL_Rect close = AdvertCloseButton();
  if (advert.closable()) {
    SDL_RenderCopy(renderer_, advertButton_.get(), nullptr, &close);
    DrawCaption(advertCloseText_, "CLOSE", 44, close, kWhite);
  } else {
    SDL_RenderCopy(renderer_, advertButtonIdle_.get(), nullptr, &close);
    const int left = static_cast<int>(std::ceil(view::HouseAdvert::kSecondsBeforeClose - advert.shownFor()));
    DrawCaption(advertCloseText_, left >= 2 ? "CLOSE IN 2" : "CLOSE IN 1", 44, close, Hex(0xd0d0d0));
  }
}

}  // namespace ft::desktop
