// Index of this file:
// - Rectangles, colours and surfaces: ToRect, Pack, Centred, Filled
// - Loading: ScreenRenderer::Load, Paint, Upload, PaintBackdrop,
//   FindWhatLiesUnder, MakeReelArt, MakeCards
// - Composed lamps and buttons: Body, Composite, WriteCaption
// - Drawing, one member an item kind: Draw, DrawItem, Fill, DrawText,
//   DrawDisplay, DrawReelMark, DrawReelShade, DrawPicture, DrawCard

#include "frontends/desktop/screen_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frontends/view/lettering.h"
#include "reels/strips.h"

namespace ft::desktop {

namespace {

using view::Item;
using view::ItemKind;

// The trims of the cabinet, drawn round the view's shapes.
constexpr Rgba kGold = Hex(0xd9a93a);
constexpr Rgba kGoldDark = Hex(0x6b4a12);
constexpr Rgba kSocketRing = Hex(0x3d2f63);
constexpr Rgba kCounterRing = Hex(0x4b3b8c);
constexpr Rgba kDisplayRing = Hex(0x8a8a8a);
constexpr Rgba kChromeEdge = Hex(0x2a2a36);
constexpr Rgba kReelGlass = Hex(0x0d0d12);
constexpr Rgba kWindowEdge = Hex(0x2b2b2b);
constexpr Rgba kBezelRing = Hex(0x9a9a9a);
constexpr Rgba kPaper = Hex(0xf7efd8);
// The opacity of 110 lets the symbols show through the line; DrawReelShade has to switch blending
// on for it to count.
constexpr Rgba kWinLine = Hex(0xe61414, 110);
constexpr float kFrameInset = 9;
// Letters darker than this are dark ink.
constexpr float kDarkInk = 0.18f;

constexpr int kSymbolSize = static_cast<int>(view::ScreenView::kReelSymbolSize);
constexpr int kMark = static_cast<int>(view::ScreenView::kMarkSize);
constexpr int kShadeHeight = 60;

SDL_Rect ToRect(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
}

// A negative grow shrinks the box about its middle: -5 on a box 100 wide at x 20 gives 90 at x 25.
Box ToBox(const Rect& r, float grow = 0) { return {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}; }

// Alpha goes in the top byte, then red, green and blue: a 255, r 0xd9, g 0xa9, b 0x3a packs to
// 0xffd9a93a. The result serves as part of the cache keys, so two colours share a picture only
// when all four parts agree.
std::uint32_t Pack(Rgba c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// A copy of the drawing centred on a transparent w x h picture.
Surface Centred(SDL_Surface* art, int w, int h) {
  Surface out = NewSurface(w, h);
  // A null drawing leaves the picture blank but still w x h. A 60 x 40 drawing on 100 x 100 lands
  // at 20, 30.
  if (art != nullptr) Canvas(out.get()).Blend(art, (w - art->w) / 2, (h - art->h) / 2);
  return out;
}

Surface Filled(int w, int h, Rgba c) {
  Surface s = NewSurface(w, h);
  Canvas(s.get()).Fill(c);
  return s;
}

// Lamps, symbol lamps and the machine's buttons are composed over the
// cabinet; the panels' and the advert's buttons over a card.
bool ComposedOverTheCabinet(view::Look look) {
  using view::Look;
  // A place whose look is not listed here records no colour in FindWhatLiesUnder, so by itself it
  // gives Composite nothing to bake in and the picture is blended when drawn.
  return look == Look::StepLamp || look == Look::TrailLamp || look == Look::GambleStepLamp ||
         look == Look::SymbolLamp || look == Look::MachineButton || look == Look::BoardButton ||
         look == Look::ExchangeButton;
}

}  // namespace

// The textures come later, from Load; it has to succeed before Draw, which copies the cabinet and
// indexes the displays.
ScreenRenderer::ScreenRenderer(SDL_Renderer* renderer, view::ScreenView& view)
    : renderer_(renderer), view_(view) {}

// --- Loading ----------------------------------------------------------------

bool ScreenRenderer::Load(const std::string& assetDir, const std::string& fontPath, std::string& error) {
  if (!art_.Load(assetDir, error)) return false;
  if (!fonts_.Open(fontPath, error)) return false;
  // The art and the font must be open by now, because MakeReelArt takes drawings from one and
  // digits from the other.
  if (!PlaceCabinet() || !MakeReelArt() || !MakeCards()) {
    error = std::string("cannot draw the machine's art (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

// The cabinet and the dot displays for the view's placement; what was found
// to lie under each control belongs to the last one.
bool ScreenRenderer::PlaceCabinet() {
  // Draw compares this with the view's placement and comes back here when they differ.
  placement_ = view_.placement();
  // Both maps go before the cabinet is painted, since the painting itself refills uniformUnder_.
  // The composed pictures may stay: their key holds the size and the colour beneath, so a control
  // that moved onto another colour gets another picture.
  uniformUnder_.clear();
  underById_.clear();
  cabinet_ = Paint(width(), height(), SDL_BLENDMODE_NONE, [this](Canvas& c, SDL_Surface* pixels) {
    for (const Item& item : view_.Backdrop()) PaintBackdrop(c, item);
    // This must run inside the painter, after the last backdrop item: the pixels can be read only
    // while the texture is locked, and an earlier look would miss shapes painted later.
    FindWhatLiesUnder(pixels);
  });
  // An item names its display by index, so this list must keep the order of the view's Displays.
  displays_.clear();
  for (const view::DotDisplay& d : view_.Displays()) {
    Display shown;
    shown.matrix = std::make_unique<DotMatrix>(d);
    shown.pixels = NewSurface(shown.matrix->width(), shown.matrix->height());
    shown.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          shown.matrix->width(), shown.matrix->height()));
    if (shown.texture) SDL_SetTextureBlendMode(shown.texture.get(), SDL_BLENDMODE_NONE);
    displays_.push_back(std::move(shown));
  }
  return cabinet_ != nullptr;
}

// Makes a texture and lets the painter draw straight into its locked memory, which saves a surface
// and a copy. Null when the texture cannot be made or locked.
template <typename Painter>
Texture ScreenRenderer::Paint(int w, int h, SDL_BlendMode mode, Painter draw) {
  Texture t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!t) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
  {
    // This surface borrows the texture's memory. The block around it ends its life before the
    // unlock, after which the pointer is no longer valid; a painter must not keep the canvas or
    // the surface.
    Surface view(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    if (view) {
      Canvas c(view.get());
      // Locked memory need not hold anything sensible, so it is cleared to transparent first; what
      // the painter leaves alone, such as the corners outside a rounded card, stays see-through.
      c.Fill(Hex(0x000000, 0));
      draw(c, view.get());
    }
  }
  SDL_UnlockTexture(t.get());
  SDL_SetTextureBlendMode(t.get(), mode);
  return t;
}

// The caller owns the texture returned and must put it in a Texture. A null surface gives null, so
// a failed composition can be passed straight in.
SDL_Texture* ScreenRenderer::Upload(const Surface& s, SDL_BlendMode mode) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s.get());
  if (t != nullptr) SDL_SetTextureBlendMode(t, mode);
  return t;
}

void ScreenRenderer::PaintBackdrop(Canvas& c, const Item& item) const {
  // The cases fill the body first and lay the trim on it afterwards; the other way round the fill
  // would cover the ring. Kinds without a case get a plain rounded box.
  const Box b = ToBox(item.rect);
  const Rgba top = ToRgba(item.color), bottom = ToRgba(item.color2);
  switch (item.kind) {
    case ItemKind::Board:
      c.RoundBox(b, item.radius, top, bottom);
      c.RoundRing(b, item.radius, 4, kGold);
      c.RoundRing(ToBox(item.rect, -5), item.radius - 4, 1.5f, kGoldDark);
      break;
    case ItemKind::GamblePanel:
      c.RoundBox(b, item.radius, top, bottom);
      c.RoundRing(b, item.radius, 3, kGold);
      break;
    case ItemKind::TitlePlate:
      c.RoundBox(b, item.radius, top, bottom);
      c.RoundRing(b, item.radius, 2, kGoldDark);
      break;
    case ItemKind::ReelFrame: {
      c.RoundBox(b, item.radius, top, bottom);
      c.RoundRing(b, item.radius, 2, kChromeEdge);
      // The frame keeps 9 pixels on each side, so a frame 300 wide leaves 282 for the glass.
      const Box inner{b.x + kFrameInset, b.y + kFrameInset, b.w - 2 * kFrameInset, b.h - 2 * kFrameInset};
      c.RoundBox(inner, item.radius - 8, kReelGlass);
      break;
    }
    case ItemKind::ReelWindow:
      // The edge is a box 4 pixels larger on each side, painted first; the window then covers its
      // middle and leaves a border.
      c.RoundBox(ToBox(item.rect, 4), 8, kWindowEdge);
      c.RoundBox(b, 0, top);
      break;
    case ItemKind::WinLineMarker: {
      // Each marker points at the reels from its side: beside reel 1 or reel 3.
      const float mid = b.y + b.h / 2;
      if (item.reel != 3) {
        c.Triangle(b.x, b.y, b.x + b.w, mid, b.x, b.y + b.h, top);
      } else {
        c.Triangle(b.x + b.w, b.y, b.x, mid, b.x + b.w, b.y + b.h, top);
      }
      break;
    }
    case ItemKind::LcdBezel:
      c.RoundBox(b, item.radius, top, bottom);
      c.RoundRing(b, item.radius, 2, kBezelRing);
      break;
    case ItemKind::Socket:
      c.RoundBox(b, item.radius, top);
      c.RoundRing(b, item.radius, 2, kSocketRing);
      break;
    case ItemKind::DisplayFrame:
      c.RoundBox(b, item.radius, top);
      c.RoundRing(b, item.radius, 1.5f, kDisplayRing);
      break;
    case ItemKind::CounterWindow:
      c.RoundBox(b, item.radius, top);
      c.RoundRing(b, item.radius, 2, kCounterRing);
      break;
    default:
      c.RoundBox(b, item.radius, top, bottom);
      break;
  }
}

void ScreenRenderer::FindWhatLiesUnder(SDL_Surface* cabinet) {
  Canvas c(cabinet);
  for (const view::ScreenView::Place& place : view_.Places()) {
    // Controls on a panel have a card beneath them, not the cabinet, so the cabinet's pixels would
    // say nothing true about them.
    if (!ComposedOverTheCabinet(place.look) || place.panel != PanelId::None) continue;
    const SDL_Rect r = ToRect(place.rect);
    // One pixel speaks for the whole place once it is uniform. A place over a gradient or an edge
    // gets no entry, and its control is blended over the cabinet instead.
    if (IsUniform(cabinet, r)) uniformUnder_[{r.x, r.y, r.w, r.h}] = c.Pixel(r.x, r.y);
  }
}

std::optional<Rgba> ScreenRenderer::UnderOf(const Item& item) {
  // The first answer for an id is kept, an empty one too, so later frames skip the search by
  // rectangle. This holds while an id keeps its place; PlaceCabinet clears the answers when the
  // placement changes.
  auto known = underById_.find(item.id);
  if (known != underById_.end()) return known->second;
  const SDL_Rect r = ToRect(item.rect);
  const auto it = uniformUnder_.find({r.x, r.y, r.w, r.h});
  std::optional<Rgba> under;
  if (it != uniformUnder_.end()) under = it->second;
  underById_.emplace(item.id, under);
  return under;
}

bool ScreenRenderer::MakeReelArt() {
  // Slot 0 is left unfilled here: codes run from 1 to 10 and index the array directly.
  for (int code = 1; code <= 10; ++code) {
    Surface s = Filled(kSymbolSize, kSymbolSize, kPaper);
    SDL_Surface* art = art_.Fitted(Art::SymbolFile(code), kSymbolSize - 8, kSymbolSize - 8);
    if (art == nullptr) return false;
    // The drawing was fitted 8 pixels smaller than the symbol, which leaves a margin of 4. The
    // paper makes the picture opaque, so it is uploaded without blending.
    Canvas(s.get()).Blend(art, 4, 4);
    reelSymbols_[static_cast<std::size_t>(code)].reset(Upload(s, SDL_BLENDMODE_NONE));
  }
  const float mid = kMark / 2.0f;
  for (int reel = 0; reel < 3; ++reel) {
    for (int number = 1; number <= 3; ++number) {
      Surface s = Filled(kMark, kMark, kPaper);
      Canvas c(s.get());
      c.Circle(mid, mid, mid - 1, Hex(0x202020));
      // The inner disc is 2.5 pixels smaller in radius than the dark one beneath it, and the
      // difference shows as a rim.
      c.Circle(mid, mid, mid - 3.5f, ToRgba(view::ScreenView::MarkInk(reel + 1)));
      Surface digit = fonts_.Caption(std::to_string(number), 30);
      if (!digit) return false;
      c.Blend(digit.get(), (kMark - digit->w) / 2, (kMark - digit->h) / 2);
      // The reel index starts at 0 but the number keeps its own value: number 3 of the second reel
      // is at [1][3], where DrawReelMark looks for it.
      numberMarks_[static_cast<std::size_t>(reel)][static_cast<std::size_t>(number)].reset(
          Upload(s, SDL_BLENDMODE_NONE));
    }
  }
  Surface bonus = Filled(kMark, kMark, kPaper);
  SDL_Surface* star = art_.Fitted("bonus.svg", kMark - 2, kMark - 2);
  if (star == nullptr) return false;
  Canvas(bonus.get()).Blend(star, 1, 1);
  bonusMark_.reset(Upload(bonus, SDL_BLENDMODE_NONE));

  // The curve of the reels: shadow falling off towards the window's edges.
  const int w = static_cast<int>(view_.ReelWindow(1).w);
  Surface top = NewSurface(w, kShadeHeight), bottom = NewSurface(w, kShadeHeight);
  // Opacity falls from 150 at the window's top edge to 0 sixty pixels further in; the bottom
  // picture is the same turned over.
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
// A corner must hold the whole curve, or stretching would bend it. The outer radius is 36 and the
// inner ring's curve ends at 9 + 28 = 37, both inside 48, which leaves 128 - 96 = 32 pixels of
// straight edge to stretch.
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
  return panelCard_ && advertCard_;
}

// --- Composed lamps and buttons ----------------------------------------------

Surface ScreenRenderer::Body(view::Art art, int symbol, int w, int h) {
  // Lamps and buttons are stretched to the place; the exchange and symbol drawings keep their
  // shape and are centred in it. Other kinds of art give null, and Composite then draws nothing.
  switch (art) {
    case view::Art::Lamp:
      return art_.Stretched("lamp.svg", w, h);
    case view::Art::Button:
      return art_.Stretched("button.svg", w, h);
    case view::Art::PanelButton:
      return art_.Stretched("panel_button.svg", w, h);
    case view::Art::Exchange:
      return Centred(art_.Fitted("exchange.svg", w, h), w, h);
    case view::Art::Symbol:
      return Centred(art_.Fitted(Art::SymbolFile(symbol), w, h), w, h);
    default:
      break;
  }
  return nullptr;
}

// Returns the finished picture of a control from the cache, or composes it: body, gloss and tint,
// over the colour beneath when that is known, with the caption on top. The texture stays owned by
// the cache.
SDL_Texture* ScreenRenderer::Composite(const Item& item, const Item* caption) {
  const SDL_Rect rect = ToRect(item.rect);
  const Rgba tint = ToRgba(item.color);
  const std::optional<Rgba> under = UnderOf(item);
  // A lit lamp or button glows from its middle; an unlit one is dim glass.
  const bool lamp = item.art == view::Art::Lamp || item.art == view::Art::Button;
  const Glass glass = !lamp ? Glass::Plain : item.lit ? Glass::Lit : Glass::Unlit;
  // The key must hold whatever changes the pixels; an input added to the composition but not here
  // would bring back stale pictures. The position is left out, so controls that look alike share
  // one texture. The caption's size is rounded as WriteCaption rounds it, so 17.6 and 18.2 are
  // both 18.
  const CompositeKey key{item.art,
                         item.symbol,
                         rect.w,
                         rect.h,
                         Pack(tint),
                         under ? Pack(*under) : 0,
                         glass,
                         caption != nullptr ? std::string(caption->text) : std::string(),
                         caption != nullptr ? static_cast<int>(std::lround(caption->fontSize)) : 0,
                         caption != nullptr ? Pack(ToRgba(caption->color)) : 0};
  auto it = composites_.find(key);
  if (it != composites_.end()) return it->second.get();
  Surface body = Body(item.art, item.symbol, rect.w, rect.h);
  if (!body) return nullptr;
  // A panel button gets the gloss too, though its glass is Plain: it does not change between lit
  // and unlit.
  const bool glassy =
      item.art == view::Art::Lamp || item.art == view::Art::Button || item.art == view::Art::PanelButton;
  Surface gloss = glassy ? art_.Stretched("gloss.svg", rect.w, rect.h) : nullptr;
  Surface beneath = under ? Filled(rect.w, rect.h, *under) : nullptr;
  Surface done = Tinted(body.get(), gloss.get(), tint, glass, beneath.get());
  if (done && caption != nullptr) WriteCaption(done.get(), *caption);
  // With the colour beneath baked in, the picture can be copied without blending; otherwise its
  // transparent parts must let the background through.
  Texture t(Upload(done, under ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
  return composites_.emplace(key, std::move(t)).first->second.get();
}

// The caption's letters in its ink, centred as DrawText places them.
void ScreenRenderer::WriteCaption(SDL_Surface* on, const Item& caption) {
  const bool outlined = view::Luminance(caption.color) >= kDarkInk;
  // The letters are made without wrapping, hence the 0, and take their colour in the tinting
  // below. When they cannot be made, the control keeps its picture without words.
  Surface letters =
      fonts_.Caption(caption.text, static_cast<int>(std::lround(caption.fontSize)), 0, outlined);
  if (!letters) return;
  Surface inked = Tinted(letters.get(), nullptr, ToRgba(caption.color), Glass::Plain, nullptr);
  if (!inked) return;
  // Unlike DrawText, this does not shrink letters that are too wide; the view's font size has to
  // fit the control.
  Canvas(on).Blend(inked.get(), (on->w - inked->w) / 2, (on->h - inked->h) / 2);
}

// --- Drawing ----------------------------------------------------------------

namespace {

// A lamp's caption follows it in the list, in the same place.
bool CaptionOf(const Item& lamp, const Item& next) {
  // The next id and the same corner tie the words to this lamp and not to a neighbour. Wrapped
  // text is refused because WriteCaption sets a single line; it is then drawn as an item of its
  // own.
  return lamp.kind == ItemKind::Lamp && next.kind == ItemKind::Text && next.id == lamp.id + 1 &&
         next.rect.x == lamp.rect.x && next.rect.y == lamp.rect.y && next.wrapWidth == 0;
}

}  // namespace

void ScreenRenderer::Draw(const view::HouseAdvert& advert) { Draw(advert, {}); }

void ScreenRenderer::Draw(const view::HouseAdvert& advert, const std::vector<view::Item>& over) {
  // This comes before the cabinet is copied and the items are drawn, so both belong to the same
  // placement.
  if (placement_ != view_.placement()) PlaceCabinet();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, cabinet_.get(), nullptr, nullptr);
  const std::vector<Item>& items = view_.Frame(advert);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A lamp and its caption are one picture: the words are written on it
    // once, not every frame.
    if (i + 1 < items.size() && CaptionOf(items[i], items[i + 1])) {
      // The item before may have been a reel symbol, whose clip would cut this lamp.
      ClipTo(items[i]);
      Copy(Composite(items[i], &items[i + 1]), items[i]);
      // Steps past the caption, which is already on the picture; the loop's own step passes the
      // lamp.
      ++i;
      continue;
    }
    DrawItem(items[i]);
  }
  // These lie on top of the whole frame and are drawn one by one, so a lamp here has its caption
  // drawn separately.
  for (const Item& item : over) DrawItem(item);
  // A clip left by a last reel item would cut the cabinet in the next frame.
  if (clipped_) SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
}

// Sets the clip anew for each reel symbol or mark, as their windows differ, and lifts it at the
// first item of another kind. clipped_ remembers the state, so a run of unclipped items makes no
// calls; code that sets a clip elsewhere would put it out of step.
void ScreenRenderer::ClipTo(const Item& item) {
  const bool wanted = item.kind == ItemKind::ReelSymbol || item.kind == ItemKind::ReelMark;
  if (wanted) {
    const SDL_Rect clip = ToRect(item.clip);
    SDL_RenderSetClipRect(renderer_, &clip);
  } else if (clipped_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  clipped_ = wanted;
}

void ScreenRenderer::Copy(SDL_Texture* t, const Item& item) {
  // Callers hand over whatever they found, so a picture that is missing leaves a gap in the frame
  // and no more.
  if (t == nullptr) return;
  const SDL_Rect at = ToRect(item.rect);
  SDL_RenderCopy(renderer_, t, nullptr, &at);
}

void ScreenRenderer::DrawItem(const Item& item) {
  ClipTo(item);
  switch (item.kind) {
    case ItemKind::Lamp:
    case ItemKind::SymbolLamp:
    case ItemKind::Button:
      Copy(Composite(item), item);
      break;
    case ItemKind::Text:
      DrawText(item);
      break;
    case ItemKind::DotDisplay:
      DrawDisplay(item);
      break;
    case ItemKind::Highlight:
    case ItemKind::Dim:
      // Square corners need a mere filled rectangle; round ones need a painted picture, which
      // Plate keeps.
      if (item.radius > 0) {
        Copy(Plate(item), item);
      } else {
        Fill(item);
      }
      break;
    case ItemKind::ReelSymbol:
      // A symbol above 10 shows as 10, which keeps the index inside the array. Symbol 0 picks the
      // slot MakeReelArt leaves unfilled.
      Copy(reelSymbols_[std::clamp<std::size_t>(item.symbol, 0, 10)].get(), item);
      break;
    case ItemKind::ReelMark:
      DrawReelMark(item);
      break;
    case ItemKind::ReelShade:
      DrawReelShade(item);
      break;
    case ItemKind::Card:
      DrawCard(item.art == view::Art::AdvertCard ? advertCard_.get() : panelCard_.get(), ToRect(item.rect));
      break;
    case ItemKind::Picture:
      DrawPicture(item);
      break;
    default:
      break;
  }
}

void ScreenRenderer::Fill(const Item& item) {
  const Rgba c = ToRgba(item.color);
  if (c.a == 0) return;
  // The renderer's fills ignore alpha unless blending is on, and a dimming fill would come out
  // solid.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_Rect r = ToRect(item.rect);
  SDL_RenderFillRect(renderer_, &r);
}

SDL_Texture* ScreenRenderer::Plate(const Item& item) {
  const SDL_Rect r = ToRect(item.rect);
  const Rgba c = ToRgba(item.color);
  // The radius is rounded in the key, so 11.6 and 12.4 share the plate painted first. Position is
  // left out, as in Composite's key.
  const PlateKey key{r.w, r.h, Pack(c), static_cast<int>(std::lround(item.radius))};
  auto it = plates_.find(key);
  if (it != plates_.end()) return it->second.get();
  Texture t = Paint(r.w, r.h, SDL_BLENDMODE_BLEND, [&](Canvas& canvas, SDL_Surface*) {
    canvas.RoundBox({0, 0, static_cast<float>(r.w), static_cast<float>(r.h)}, item.radius, c);
  });
  return plates_.emplace(key, std::move(t)).first->second.get();
}

void ScreenRenderer::DrawText(const Item& item) {
  const Rgba color = ToRgba(item.color);
  if (item.text.empty() || color.a == 0) return;
  // Light letters stand in a black outline; dark ones on a light face need
  // none. A caption that flips between the two keeps a picture of each.
  const bool outlined = view::Luminance(item.color) >= kDarkInk;
  // Doubling the id leaves room for both pictures without a clash: id 7 uses 14 and 15, id 8
  // starts at 16.
  CachedText& cache = texts_[item.id * 2 + (outlined ? 1 : 0)];
  const int px = static_cast<int>(std::lround(item.fontSize));
  SDL_Texture* t =
      cache.Get(renderer_, fonts_, item.text, px, static_cast<int>(std::lround(item.wrapWidth)), outlined);
  if (t == nullptr) return;
  // The colour is multiplied in while copying, so a change of ink or a fade needs no new
  // lettering, and a black outline stays black. The values stay on the texture, so both are set at
  // each drawing.
  SDL_SetTextureColorMod(t, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t, color.a);
  // The view sizes text to fit its width; should the font set it wider, it
  // shrinks to fit, and never grows. Its line may stand taller than its
  // place: capitals fill little of it.
  const SDL_Rect rect = ToRect(item.rect);
  // Keeps 5 pixels free on either side. In a place 200 wide, text of 250 x 40 has room for 190, so
  // the scale is 0.76 and it is drawn 190 x 30.
  const float room = static_cast<float>(rect.w - 10);
  const float scale = std::min(1.0f, room / static_cast<float>(cache.w()));
  const int w = static_cast<int>(std::lround(static_cast<float>(cache.w()) * scale));
  const int h = static_cast<int>(std::lround(static_cast<float>(cache.h()) * scale));
  const SDL_Rect at{rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
  SDL_RenderCopy(renderer_, t, nullptr, &at);
}

void ScreenRenderer::DrawDisplay(const Item& item) {
  Display& d = displays_[static_cast<std::size_t>(item.dots)];
  const view::DotDisplay& dots = view_.Displays()[static_cast<std::size_t>(item.dots)];
  const Rgba color = ToRgba(item.color);
  // Dots are rendered again only for the first drawing, a new text or a new colour; otherwise the
  // texture still holds the right picture. Anything else that should change the dots must join
  // this test.
  if (!d.drawn || d.text != dots.text() || !(d.color == color)) {
    d.matrix->Render(dots, color, d.pixels.get());
    SDL_UpdateTexture(d.texture.get(), nullptr, d.pixels->pixels, d.pixels->pitch);
    d.text.assign(dots.text());
    d.color = color;
    d.drawn = true;
  }
  Copy(d.texture.get(), item);
}

void ScreenRenderer::DrawReelMark(const Item& item) {
  // The bonus mark is tested first and needs no reel. A number mark needs both values within 1 to
  // 3, which guards the array; anything else stays null and is not drawn.
  SDL_Texture* mark = item.symbol == kBonusMark ? bonusMark_.get()
                      : item.symbol >= 1 && item.symbol <= 3 && item.reel >= 1 && item.reel <= 3
                          ? numberMarks_[static_cast<std::size_t>(item.reel - 1)][item.symbol].get()
                          : nullptr;
  Copy(mark, item);
}

// The curve of the reel and its win line, over its window.
void ScreenRenderer::DrawReelShade(const Item& item) {
  const SDL_Rect window = ToRect(item.rect);
  const SDL_Rect top{window.x, window.y, window.w, kShadeHeight};
  const SDL_Rect bottom{window.x, window.y + window.h - kShadeHeight, window.w, kShadeHeight};
  SDL_RenderCopy(renderer_, shadeTop_.get(), nullptr, &top);
  SDL_RenderCopy(renderer_, shadeBottom_.get(), nullptr, &bottom);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, kWinLine.r, kWinLine.g, kWinLine.b, kWinLine.a);
  // The line is 4 pixels high about the middle: a window at y 100.5 and 301 high has its middle at
  // 251, so rows 249 to 252 are covered.
  const int middle = static_cast<int>(item.rect.y + item.rect.h / 2);
  const SDL_Rect line{window.x, middle - 2, window.w, 4};
  SDL_RenderFillRect(renderer_, &line);
}

// The drawing keeps its shape, centred at the top of its place.
void ScreenRenderer::DrawPicture(const Item& item) {
  const SDL_Rect place = ToRect(item.rect);
  // The drawing is fitted at the first call, to that call's place, and kept. The surface is
  // borrowed from art_, which must outlive its use here; the texture is owned.
  if (advertPicture_ == nullptr) {
    advertPicture_ = art_.Fitted("vortane.svg", place.w, place.h);
    if (advertPicture_ == nullptr) return;
    advertPictureTexture_.reset(SDL_CreateTextureFromSurface(renderer_, advertPicture_));
  }
  const SDL_Rect at{place.x + (place.w - advertPicture_->w) / 2, place.y, advertPicture_->w,
                    advertPicture_->h};
  SDL_RenderCopy(renderer_, advertPictureTexture_.get(), nullptr, &at);
}

void ScreenRenderer::DrawCard(SDL_Texture* card, const SDL_Rect& at) {
  // Cuts the card into nine pieces: corners keep their size, edges stretch one way, the middle
  // both. For a place 400 x 300 at 0, 0 the middle is 304 x 204, and the columns start at 0, 48
  // and 352, taken from 0, 48 and 80 in the picture. The place must be at least 96 each way, or
  // the middle would turn negative.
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

}  // namespace ft::desktop
