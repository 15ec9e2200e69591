// Index of this file:
// - Colours, bands and text sizes: Hex, Band, SizeText
// - Reading and placing the layout's controls: ReadControls, SetScreen,
//   Placed, PlaceControls
// - The cabinet: AddBackdrop, BuildBackdrop
// - Each frame: Frame, then AddControl, AddPanelCard, AddHint,
//   AddHeldTags, AddReels, AddAdvert
// - Places: RectOf, RoleOf, PlaceTouchTargets, TouchTarget, PanelCard
// - Presses: PressableTargets, HitAt, Press, CloseTopmost

#include "frontends/view/screen_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontends/view/hints.h"
#include "frontends/view/lettering.h"
#include "frontends/view/touch_targets.h"
#include "reels/strips.h"
#include "shell/text_format.h"

namespace ft::view {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xff2a2a gives red 255 / 255 = 1 and green and blue
// 42 / 255, about 0.16.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
          static_cast<float>(rgb & 0xff) / 255, alpha};
}

// The cabinet's colours.
constexpr Color kCabinetTop = Hex(0x3b1055);
constexpr Color kCabinetBottom = Hex(0x12041d);
constexpr Color kBoard = Hex(0x0b0a1f);
constexpr Color kTitleTop = Hex(0x3a0c3e);
constexpr Color kTitleBottom = Hex(0x1a0520);
constexpr Color kGamblePanel = Hex(0x140b2b);
constexpr Color kChromeTop = Hex(0xe4e4ee);
constexpr Color kChromeBottom = Hex(0x626276);
constexpr Color kPaper = Hex(0xf7efd8);
constexpr Color kBezelTop = Hex(0x4a4a4a);
constexpr Color kBezelBottom = Hex(0x151515);
constexpr Color kSocket = Hex(0x07060f);
constexpr Color kSlot = Hex(0x16133a);
constexpr Color kDisplayFrame = Hex(0x303030);
constexpr Color kCounterWindow = Hex(0x0a0a16);
constexpr Color kWinLine = Hex(0xff2a2a);
constexpr Color kWhite = Hex(0xffffff);
constexpr Color kShade = Hex(0x000000, 150.0f / 255);
constexpr Color kAdvertIdleButton = Hex(0x707080);
constexpr Color kAdvertIdleText = Hex(0xd0d0d0);
constexpr Color kHintInk = Hex(0xffd27a);
constexpr Color kHeldTag = Hex(0xffcc1a, 0.92f);
constexpr Color kBlack = Hex(0x000000);
// The reels' number marks in the colours of the trails they climb.
constexpr std::array<Color, 3> kTrailInk = {Hex(0x1f6fff), Hex(0xe01020), Hex(0x10a020)};

// Places of the cabinet that no control marks.
constexpr Rect kBoardPanel{8, 2, 1064, 842};
constexpr Rect kGambleRow{8, 850, 1064, 120};
// It ends at 1608, where the hint band ends, so placing it stretches it round the hint line too:
// 120 high in the layout, it is shown from 1438 to 1608, 170 high, on a 1080 x 1920 screen.
constexpr Rect kLcdBezel{28, 1488, 1024, 120};
// The reels' chrome stands this far round the three windows.
constexpr float kFrameSide = 23, kFrameTop = 22, kFrameInset = 9;
constexpr float kMarkerHalfHeight = 11;

// The house advert's card: upright, the picture over the words and the
// buttons; side by side, the picture beside them.
constexpr Rect kAdvertCard{90, 300, 900, 1260};
constexpr float kAdvertPictureSize = 540;
constexpr float kAdvertPictureTop = 50;
constexpr float kAdvertTitleTop = 610, kAdvertTitleSize = 124;
constexpr float kAdvertLineTop = 790, kAdvertLineSize = 38, kAdvertLineMargin = 140;
constexpr float kAdvertButtonW = 560, kAdvertButtonH = 110;
constexpr float kAdvertPlayTop = 966, kAdvertCloseTop = 1106;
constexpr float kAdvertPlaySize = 48, kAdvertCloseSize = 44;
constexpr float kWideAdvertW = 1500, kWideAdvertH = 800;
constexpr float kWideAdvertMargin = 70;   // round the picture
constexpr float kWideAdvertWordsW = 780;  // the column of words and buttons beside it
constexpr float kWideAdvertTitleTop = 50, kWideAdvertLineTop = 240;
constexpr float kWideAdvertPlayTop = 440, kWideAdvertCloseTop = 600;
constexpr std::string_view kAdvertTitle = PanelTitle(PanelKind::Advert);
constexpr std::string_view kAdvertLine = "THE NEW GAME FROM THE MAKERS OF FRUIT TRAILS";
constexpr std::string_view kAdvertPlay = "PLAY VORTANE";
constexpr std::string_view kAdvertClose = "CLOSE";
constexpr std::array<std::string_view, 3> kAdvertCloseIn = {"CLOSE", "CLOSE IN 1", "CLOSE IN 2"};

// The tag on a held reel, at the top of its window.
constexpr std::string_view kHeld = "HELD";
constexpr float kHeldWidth = 170, kHeldHeight = 48, kHeldTop = 6, kHeldSize = 34, kHeldRadius = 10;
constexpr float kHintSize = 34;
constexpr float kMostSymbolScale = 1.3f;
// Lamp captions grow no larger than this on taller lamps, so the longest
// still fit at nearly the size of the rest.
constexpr float kLampTextSize = 33;

// The parts of the machine, top to bottom, as bands of the layout's height,
// and how high each is shown on a screen of the layout's proportions. The
// message display's bezel grows a line for the hints, which the board gives
// up. A taller screen shares its extra height among the parts. Side by side,
// the board and the gamble row stand in the left column and the rest in the
// right, each column sharing its own extra height among its parts.
struct Band {
  float top, bottom;  // in the layout
  float shown;        // its height on a 1080 x 1920 screen
  float share;        // its part of any extra height
  int column;         // side by side: 0 on the left, 1 on the right
};
constexpr std::array<Band, 7> kBands = {{
    {0, 846, 796, 0.40f, 0},      // the feature board
    {846, 972, 126, 0.08f, 0},    // the gamble row
    {972, 1486, 514, 0.25f, 1},   // the reels
    {1486, 1602, 116, 0.02f, 1},  // the message display
    {1602, 1608, 56, 0.03f, 1},   // the hint line
    {1608, 1680, 72, 0.04f, 1},   // the counters
    {1680, 1920, 240, 0.18f, 1},  // the buttons
}};
constexpr std::size_t kHintBand = 4;
// The middle of the game's panels in the layout: side by side they stand
// centred on the screen.
constexpr float kPanelMiddle = 920;

// The card that asks a phone on its side to be turned upright.
constexpr std::string_view kTurnUpright = "TURN YOUR PHONE UPRIGHT TO PLAY";
constexpr float kUprightCardW = 1700, kUprightCardH = 360, kUprightSize = 64;

// The view's own items that are not controls, numbered after the controls.
enum ViewItem : int {
  kDimItem,
  kAdvertCardItem,
  kAdvertPictureItem,
  kAdvertTitleItem,
  kAdvertLineItem,
  kAdvertPlayItem,
  kAdvertPlayTextItem,
  kAdvertCloseItem,
  kAdvertCloseTextItem,
  kHintItem,
  kReelShadeItems,                      // one for each reel
  kHeldTagItems = kReelShadeItems + 3,  // a tag and its word for each reel
  kUprightDimItem = kHeldTagItems + 6,
  kUprightCardItem,
  kUprightTextItem,
  kViewItems,
};
static_assert(kViewItems > 0);

// Moves every edge outwards by the same amount; a negative amount shrinks the rectangle, as the
// title plate does.
Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The letter size a text prefers by what it is and how much room it has;
// each frame fits it to its words.
void SizeText(const ControlRole& role, const Rect& r, float& fontSize, float& wrapWidth) {
  switch (role.look) {
    case Look::TrailLamp:
    case Look::GambleStepLamp:
    case Look::StepLamp:
      // Three quarters of the lamp's height, within limits: a lamp 40 high gets 30, while one 60
      // high would get 45 and is held at 33.
      fontSize = std::clamp(std::round(r.h * 0.75f), kLeastTextSize, kLampTextSize);
      break;
    case Look::Caption:
    case Look::Counter:
    case Look::Title:
      // A place over 200 high is taken as a block of words: it gets a fixed size and a wrap width,
      // and AddControl then leaves that size alone instead of fitting it.
      if (r.h > 200) {
        fontSize = 46;
        wrapWidth = r.w - 40;
      } else {
        // A tall single line takes a smaller part of its height than a low one: 100 high gives 42,
        // and 50 high gives 31.
        fontSize = std::max(kLeastTextSize, std::round(r.h >= 80 ? r.h * 0.42f : r.h * 0.62f));
      }
      break;
    default:
      break;
  }
}

}  // namespace

ScreenView::ScreenView(const Game& game) : game_(game) {
  ReadControls();
  SetScreen(kDesignWidth, kDesignHeight);
  // Every control may give an item and a caption, and the view adds its own.
  items_.reserve(controls_.size() * 2 + 3 * 2 * kStripLength + kViewItems + kOwnItems + kHowToPlayItems);
}

// Runs once, from the constructor. It joins each layout entry with its role by position, so
// RolesOf must answer in the order of the entries. The controls keep pointers to the entries,
// which therefore must not move afterwards.
void ScreenView::ReadControls() {
  const std::vector<EntryRole> roles = RolesOf(game_.layout);
  const std::vector<ControlEntry>& entries = game_.layout.entries();
  controls_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ControlEntry& e = entries[i];
    Control c{&e, roles[i].known, roles[i].role, e.rect};
    if (c.role.look == Look::ReelSymbol) {
      const auto& images = e.reel == 1   ? game_.layout.Reel1
                           : e.reel == 2 ? game_.layout.Reel2
                                         : game_.layout.Reel3;
      // The image's place in its reel's array is its place on the strip, which AddReels uses to
      // look up the mark. The subtraction is valid only for an image that lies in the array chosen
      // above.
      c.strip = static_cast<int>(static_cast<const Image*>(e.control) - images.data());
    }
    indexOf_.emplace(e.control, static_cast<int>(i));
    controls_.push_back(c);
  }
  // Control i owns the ids 2i and 2i + 1, for its item and its caption. With 100 controls these
  // run from 0 to 199 and the view's own items start at 200.
  firstViewId_ = static_cast<int>(controls_.size()) * 2;
}

void ScreenView::SetScreen(float width, float height, Device device) {
  const Design design = DesignFor(width, height);
  designWidth_ = design.width;
  designHeight_ = design.height;
  landscape_ = design.landscape;
  upright_ = view::AsksToTurnUpright(width, height, device);
  PlaceBands();
  PlaceAdvert();
  PlaceControls();
  PlaceTouchTargets();
  BuildBackdrop();
  ++placement_;
}

// Upright the bands stand in one column; side by side in two, each column's
// bands sharing the height its own parts leave.
void ScreenView::PlaceBands() {
  for (int column = 0; column < (landscape_ ? 2 : 1); ++column) {
    float shown = 0, shares = 0;
    for (const Band& band : kBands) {
      if (landscape_ && band.column != column) continue;
      shown += band.shown;
      shares += band.share;
    }
    const float extra = std::max(0.0f, designHeight_ - shown);
    float top = 0;
    for (std::size_t b = 0; b < kBands.size(); ++b) {
      if (landscape_ && kBands[b].column != column) continue;
      bandTop_[b] = top;
      top += kBands[b].shown + kBands[b].share / shares * extra;
      bandBottom_[b] = top;
      bandX_[b] = static_cast<float>(column) * kDesignWidth;
    }
  }
  overlayShift_ = landscape_ ? designHeight_ / 2 - kPanelMiddle : (designHeight_ - kDesignHeight) / 2;
}

std::size_t ScreenView::BandOf(float layoutY, bool bottom) {
  for (std::size_t b = 0; b + 1 < kBands.size(); ++b) {
    if (bottom ? layoutY <= kBands[b].bottom : layoutY < kBands[b].bottom) return b;
  }
  return kBands.size() - 1;
}

float ScreenView::Y(float layoutY, std::size_t b) const {
  const Band& band = kBands[b];
  const float along = std::clamp((layoutY - band.top) / (band.bottom - band.top), 0.0f, 1.0f);
  return bandTop_[b] + along * (bandBottom_[b] - bandTop_[b]);
}

Rect ScreenView::OverMachine(const Rect& r) const {
  return {r.x + (designWidth_ - kDesignWidth) / 2, r.y + overlayShift_, r.w, r.h};
}

Rect ScreenView::Placed(const Rect& r, PanelId panel) const {
  // The panels float over the machine, centred, as the advert does.
  if (panel != PanelId::None) return OverMachine(r);
  const std::size_t first = BandOf(r.y, false);
  std::size_t last = BandOf(r.y + r.h, true);
  // Nothing of the layout spans two columns; were it to, it would end
  // where its first column does.
  if (last < first) last = first;
  while (landscape_ && kBands[last].column != kBands[first].column) --last;
  const float top = Y(r.y, first);
  return {r.x + bandX_[first], top, r.w, Y(r.y + r.h, last) - top};
}

void ScreenView::PlaceAdvert() {
  AdvertPlaces& a = advert_;
  if (!landscape_) {
    a.card = {kAdvertCard.x, kAdvertCard.y + overlayShift_, kAdvertCard.w, kAdvertCard.h};
    const Rect& c = a.card;
    a.picture = {c.x + (c.w - kAdvertPictureSize) / 2, c.y + kAdvertPictureTop, kAdvertPictureSize,
                 kAdvertPictureSize};
    a.title = {c.x, c.y + kAdvertTitleTop, c.w, kAdvertTitleSize * 1.25f};
    a.line = {c.x, c.y + kAdvertLineTop, c.w, kAdvertLineSize * 3};
    a.lineWrap = c.w - kAdvertLineMargin;
    const float buttonX = c.x + (c.w - kAdvertButtonW) / 2;
    a.play = {buttonX, c.y + kAdvertPlayTop, kAdvertButtonW, kAdvertButtonH};
    a.close = {buttonX, c.y + kAdvertCloseTop, kAdvertButtonW, kAdvertButtonH};
    return;
  }
  a.card = {(designWidth_ - kWideAdvertW) / 2, (designHeight_ - kWideAdvertH) / 2, kWideAdvertW,
            kWideAdvertH};
  const Rect& c = a.card;
  a.picture = {c.x + kWideAdvertMargin, c.y + (c.h - kAdvertPictureSize) / 2, kAdvertPictureSize,
               kAdvertPictureSize};
  const float wordsX = c.x + c.w - kWideAdvertMargin - kWideAdvertWordsW;
  a.title = {wordsX, c.y + kWideAdvertTitleTop, kWideAdvertWordsW, kAdvertTitleSize * 1.25f};
  a.line = {wordsX, c.y + kWideAdvertLineTop, kWideAdvertWordsW, kAdvertLineSize * 3};
  a.lineWrap = kWideAdvertWordsW - kAdvertLineMargin / 2;
  const float buttonX = wordsX + (kWideAdvertWordsW - kAdvertButtonW) / 2;
  a.play = {buttonX, c.y + kWideAdvertPlayTop, kAdvertButtonW, kAdvertButtonH};
  a.close = {buttonX, c.y + kWideAdvertCloseTop, kAdvertButtonW, kAdvertButtonH};
}

// Gives each control its place and text size for the present screen. The displays and the list of
// places are rebuilt from nothing, so references to their elements do not survive a change of
// screen.
void ScreenView::PlaceControls() {
  displays_.clear();
  places_.clear();
  for (Control& c : controls_) {
    const ControlEntry& e = *c.entry;
    // A panel's own card must float with the controls on it. Placed only asks whether the panel is
    // None, so Credits serves here for every panel.
    c.placed = e.kind == ControlKind::Panel ? Placed(e.rect, PanelId::Credits) : Placed(e.rect, e.panel);
    SizeText(c.role, c.placed, c.fontSize, c.wrapWidth);
    if (c.role.look == Look::DotDisplay) {
      // An index rather than a pointer, because displays_ may move its elements as it grows.
      c.display = static_cast<int>(displays_.size());
      displays_.emplace_back(c.placed, c.role.characters);
    }
    if (c.known) places_.push_back({e.control, c.placed, c.role.look, e.panel});
  }
}

Rect ScreenView::ReelWindow(int reel) const { return Placed(game_.layout.ReelWindow(reel)); }

Rect ScreenView::HintLine() const {
  const float top = bandTop_[kHintBand], bottom = bandBottom_[kHintBand];
  return {bandX_[kHintBand] + 40, top + 2, 1000, bottom - top - 6};
}

Rect ScreenView::HeldTag(int reel) const {
  const Rect w = ReelWindow(reel);
  return {w.x + (w.w - kHeldWidth) / 2, w.y + kHeldTop, kHeldWidth, kHeldHeight};
}

// The super hold's own flags count only while the game is in that state, so a flag left set
// afterwards holds nothing. A number outside 1 to 3 is never held.
bool ScreenView::ReelHeld(int reel) const {
  const ReelControllerScript& r = game_.reel;
  const bool superHold = game_.shared.gameState == GameState::SuperHold;
  switch (reel) {
    case 1:
      return r.hold1 || (superHold && r.superHoldHold1);
    case 2:
      return r.hold2 || (superHold && r.superHoldHold2);
    case 3:
      return r.hold3 || (superHold && r.superHoldHold3);
    default:
      return false;
  }
}

// --- The cabinet --------------------------------------------------------------

void ScreenView::AddBackdrop(ItemKind kind, const Rect& rect, float radius, Color top, Color bottom) {
  Item it;
  it.kind = kind;
  it.rect = rect;
  it.radius = radius;
  it.color = top;
  it.color2 = bottom;
  // The id is the item's index in the backdrop, a numbering separate from that of the frame's
  // items.
  it.id = static_cast<int>(backdrop_.size());
  backdrop_.push_back(it);
}

void ScreenView::BuildBackdrop() {
  backdrop_.clear();
  AddBackdrop(ItemKind::Cabinet, {0, 0, designWidth_, designHeight_}, 0, kCabinetTop, kCabinetBottom);
  AddBackdrop(ItemKind::Board, Placed(kBoardPanel), 28, kBoard, kBoard);
  AddBackdrop(ItemKind::TitlePlate, Grown(RectOf(&game_.layout.VortaneText), -1), 18, kTitleTop,
              kTitleBottom);
  AddBackdrop(ItemKind::GamblePanel, Placed(kGambleRow), 22, kGamblePanel, kGamblePanel);

  const Rect first = ReelWindow(1), last = ReelWindow(3);
  const Rect frame{first.x - kFrameSide, first.y - kFrameTop, last.x + last.w - first.x + 2 * kFrameSide,
                   first.h + 2 * kFrameTop};
  AddBackdrop(ItemKind::ReelFrame, frame, 30, kChromeTop, kChromeBottom);
  for (int n = 1; n <= 3; ++n) AddBackdrop(ItemKind::ReelWindow, ReelWindow(n), 0, kPaper, kPaper);
  // The win line's markers either side of the reels, each pointing at them.
  const float mid = first.y + first.h / 2;
  const float inner = frame.x + kFrameInset, innerRight = frame.x + frame.w - kFrameInset;
  const float left = first.x - 4, right = last.x + last.w + 4;
  AddBackdrop(ItemKind::WinLineMarker,
              {inner + 1, mid - kMarkerHalfHeight, left - 1 - (inner + 1), 2 * kMarkerHalfHeight}, 0,
              kWinLine, kWinLine);
  backdrop_.back().reel = 1;
  AddBackdrop(ItemKind::WinLineMarker,
              {right + 1, mid - kMarkerHalfHeight, innerRight - 1 - (right + 1), 2 * kMarkerHalfHeight}, 0,
              kWinLine, kWinLine);
  backdrop_.back().reel = 3;
  AddBackdrop(ItemKind::LcdBezel, Placed(kLcdBezel), 18, kBezelTop, kBezelBottom);

  // Dark sockets under the buttons and slots under the small lamps, so that
  // a lamp that is hidden leaves its place visibly empty.
  for (const Control& c : controls_) {
    if (c.entry->panel != PanelId::None) continue;
    const Rect& r = c.placed;
    switch (c.role.look) {
      case Look::MachineButton:
      case Look::BoardButton:
        AddBackdrop(ItemKind::Socket, Grown(r, 8), 30, kSocket, kSocket);
        break;
      case Look::ExchangeButton:
      case Look::SymbolLamp:
        AddBackdrop(ItemKind::Slot, Grown(r, 2), 9, kSlot, kSlot);
        break;
      case Look::DotDisplay:
        AddBackdrop(ItemKind::DisplayFrame, Grown(r, 5), 10, kDisplayFrame, kDisplayFrame);
        break;
      case Look::Counter:
        AddBackdrop(ItemKind::CounterWindow, r, 14, kCounterWindow, kCounterWindow);
        break;
      default:
        break;
    }
  }
}

// --- Each frame ---------------------------------------------------------------

Item& ScreenView::Add(ItemKind kind, int id, const Rect& rect) {
  Item& it = items_.emplace_back();
  it.kind = kind;
  it.id = id;
  it.rect = rect;
  return it;
}

const std::vector<Item>& ScreenView::Frame(const HouseAdvert& advert) {
  FollowMessage();
  if (HoldFrame(advert)) return items_;
  items_.clear();
  bool reelsAdded = false;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    if (!c.known || !PanelShows(c.entry->panel)) continue;
    if (c.role.look == Look::ReelSymbol) {
      // The reels are drawn together, where their first image stands, and
      // the held reels' tags over them.
      if (!reelsAdded) {
        AddReels(static_cast<int>(i));
        AddHeldTags();
      }
      reelsAdded = true;
      continue;
    }
    AddControl(static_cast<int>(i), c);
    if (c.entry->control == &game_.layout.LCDText) AddHint();
  }
  AddOwnControls();
  AddAdvert(advert);
  AddPressGlow();
  AddUprightCard();
  return items_;
}

namespace {

// The reel (1-3) whose Hold button this is, or 0.
int HoldReelOf(const ScreenLayout& l, const Button* button) {
  // Compares addresses, so it must be given the layout's own button and not a copy.
  return button == &l.Hold1Button ? 1 : button == &l.Hold2Button ? 2 : button == &l.Hold3Button ? 3 : 0;
}

}  // namespace

// The colour a button is drawn in, which can differ from the one the game set: a button in its
// palette's lit colour is shown unlit when a press on it would do nothing. The game's own colour
// is not touched.
Color ScreenView::ShownColor(const Button& button, Palette palette) const {
  const ColourPair pair = ColoursOf(palette, game_);
  // Only an exact match with the lit colour may be dimmed; a palette without one, or a button in
  // another colour, passes through.
  if (pair.lit == nullptr || !(button.image.color == *pair.lit)) return button.image.color;
  // During the jackpot animation the buttons keep the game's colours, whether they can be pressed
  // or not.
  if (game_.shared.gameState == GameState::JackpotAnim) return button.image.color;
  // A held reel's button stays lit to show the hold, even when pressing it would do nothing.
  if (const int reel = HoldReelOf(game_.layout, &button); reel != 0 && ReelHeld(reel))
    return button.image.color;
  return game_.WouldPress(button) ? button.image.color : *pair.unlit;
}

bool ScreenView::PanelShows(PanelId panel) const { return game_.layout.PanelShowing(panel); }

bool ScreenView::Lit(const Control& c, const Color& color) const {
  return IsLit(c.role.palette, color, game_);
}

// A lamp, symbol lamp or button: the drawing tinted by how its colour shows.
void ScreenView::AddTintedItem(ItemKind kind, Art art, int id, const Control& c, const Color& color) {
  // Fill and lit flag come from the same look-up, so the drawing and its light cannot disagree.
  const Appearance look = AppearanceOf(c.role.palette, color, game_);
  Item& it = Add(kind, id, c.placed);
  it.art = art;
  it.symbol = c.role.symbol;
  it.color = look.fill;
  it.lit = look.lit;
}

void ScreenView::AddLamp(int index, const Control& c, const Color& color, bool visible,
                         std::string_view caption) {
  if (!visible) return;
  AddTintedItem(ItemKind::Lamp, Art::Lamp, 2 * index, c, color);
  const Item& lamp = items_.back();
  // The ink is chosen before the caption is added, because adding an item may end the life of the
  // reference to the lamp.
  const Color ink = InkOn(FaceOf(Art::Lamp, lamp.color), !lamp.lit);
  if (!caption.empty())
    AddText(2 * index + 1, c.placed, caption, ink, FittedSize(caption, c.placed.w, c.fontSize));
}

void ScreenView::AddText(int id, const Rect& rect, std::string_view text, const Color& color, float fontSize,
                         float wrapWidth) {
  // Empty text adds no item at all, so a caller must not take items_.back() for its text without
  // checking.
  if (text.empty()) return;
  Item& t = Add(ItemKind::Text, id, rect);
  t.text = text;
  t.color = color;
  t.fontSize = fontSize;
  t.wrapWidth = wrapWidth;
}

// Words written on a button take the ink that reads on the button's face
// as it shows now; other words keep their own colour.
Color ScreenView::CaptionInk(const Control& c, const Color& own) const {
  // role.on names the button the words are written on. Words on no button, or on one that is
  // unknown or hidden, keep the colour the game gave them.
  if (c.role.on == nullptr) return own;
  const auto it = indexOf_.find(c.role.on);
  if (it == indexOf_.end()) return own;
  const Control& under = controls_[static_cast<std::size_t>(it->second)];
  const auto& button = *static_cast<const Button*>(under.entry->control);
  if (!button.image.visible) return own;
  const Art art = under.role.look == Look::PanelButton ? Art::PanelButton : Art::Button;
  // Uses ShownColor, as the button's own drawing does, so the ink also follows a button shown
  // dimmed.
  const Appearance look = AppearanceOf(under.role.palette, ShownColor(button, under.role.palette), game_);
  return InkOn(FaceOf(art, look.fill), !look.lit);
}

// Turns one control into its items. The look alone decides which type the untyped control pointer
// is cast to, so a role must give each look only to controls of the matching type.
void ScreenView::AddControl(int index, const Control& c) {
  const ControlEntry& e = *c.entry;
  const int id = 2 * index;
  switch (c.role.look) {
    case Look::StepLamp: {
      const auto& image = *static_cast<const Image*>(e.control);
      AddLamp(index, c, image.color, image.visible, c.role.caption);
      break;
    }
    case Look::TrailLamp:
    case Look::GambleStepLamp: {
      const auto& label = *static_cast<const Label*>(e.control);
      AddLamp(index, c, label.color, label.visible, label.text.view());
      break;
    }
    case Look::Title: {
      const auto& label = *static_cast<const Label*>(e.control);
      if (!label.visible) break;
      const Appearance look = AppearanceOf(c.role.palette, label.color, game_);
      const std::string_view text = label.text.view();
      AddText(id, c.placed, text, look.fill, FittedSize(text, c.placed.w, c.fontSize));
      // Without this test an empty title would set the lit flag of whatever item came before it.
      if (!text.empty()) items_.back().lit = look.lit;
      break;
    }
    case Look::Caption:
    case Look::Counter: {
      const auto& label = *static_cast<const Label*>(e.control);
      if (!label.visible) break;
      const std::string_view text = label.text.view();
      // Wrapped words keep their size; a line is fitted to its place.
      const float size = c.wrapWidth > 0 ? c.fontSize : FittedSize(text, c.placed.w, c.fontSize);
      AddText(id, c.placed, text, CaptionInk(c, label.color), size, c.wrapWidth);
      break;
    }
    case Look::DotDisplay: {
      const auto& label = *static_cast<const Label*>(e.control);
      DotDisplay& d = displays_[static_cast<std::size_t>(c.display)];
      // The message display may show a feature's name in place of the game's text; the other
      // displays show their own label.
      const std::string_view shown = &label == &game_.layout.LCDText ? MessageShown() : label.text.view();
      d.Show(label.visible ? shown : std::string_view{});
      // Unlike a lamp, a hidden display still gives an item: it is given empty text and drawn
      // unlit.
      Item& it = Add(ItemKind::DotDisplay, id, c.placed);
      it.color = label.color;
      it.dots = c.display;
      it.lit = label.visible && !d.text().empty();
      break;
    }
    case Look::SymbolLamp: {
      const auto& image = *static_cast<const Image*>(e.control);
      if (image.visible) AddTintedItem(ItemKind::SymbolLamp, Art::Symbol, id, c, image.color);
      break;
    }
    case Look::Highlight: {
      const auto& image = *static_cast<const Image*>(e.control);
      if (image.visible) AddTintedItem(ItemKind::Highlight, Art::None, id, c, image.color);
      break;
    }
    case Look::MachineButton:
    case Look::BoardButton:
    case Look::PanelButton:
    case Look::ExchangeButton: {
      const auto& button = *static_cast<const Button*>(e.control);
      if (!button.image.visible) break;
      const Art art = c.role.look == Look::ExchangeButton ? Art::Exchange
                      : c.role.look == Look::PanelButton  ? Art::PanelButton
                                                          : Art::Button;
      AddTintedItem(ItemKind::Button, art, id, c, ShownColor(button, c.role.palette));
      break;
    }
    case Look::PanelCard:
      AddPanelCard(index, c);
      break;
    case Look::ReelSymbol:
      // Nothing to do here, because Frame sends the reels' images to AddReels together.
      break;
  }
}

void ScreenView::AddPanelCard(int index, const Control& c) {
  if (!static_cast<const Panel*>(c.entry->control)->visible) return;
  Add(ItemKind::Dim, 2 * index, {0, 0, designWidth_, designHeight_}).color = kShade;
  Add(ItemKind::Card, 2 * index + 1, c.placed).art = Art::PanelCard;
}

// The settings decide once they are attached; until then the view's own flag does.
bool ScreenView::showHints() const { return settings_ != nullptr ? settings_->hintsShown() : showHints_; }

void ScreenView::AddHint() {
  const std::string_view action = showHints() ? HintFor(game_) : std::string_view{};
  const std::string_view subject = action.empty() ? std::string_view{} : HintSubject(game_);
  // The line is kept in a member because the text item points at it after this method returns.
  // With both parts it reads "subject: action", and with hints off it is empty and adds no item.
  hint_ = subject.empty() ? action : MessageBuilder().Add(subject).Add(": ").Add(action).view();
  const Rect line = HintLine();
  AddText(firstViewId_ + kHintItem, line, hint_.view(), kHintInk,
          FittedSize(hint_.view(), line.w, kHintSize));
}

// A feature that began since the last frame began before anything the game
// wrote in the frames between, so the count is the last frame's.
void ScreenView::FollowMessage() {
  const std::string_view feature = FeatureNameOf(game_.shared.gameState);
  const std::uint64_t writes = game_.layout.LCDText.text.writes();
  // A change of feature fixes the write count against which MessageShown compares. On the first
  // frame there is no earlier count, so the present one is taken.
  if (!messageFollowed_ || feature != messageFeature_) {
    writesAtFeature_ = messageFollowed_ ? writesLastFrame_ : writes;
    messageFeature_ = feature;
    messageFollowed_ = true;
  }
  // Stored last, since the test above still needs the count of the frame before.
  writesLastFrame_ = writes;
}

std::string_view ScreenView::MessageShown() const {
  const Text& text = game_.layout.LCDText.text;
  // The feature's name stands until the game writes to the display. If the last frame ended at 40
  // writes and the feature began with a message of its own, the count is 41 and that message
  // shows; if it is still 40, the name does.
  if (!messageFeature_.empty() && text.writes() == writesAtFeature_) return messageFeature_;
  return text.view();
}

void ScreenView::AddHeldTags() {
  for (int n = 1; n <= 3; ++n) {
    if (!ReelHeld(n)) continue;
    const Rect tag = HeldTag(n);
    // Two ids for each reel: reel 1 takes offsets 0 and 1, reel 2 takes 2 and 3, reel 3 takes 4
    // and 5.
    Item& plate = Add(ItemKind::Highlight, firstViewId_ + kHeldTagItems + 2 * (n - 1), tag);
    plate.color = kHeldTag;
    plate.radius = kHeldRadius;
    plate.lit = true;
    AddText(firstViewId_ + kHeldTagItems + 2 * (n - 1) + 1, tag, kHeld, kBlack, kHeldSize);
  }
}

// Each reel's images are placed in reel units, y growing up, one symbol
// pitch apart; the win line is the middle of the window's three rows. On a
// taller screen the rows, and the symbols with them, grow.
void ScreenView::AddReels(int firstIndex) {
  const float layoutRow = game_.layout.ReelWindow(1).h / 3;
  for (int n = 1; n <= 3; ++n) {
    const Rect window = ReelWindow(n);
    const float row = window.h / 3;
    // The windows keep their width: the symbols and marks grow with the
    // rows only so far as they still stand side by side in it (a tall
    // landscape tablet's rows grow half as much again).
    const float scale = std::min(row / layoutRow, kMostSymbolScale);
    const float size = std::round(kReelSymbolSize * scale), markSize = std::round(kMarkSize * scale);
    const float middle = window.y + window.h / 2;
    for (std::size_t i = static_cast<std::size_t>(firstIndex); i < controls_.size(); ++i) {
      const Control& c = controls_[i];
      if (c.role.look != Look::ReelSymbol || c.entry->reel != n) continue;
      const auto& image = *static_cast<const Image*>(c.entry->control);
      if (!image.visible) continue;
      const float cy =
          middle - (image.position.y - ScreenLayout::kWinLineY) / ScreenLayout::kSymbolPitch * row;
      const float y = std::round(cy);
      // Only what shows through the window.
      if (y + size / 2 <= window.y || y - size / 2 >= window.y + window.h) continue;
      const int id = 2 * static_cast<int>(i);
      Item& symbol =
          Add(ItemKind::ReelSymbol, id,
              {std::round(window.x + window.w / 2 - 18 * scale - size / 2), y - size / 2, size, size});
      symbol.art = Art::Symbol;
      symbol.symbol = static_cast<std::uint8_t>(c.entry->symbol);
      symbol.reel = static_cast<std::uint8_t>(n);
      symbol.clip = window;
      symbol.lit = true;
      const int mark = StripOf(n)[c.strip][kMarkColumn];
      if (mark == 0) continue;
      Item& m = Add(ItemKind::ReelMark, id + 1,
                    {window.x + window.w - markSize - 12, y - std::round(markSize / 2), markSize, markSize});
      m.art = mark == kBonusMark ? Art::BonusMark : Art::None;
      m.symbol = static_cast<std::uint8_t>(mark);
      m.reel = static_cast<std::uint8_t>(n);
      m.color = MarkInk(n);
      m.clip = window;
      m.lit = true;
    }
    Item& shade = Add(ItemKind::ReelShade, firstViewId_ + kReelShadeItems + n - 1, window);
    shade.reel = static_cast<std::uint8_t>(n);
    shade.color = kShade;
  }
}

void ScreenView::AddAdvert(const HouseAdvert& advert) {
  if (!advert.showing()) return;
  const int base = firstViewId_;
  Add(ItemKind::Dim, base + kDimItem, {0, 0, designWidth_, designHeight_}).color = kShade;
  Add(ItemKind::Card, base + kAdvertCardItem, advert_.card).art = Art::AdvertCard;
  Add(ItemKind::Picture, base + kAdvertPictureItem, advert_.picture).art = Art::AdvertPicture;
  AddText(base + kAdvertTitleItem, advert_.title, kAdvertTitle, kWhite, kAdvertTitleSize);
  AddText(base + kAdvertLineItem, advert_.line, kAdvertLine, kWhite, kAdvertLineSize, advert_.lineWrap);

  Item& play = Add(ItemKind::Button, base + kAdvertPlayItem, AdvertPlayButton());
  play.art = Art::PanelButton;
  play.color = kWhite;
  play.lit = true;
  AddText(base + kAdvertPlayTextItem, AdvertPlayButton(), kAdvertPlay, kWhite, kAdvertPlaySize);

  const bool closable = advert.closable();
  Item& close = Add(ItemKind::Button, base + kAdvertCloseItem, AdvertCloseButton());
  close.art = Art::PanelButton;
  close.color = closable ? kWhite : kAdvertIdleButton;
  close.lit = closable;
  const int secondsLeft =
      closable ? 0
               : std::clamp(static_cast<int>(std::ceil(HouseAdvert::kSecondsBeforeClose - advert.shownFor())),
                            1, 2);
  AddText(base + kAdvertCloseTextItem, AdvertCloseButton(),
          closable ? kAdvertClose : kAdvertCloseIn[secondsLeft], closable ? kWhite : kAdvertIdleText,
          kAdvertCloseSize);
}

// Over everything, on a phone turned on its side too small to play on.
void ScreenView::AddUprightCard() {
  if (!upright_) return;
  const int base = firstViewId_;
  Add(ItemKind::Dim, base + kUprightDimItem, {0, 0, designWidth_, designHeight_}).color = kShade;
  const Rect card{(designWidth_ - kUprightCardW) / 2, (designHeight_ - kUprightCardH) / 2, kUprightCardW,
                  kUprightCardH};
  Add(ItemKind::Card, base + kUprightCardItem, card).art = Art::PanelCard;
  AddText(base + kUprightTextItem, card, kTurnUpright, kWhite,
          FittedSize(kTurnUpright, card.w, kUprightSize));
}

// --- Panels as read aloud --------------------------------------------------------

bool ScreenView::ReadOverlay(const HouseAdvert& advert, PanelReading& out) const {
  if (upright_) {
    out.Start(PanelKind::TurnUpright);
    out.lines.push_back(kTurnUpright);
    return true;
  }
  if (advert.showing()) {
    out.Start(PanelKind::Advert);
    out.lines.push_back(kAdvertLine);
    return true;
  }
  if (kHowToPlayShown && howToPlayShowing_) {
    out.Start(PanelKind::HowToPlay);
    out.lines.push_back(howToPlayLabel_.view());
    // The shown page's words, one paragraph or table row a line.
    std::string_view words = HowToPlayText();
    while (!words.empty()) {
      const std::size_t end = std::min(words.find('\n'), words.size());
      if (end > 0) out.lines.push_back(words.substr(0, end));
      words.remove_prefix(std::min(end + 1, words.size()));
    }
    return true;
  }
  if (!settingsShowing_) return false;
  ReadSettings(out);
  return true;
}

// A game's panel says the words on its card that are not a button's caption.
bool ScreenView::ReadGamePanel(PanelReading& out) const {
  const PanelId shown = PanelShows(PanelId::Credits)     ? PanelId::Credits
                        : PanelShows(PanelId::RateMyApp) ? PanelId::RateMyApp
                                                         : PanelId::None;
  if (shown == PanelId::None) return false;
  out.Start(shown == PanelId::Credits ? PanelKind::Credits : PanelKind::RatePrompt);
  for (const Control& c : controls_) {
    if (c.entry->panel != shown || c.entry->kind != ControlKind::Label || c.role.on != nullptr) continue;
    const std::string_view words = static_cast<const Label*>(c.entry->control)->text.view();
    if (!words.empty()) out.lines.push_back(words);
  }
  return true;
}

// --- Places -------------------------------------------------------------------

Color ScreenView::MarkInk(int reel) {
  // The clamp keeps the index within the three colours: reel 1 takes the first, and a number out
  // of range takes the nearest.
  return kTrailInk[static_cast<std::size_t>(std::clamp(reel, 1, 3) - 1)];
}

// A control the layout does not list gives an empty rectangle, not an error.
Rect ScreenView::RectOf(const void* control) const {
  const auto it = indexOf_.find(control);
  return it == indexOf_.end() ? Rect{} : controls_[static_cast<std::size_t>(it->second)].placed;
}

const ControlRole* ScreenView::RoleOf(const void* control) const {
  const auto it = indexOf_.find(control);
  if (it == indexOf_.end()) return nullptr;
  const Control& c = controls_[static_cast<std::size_t>(it->second)];
  // A control that is listed but has no known role gives null as well, so a caller need test only
  // one thing.
  return c.known ? &c.role : nullptr;
}

// The buttons that can be pressed together share the room between them: the
// machine's buttons on the screen, each panel's buttons on its card, the
// advert's two on its card.
void ScreenView::PlaceTouchTargets() {
  for (const PanelId panel : {PanelId::None, PanelId::Credits, PanelId::RateMyApp}) {
    std::vector<Rect> buttons;
    std::vector<int> indices;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const ControlEntry& e = *controls_[i].entry;
      if (e.kind != ControlKind::Button || e.panel != panel) continue;
      buttons.push_back(controls_[i].placed);
      indices.push_back(static_cast<int>(i));
    }
    // The SOUND and HELP buttons stand among the machine's buttons.
    const std::size_t sound = buttons.size();
    if (panel == PanelId::None) {
      buttons.push_back(SoundButtonRect());
      if (kHowToPlayShown) buttons.push_back(HowToPlayButtonRect());
    }
    const Rect bounds = panel == PanelId::None ? Rect{0, 0, designWidth_, designHeight_} : PanelCard(panel);
    const std::vector<Rect> targets = EnlargeTouchTargets(buttons, bounds);
    for (std::size_t k = 0; k < indices.size(); ++k)
      controls_[static_cast<std::size_t>(indices[k])].target = targets[k];
    if (panel == PanelId::None) {
      ownTargets_[static_cast<int>(Hit::What::OpenSettings)] = targets[sound];
      ownTargets_[static_cast<int>(Hit::What::OpenHowToPlay)] = targets.back();
    }
  }
  PlaceSettingsTargets();
  const std::vector<Rect> advert =
      EnlargeTouchTargets({AdvertPlayButton(), AdvertCloseButton()}, AdvertCard());
  advertTargets_[0] = advert[0];
  advertTargets_[1] = advert[1];
}

// The view's own items are numbered after its items of the machine.
int ScreenView::OwnId(int k) const { return firstViewId_ + kViewItems + k; }

Rect ScreenView::TouchTarget(const Button& button) const {
  const auto index = indexOf_.find(&button);
  if (index == indexOf_.end()) return {};
  const Control& c = controls_[static_cast<std::size_t>(index->second)];
  return c.target.w > 0 ? c.target : c.placed;
}

Rect ScreenView::PanelCard(PanelId panel) const {
  switch (panel) {
    case PanelId::Credits:
      return RectOf(&game_.layout.CreditsCanvas);
    case PanelId::RateMyApp:
      return RectOf(&game_.layout.RateMyAppCanvas);
    case PanelId::None:
      break;
  }
  return {};
}

// --- Presses ------------------------------------------------------------------

void ScreenView::PressableTargets(const HouseAdvert& advert, std::vector<Target>& out) const {
  out.clear();
  if (upright_) return;
  if (advert.showing()) {
    out.push_back({nullptr, AdvertPlayTarget(), Hit::What::AdvertPlay});
    Target& close = out.emplace_back(Target{nullptr, AdvertCloseTarget(), Hit::What::AdvertClose});
    close.live = advert.closable();
    close.closes = true;
    return;
  }
  if (AddOwnTargets(out)) return;
  // A shown panel takes every press that lands on it; the credits lie over the rate prompt.
  const PanelId shown = game_.layout.CreditsCanvas.visible     ? PanelId::Credits
                        : game_.layout.RateMyAppCanvas.visible ? PanelId::RateMyApp
                                                               : PanelId::None;
  for (const Control& c : controls_) {
    if (c.entry->kind != ControlKind::Button || c.entry->panel != shown) continue;
    const auto* button = static_cast<const Button*>(c.entry->control);
    if (shown == PanelId::None && !button->image.visible) continue;
    Target& t = out.emplace_back(Target{button, TouchTarget(*button)});
    t.live = game_.WouldPress(*button);
    if (const int reel = HoldReelOf(game_.layout, button); reel != 0) {
      t.toggles = true;
      t.pressed = ReelHeld(reel);
    }
    t.closes = button == &game_.layout.CreditsCloseButton || button == &game_.layout.RateCloseButton;
  }
  if (shown == PanelId::None && settings_ != nullptr) {
    out.push_back(
        {nullptr, ownTargets_.at(static_cast<int>(Hit::What::OpenSettings)), Hit::What::OpenSettings});
    if (kHowToPlayShown) {
      out.push_back(
          {nullptr, ownTargets_.at(static_cast<int>(Hit::What::OpenHowToPlay)), Hit::What::OpenHowToPlay});
    }
  }
}

Hit ScreenView::HitAt(float x, float y, const HouseAdvert& advert) const {
  if (upright_) return {};
  if (advert.showing()) {
    if (AdvertCloseTarget().Contains(x, y)) return {Hit::What::AdvertClose};
    if (AdvertPlayTarget().Contains(x, y)) return {Hit::What::AdvertPlay};
    return {};
  }
  if (const Hit own = OwnHitAt(x, y); own.what != Hit::What::Nothing) return own;
  // A panel shown over the machine takes the presses that land on it.
  for (PanelId panel : {PanelId::Credits, PanelId::RateMyApp}) {
    if (!PanelShows(panel) || !PanelCard(panel).Contains(x, y)) continue;
    for (const Control& c : controls_) {
      if (c.entry->kind != ControlKind::Button || c.entry->panel != panel) continue;
      const auto* button = static_cast<const Button*>(c.entry->control);
      if (TouchTarget(*button).Contains(x, y)) return {Hit::What::Button, button};
    }
    return {Hit::What::PanelCard};
  }
  for (const Control& c : controls_) {
    if (c.entry->kind != ControlKind::Button || c.entry->panel != PanelId::None) continue;
    const auto* button = static_cast<const Button*>(c.entry->control);
    if (button->image.visible && TouchTarget(*button).Contains(x, y)) return {Hit::What::Button, button};
  }
  return {};
}

void Press(const Hit& hit, Game& game, HouseAdvert& advert, Links& links) {
  switch (hit.what) {
    case Hit::What::Button:
      game.Press(*hit.button);
      break;
    case Hit::What::AdvertClose:
      advert.Close();
      break;
    case Hit::What::AdvertPlay:
      links.Open(game.game.links().otherGamePage);
      break;
    case Hit::What::Nothing:
    case Hit::What::PanelCard:
      break;
    // The view's own controls: ScreenView::PressOwn.
    case Hit::What::OpenSettings:
    case Hit::What::SoundOnOff:
    case Hit::What::Quieter:
    case Hit::What::Louder:
    case Hit::What::CloseSettings:
    case Hit::What::SettingsCard:
    case Hit::What::HintsOnOff:
    case Hit::What::FastPlayOnOff:
    case Hit::What::VibrationOnOff:
    case Hit::What::OpenHowToPlay:
    case Hit::What::HowToPlayBack:
    case Hit::What::HowToPlayNext:
    case Hit::What::CloseHowToPlay:
    case Hit::What::HowToPlayCard:
      break;
  }
}

void Press(const Hit& hit, ScreenView& view, Game& game, HouseAdvert& advert, Links& links) {
  // The view is told of each press, even one that does nothing. PressOwn then has first claim, and
  // only a hit it turns down goes on to the game.
  view.ShowPress(hit);
  if (!view.PressOwn(hit)) Press(hit, game, advert, links);
}

bool CloseTopmost(ScreenView& view, Game& game, HouseAdvert& advert) {
  if (advert.Close(true)) return true;
  if (view.SettingsShowing()) return view.PressOwn({Hit::What::CloseSettings});
  if (view.HowToPlayShowing()) return view.PressOwn({Hit::What::CloseHowToPlay});
  return CloseTopmost(game, advert);
}

// Closes one layer for each call and says whether it did, so with both panels open the first call
// hides the credits and the second the rate prompt.
bool CloseTopmost(Game& game, HouseAdvert& advert) {
  if (advert.Close(true)) return true;
  if (game.layout.CreditsCanvas.visible) {
    // Hidden through the game's own operation, not by clearing the flag here, so the game carries
    // out the change itself.
    game.Invoke(Operation::HideCredits);
    return true;
  }
  if (game.layout.RateMyAppCanvas.visible) {
    game.Invoke(Operation::HideRateMyApp);
    return true;
  }
  return false;
}

}  // namespace ft::view
