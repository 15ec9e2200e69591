// The HOW TO PLAY panel: its words, made from the game's tables; their
// places on the card, page by page; and the panel as the screen view draws
// it and takes its presses.

#include "frontends/view/how_to_play.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "board/trail_prizes.h"
#include "frontends/view/hints.h"
#include "frontends/view/lettering.h"
#include "frontends/view/recall.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/touch_targets.h"
#include "reels/strips.h"

namespace ft::view {

namespace {

// --- The words ----------------------------------------------------------------

// What each feature of the features trail is, by the state it starts in.
struct FeatureWords {
  GameState start;
  std::string_view words;
};
constexpr FeatureWords kFeatureWords[] = {
    {GameState::SpinAWinStart, "The reels spin by themselves onto three alike, which start the cash trail."},
    {GameState::HiddenCash, "Each reel hides a cash prize: pick one with its hold button."},
    {GameState::CashFlash, "Three amounts keep changing: press START to stop them and win their sum."},
    {GameState::StoppaFruit,
     "A light jumps over the nine symbols in view: press START to stop it and win its symbol's value."},
    {GameState::SuperHold,
     "The reels swing slowly: hold each when the symbol you want is on the line, then press START."},
    {GameState::PickAWinStart, "The reels land a sure win: collect it, or press START to spin again."},
    {GameState::ReelSkill, "The reels step together: press START to stop them on three alike."},
    {GameState::SkillShot,
     "The three trails bounce up and down: press START to freeze them, then pick one with its hold button "
     "to be offered."},
    {GameState::WinSeriesStart, "A guided spin lands three alike and pays cash at once."},
    {GameState::Shockwave, "The cash trail's steps light one at a time: collect when the prize suits you."},
    {GameState::Vortane, "Three cash steps light at once: collect to win all three."},
};
static_assert(std::size(kFeatureWords) == kTrailFeatures.size());

// What each bonus of the bonus reel does, in the reel's order.
constexpr std::array<std::string_view, 7> kBonusWords = {
    "adds a few steps to the trail of the reel that won it.",
    "adds more steps to that trail.",
    "every badge in view, on all nine rows, climbs its trail.",
    "doubles that trail.",
    "that trail runs up and down: press START to stop it.",
    "a free spin; held reels stay held.",
    "the reels step on together a few times, each line counting as a spin.",
};

std::string_view FeatureWordsOf(GameState start) {
  for (const FeatureWords& f : kFeatureWords) {
    if (f.start == start) return f.words;
  }
  return {};
}

std::string Str(std::string_view s) { return std::string(s); }
std::string Num(int n) { return std::to_string(n); }

HowToPlayPart Heading(std::string_view text) { return {HowToPlayPart::Kind::Heading, {Str(text)}, 0, {}}; }
HowToPlayPart Words(std::string text, HowToPlayIcon icon = {}) {
  return {HowToPlayPart::Kind::Words, {std::move(text)}, 0, icon};
}
HowToPlayPart Heads(int table, std::vector<std::string> cells) {
  return {HowToPlayPart::Kind::Heads, std::move(cells), table, {}};
}
HowToPlayPart Row(int table, std::vector<std::string> cells, HowToPlayIcon icon = {}) {
  return {HowToPlayPart::Kind::Row, std::move(cells), table, icon};
}

void AddPlaysAndBank(std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("PLAYS AND BANK"));
  parts.push_back(Words("A game is " + Num(kPlaysPerGame) +
                        " plays. Each press of START spins the reels and costs one play."));
  parts.push_back(Words("Your BANK starts at " + Pounds(SharedState{}.bank) +
                        " and keeps every pound you win. When the plays run out the game is over, and the "
                        "best bank is kept."));
}

void AddWinLine(std::vector<HowToPlayPart>& parts) {
  const std::string cash = Str(TrailName(2));
  parts.push_back(Heading("THE WIN LINE"));
  parts.push_back(
      Words("The win line runs across the middle of the reels, between the red arrows. Three alike on "
            "it start the " +
            cash + " at the symbol's step, worth the symbol's value:"));
  parts.push_back(Heads(kSymbolTable, {"SYMBOL", "VALUE", "CASH STEP"}));
  for (int code = 1; code <= 10; ++code) {
    parts.push_back(Row(
        kSymbolTable,
        {Str(SymbolName(code)), Pounds(kSymbolValue[static_cast<std::size_t>(code)]), Num(LineStep(code))},
        {HowToPlayIcon::What::Symbol, code}));
  }
  parts.push_back(Words("Step " + Num(kCashJackpotStep) + " of the " + cash + " is the JACKPOT, which pays " +
                        Pounds(kJackpotCash) + "."));
}

void AddBadgesAndStars(const Game& game, std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("BADGES AND STARS"));
  parts.push_back(
      Words("The coloured badges beside the symbols are numbers. After a spin without three alike, "
            "each badge on the win line climbs its reel's trail by its number:"));
  for (int reel = 1; reel <= 3; ++reel) {
    parts.push_back(
        Words("Reel " + Num(reel) + ": the " + Str(TrailName(reel)), {HowToPlayIcon::What::Badges, reel}));
  }
  parts.push_back(
      Words("A star on the win line wins a BONUS for its reel's trail: the display runs through " +
                Str(game.reel.bonusArray.front()) + ", " + Str(game.reel.bonusArray[1]) +
                " and the rest until you press START to stop it.",
            {HowToPlayIcon::What::Star, 1}));
}

void AddHoldsAndNudges(std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("HOLDS AND NUDGES"));
  parts.push_back(
      Words("After some spins the HOLD buttons light: hold any reels, then press START, and the held "
            "reels stay still for that spin. CANCEL lets them go."));
  parts.push_back(
      Words("Nudges come from the " + Str(TrailName(3)) +
            ". Each press of a reel's NUDGE button moves it on one symbol and uses a nudge; a nudge "
            "can make three alike."));
}

void AddTrails(const Game& game, std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("THE TRAILS"));
  parts.push_back(Words("Each trail is a ladder of " + Num(kTopStep) + " steps. A trail at step " +
                        Num(kFirstOfferStep) + " or more is offered to you; one that reaches step " +
                        Num(kTopStep) + " gives its top prize at once. What each step gives:"));
  parts.push_back(Heads(kTrailTable, {"STEP", Str(TrailName(1)), Str(TrailName(2)), Str(TrailName(3))}));
  // The captions the board writes on its steps, from its prize tables.
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    std::vector<std::string> cells = {Num(step)};
    for (int trail = 1; trail <= 3; ++trail)
      cells.push_back(Str(game.layout
                              .TrailStepLabels[static_cast<std::size_t>(trail - 1)]
                                              [static_cast<std::size_t>(step - kFirstOfferStep)]
                              .text.view()));
    parts.push_back(Row(kTrailTable, std::move(cells)));
  }
  parts.push_back(Words("When more than one trail can be offered, pick one with its reel's hold button."));
}

void AddOffer(std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("THE OFFER"));
  parts.push_back(Words("While a trail is offered its step flashes, and you choose:"));
  parts.push_back(Words("COLLECT: take the prize of the step you stand on."));
  parts.push_back(Words("HI or LO: call whether the next number, " + Num(kHiLoLeast) + " to " +
                        Num(kHiLoMost) +
                        ", is higher or lower than the one shown. Right, and the trail climbs a step and you "
                        "choose again; wrong, and the offer is lost and the trails are cleared."));
  parts.push_back(Words("STEP: spend a step in hand (its lamps show how many) to change the number shown."));
  parts.push_back(
      Words("EXCHANGE: a lit button beside your step moves the offer across to the next trail, at the "
            "same step, and gives you a step."));
}

void AddFeatures(const Game& game, std::vector<HowToPlayPart>& parts) {
  parts.push_back(Heading("THE FEATURES"));
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    const TrailFeature& f = *FeatureOfStep(step);
    parts.push_back(Words(Str(f.name) + " (step " + Num(step) + "): " + Str(FeatureWordsOf(f.start))));
  }
  parts.push_back(Heading("THE BONUSES"));
  for (std::size_t i = 0; i < kBonusWords.size(); ++i) {
    parts.push_back(Words(Str(game.reel.bonusArray[i]) + ": " + Str(kBonusWords[i])));
  }
  parts.push_back(Heading("JACKPOT AND REPEATS"));
  parts.push_back(Words("The JACKPOT pays " + Pounds(kJackpotCash) + ": the " + Str(TrailName(2)) +
                        " collected at step " + Num(kCashJackpotStep) + ", or it or the " +
                        Str(TrailName(3)) + " reaching step " + Num(kTopStep) + "."));
  parts.push_back(
      Words("After the JACKPOT, " + Str(FeatureOfStep(kTopStep - 1)->name) + ", " +
            Str(FeatureOfStep(kTopStep)->name) + " or " + Str(FeatureOfStep(kTopStep - 2)->name) +
            " has paid, the display offers a repeat: press START while it shows YES to play it again "
            "for one play, or while it shows NO to go on."));
}

// --- Placing ------------------------------------------------------------------

constexpr Color kInk{1, 1, 1, 1};
constexpr Color kGold{1, 0.84f, 0.25f, 1};
constexpr Color kFaint{0.78f, 0.8f, 0.88f, 1};

constexpr float kTitleSize = 56, kPageLabelSize = kLeastTextSize;
constexpr float kHeadingSize = 40, kWordsSize = 34, kRowSize = 34, kHeadsSize = kLeastTextSize;
constexpr float kHeadingPitch = 74, kWordsPitch = 46, kRowPitch = 52, kHeadsPitch = 48;
constexpr float kSide = 40;      // the card's margin either side of the words
constexpr float kTop = 170;      // the first line, from the card's top
constexpr float kButtonH = 124;  // a fingertip on a 390 px phone
constexpr float kBottom = 40;    // under the buttons
constexpr float kIconSize = 44;
constexpr float kIconGap = 12;
constexpr float kTextMargin = 12;  // a text's place is this much wider than its letters

// Each table's columns, as parts of the words' width.
constexpr std::array<std::array<float, 4>, 2> kColumns = {{
    {0.46f, 0.24f, 0.30f, 0},
    {0.12f, 0.34f, 0.24f, 0.30f},
}};

float PitchOf(HowToPlayPart::Kind kind) {
  switch (kind) {
    case HowToPlayPart::Kind::Heading:
      return kHeadingPitch;
    case HowToPlayPart::Kind::Words:
      return kWordsPitch;
    case HowToPlayPart::Kind::Heads:
      return kHeadsPitch;
    case HowToPlayPart::Kind::Row:
      return kRowPitch;
  }
  return kWordsPitch;
}

// The width an icon takes at the start of a line.
float IconRoom(const HowToPlayIcon& icon) {
  switch (icon.what) {
    case HowToPlayIcon::What::None:
      return 0;
    case HowToPlayIcon::What::Badges:
      return 3 * kIconSize + 2 * 4 + kIconGap;
    case HowToPlayIcon::What::Symbol:
    case HowToPlayIcon::What::Star:
      return kIconSize + kIconGap;
  }
  return 0;
}

// The words broken into lines no wider than `width` at `size`.
std::vector<std::string> Wrapped(std::string_view words, float width, float size) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < words.size()) {
    std::size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(at, end - at);
    std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && TextWidth(longer, size) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(longer);
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// One placed line: its height and how it adds its items to a page.
struct Line {
  HowToPlayPart::Kind kind;
  const HowToPlayPart* part;
  std::string text;   // Heading and Words: this line's words
  bool first = true;  // the first line of its part
  float pitch;
  int items;
};

class Pager {
 public:
  Pager(HowToPlayPanel& panel, int mostItems) : panel_(panel), mostItems_(mostItems) {
    body_ = {panel.card.x + kSide, panel.card.y + kTop, panel.card.w - 2 * kSide,
             panel.back.y - 20 - (panel.card.y + kTop)};
    NewPage();
  }
  float width() const { return body_.w; }

  // Puts the lines of one part on the pages, keeping a heading with the
  // line after it and repeating a table's heads on a new page.
  void Place(const std::vector<Line>& lines, const Line* heads, const Line* follower) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      float need = line.pitch;
      int items = line.items;
      if ((line.kind == HowToPlayPart::Kind::Heading || line.kind == HowToPlayPart::Kind::Heads) &&
          follower != nullptr) {
        need += follower->pitch;
        items += follower->items;
      }
      if (!Fits(need, items)) {
        NewPage();
        if (line.kind == HowToPlayPart::Kind::Row && heads != nullptr) Put(*heads);
      }
      Put(line);
    }
  }

 private:
  bool Fits(float height, int items) const {
    return y_ + height <= body_.y + body_.h &&
           page().items.size() + static_cast<std::size_t>(items) <= static_cast<std::size_t>(mostItems_);
  }
  HowToPlayPanel::Page& page() const { return panel_.pages.back(); }
  void NewPage() {
    panel_.pages.emplace_back();
    y_ = body_.y;
    lastPart_ = nullptr;
  }

  int AddText(std::string text) {
    page().texts.push_back(std::move(text));
    return static_cast<int>(page().texts.size()) - 1;
  }
  // A text set from the left of its place: its place is as wide as its
  // letters (with a margin), and the painter centres it there.
  void AddLeft(float x, float pitch, std::string text, float size, const Color& color) {
    const float w = TextWidth(text, size) + kTextMargin;
    AddCell({x, y_, w, pitch}, std::move(text), size, color);
  }
  void AddCell(const Rect& rect, std::string text, float size, const Color& color) {
    HowToPlayPanel::PageItem p;
    p.item.kind = ItemKind::Text;
    p.item.rect = rect;
    p.item.fontSize = size;
    p.item.color = color;
    p.item.lit = true;
    p.text = AddText(std::move(text));
    page().items.push_back(p);
  }
  void AddIcon(ItemKind kind, Art art, int symbol, int reel, const Rect& r, const Color& color) {
    HowToPlayPanel::PageItem p;
    p.item.kind = kind;
    p.item.art = art;
    p.item.symbol = static_cast<std::uint8_t>(symbol);
    p.item.reel = static_cast<std::uint8_t>(reel);
    p.item.rect = r;
    p.item.clip = r;
    p.item.color = color;
    p.item.lit = true;
    page().items.push_back(p);
  }
  void AddIcons(const HowToPlayIcon& icon, float pitch) {
    const float top = y_ + (pitch - kIconSize) / 2;
    switch (icon.what) {
      case HowToPlayIcon::What::None:
        break;
      case HowToPlayIcon::What::Symbol:
        AddIcon(ItemKind::ReelSymbol, Art::Symbol, icon.which, 1, {body_.x, top, kIconSize, kIconSize}, kInk);
        break;
      case HowToPlayIcon::What::Badges:
        for (int mark = 1; mark <= 3; ++mark) {
          AddIcon(ItemKind::ReelMark, Art::None, mark, icon.which,
                  {body_.x + static_cast<float>(mark - 1) * (kIconSize + 4), top, kIconSize, kIconSize},
                  ScreenView::MarkInk(icon.which));
        }
        break;
      case HowToPlayIcon::What::Star:
        AddIcon(ItemKind::ReelMark, Art::BonusMark, kBonusMark, icon.which,
                {body_.x, top, kIconSize, kIconSize}, ScreenView::MarkInk(icon.which));
        break;
    }
  }

  void Speak(const Line& line) {
    std::string& spoken = page().spoken;
    const bool continues = line.part == lastPart_ && line.kind == HowToPlayPart::Kind::Words && !line.first;
    if (!spoken.empty()) spoken += continues ? " " : "\n";
    if (line.kind == HowToPlayPart::Kind::Heading || line.kind == HowToPlayPart::Kind::Words) {
      spoken += line.text;
    } else {
      for (std::size_t c = 0; c < line.part->cells.size(); ++c) {
        if (c > 0) spoken += ", ";
        spoken += line.part->cells[c];
      }
    }
    lastPart_ = line.part;
  }

  void Put(const Line& line) {
    const HowToPlayPart& part = *line.part;
    // A heading at the top of a page needs no room above it.
    const float pitch =
        line.kind == HowToPlayPart::Kind::Heading && y_ == body_.y ? kWordsPitch + 10 : line.pitch;
    switch (line.kind) {
      case HowToPlayPart::Kind::Heading:
        AddLeft(body_.x, pitch, line.text, kHeadingSize, kGold);
        page().items.back().item.rect.y += pitch - kWordsPitch - 10;
        page().items.back().item.rect.h = kWordsPitch + 10;
        break;
      case HowToPlayPart::Kind::Words: {
        if (line.first) AddIcons(part.icon, line.pitch);
        AddLeft(body_.x + IconRoom(part.icon), line.pitch, line.text, kWordsSize, kInk);
        break;
      }
      case HowToPlayPart::Kind::Heads:
      case HowToPlayPart::Kind::Row: {
        const bool heads = line.kind == HowToPlayPart::Kind::Heads;
        const auto& columns = kColumns[static_cast<std::size_t>(part.table)];
        float x = body_.x;
        AddIcons(part.icon, line.pitch);
        for (std::size_t c = 0; c < part.cells.size(); ++c) {
          const float w = columns[c] * body_.w;
          const float room = c == 0 ? IconRoom(part.icon) : 0;
          const Rect cell{x + room, y_, w - room, line.pitch};
          const float preferred = heads ? kHeadsSize : kRowSize;
          AddCell(cell, part.cells[c], FittedSize(part.cells[c], cell.w - kTextMargin, preferred),
                  heads ? kFaint : kInk);
          x += w;
        }
        break;
      }
    }
    Speak(line);
    y_ += pitch;
  }

  HowToPlayPanel& panel_;
  int mostItems_;
  Rect body_;
  float y_ = 0;
  const HowToPlayPart* lastPart_ = nullptr;
};

int ItemsOf(const HowToPlayPart& part, bool firstLine) {
  const int icons = part.icon.what == HowToPlayIcon::What::Badges ? 3
                    : part.icon.what == HowToPlayIcon::What::None ? 0
                                                                  : 1;
  if (part.kind == HowToPlayPart::Kind::Words || part.kind == HowToPlayPart::Kind::Heading)
    return 1 + (firstLine ? icons : 0);
  return static_cast<int>(part.cells.size()) + icons;
}

// The lines of one part at the words' width.
std::vector<Line> LinesOf(const HowToPlayPart& part, float width) {
  std::vector<Line> lines;
  const float pitch = PitchOf(part.kind);
  switch (part.kind) {
    case HowToPlayPart::Kind::Heading:
      lines.push_back({part.kind, &part, part.cells.front(), true, pitch, ItemsOf(part, true)});
      break;
    case HowToPlayPart::Kind::Words: {
      const float room = width - IconRoom(part.icon) - kTextMargin;
      bool first = true;
      for (std::string& text : Wrapped(part.cells.front(), room, kWordsSize)) {
        lines.push_back({part.kind, &part, std::move(text), first, pitch, ItemsOf(part, first)});
        first = false;
      }
      break;
    }
    case HowToPlayPart::Kind::Heads:
    case HowToPlayPart::Kind::Row:
      lines.push_back({part.kind, &part, {}, true, pitch, ItemsOf(part, true)});
      break;
  }
  return lines;
}

}  // namespace

std::vector<HowToPlayPart> HowToPlayParts(const Game& game) {
  std::vector<HowToPlayPart> parts;
  AddPlaysAndBank(parts);
  AddWinLine(parts);
  AddBadgesAndStars(game, parts);
  AddHoldsAndNudges(parts);
  AddTrails(game, parts);
  AddOffer(parts);
  AddFeatures(game, parts);
  return parts;
}

HowToPlayPanel PlaceHowToPlay(const std::vector<HowToPlayPart>& parts, const Rect& card, int mostItems) {
  HowToPlayPanel panel;
  panel.card = card;
  panel.title = {card.x, card.y + 30, card.w, 90};
  panel.pageLabel = {card.x, card.y + 110, card.w, 50};
  const float buttonY = card.y + card.h - kBottom - kButtonH;
  const float buttonW = (card.w - 2 * kSide - 2 * 30) / 3;
  panel.back = {card.x + kSide, buttonY, buttonW, kButtonH};
  panel.close = {panel.back.x + buttonW + 30, buttonY, buttonW, kButtonH};
  panel.next = {panel.close.x + buttonW + 30, buttonY, buttonW, kButtonH};

  Pager pager(panel, mostItems);
  std::vector<Line> heads;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const HowToPlayPart& part = parts[i];
    const std::vector<Line> lines = LinesOf(part, pager.width());
    if (part.kind == HowToPlayPart::Kind::Heads) heads = lines;
    if (part.kind != HowToPlayPart::Kind::Heads && part.kind != HowToPlayPart::Kind::Row) heads.clear();
    std::vector<Line> next =
        i + 1 < parts.size() ? LinesOf(parts[i + 1], pager.width()) : std::vector<Line>{};
    pager.Place(lines, heads.empty() || part.kind == HowToPlayPart::Kind::Heads ? nullptr : &heads.front(),
                next.empty() ? nullptr : &next.front());
  }
  const int count = static_cast<int>(panel.pages.size());
  for (int page = 1; page <= count; ++page) {
    panel.pageLabels.push_back("PAGE " + Num(page) + " OF " + Num(count));
  }
  return panel;
}

// --- The panel on the screen ----------------------------------------------------

namespace {

// The card stands over the machine like the other panels, as tall as the
// upright design allows.
constexpr Rect kHowToPlayCard{30, 40, 1020, 1840};
constexpr float kCaptionSize = 44;
constexpr Color kShade{0, 0, 0, 150.0f / 255};

}  // namespace

void ScreenView::PlaceHowToPlay() {
  howToPlay_ = view::PlaceHowToPlay(HowToPlayParts(game_), OverMachine(kHowToPlayCard), kHowToPlayItems);
  howToPlayPage_ = std::clamp(howToPlayPage_, 0, HowToPlayPages() - 1);
  const std::vector<Rect> targets =
      EnlargeTouchTargets({howToPlay_.back, howToPlay_.close, howToPlay_.next}, howToPlay_.card);
  ownTargets_[static_cast<int>(Hit::What::HowToPlayBack)] = targets[0];
  ownTargets_[static_cast<int>(Hit::What::CloseHowToPlay)] = targets[1];
  ownTargets_[static_cast<int>(Hit::What::HowToPlayNext)] = targets[2];
}

Rect ScreenView::HowToPlayButton(Hit::What what) const {
  switch (what) {
    case Hit::What::OpenHowToPlay:
      return HowToPlayButtonRect();
    case Hit::What::HowToPlayBack:
      return howToPlay_.back;
    case Hit::What::CloseHowToPlay:
      return howToPlay_.close;
    case Hit::What::HowToPlayNext:
      return howToPlay_.next;
    default:
      return {};
  }
}

bool ScreenView::ToggleHowToPlay() {
  if (howToPlayShowing_) return PressOwn({Hit::What::CloseHowToPlay});
  if (settingsShowing_ || PanelShows(PanelId::Credits) || PanelShows(PanelId::RateMyApp)) return false;
  return PressOwn({Hit::What::OpenHowToPlay});
}

void ScreenView::TurnHowToPlayPage(int pages) {
  howToPlayPage_ = std::clamp(howToPlayPage_ + pages, 0, HowToPlayPages() - 1);
}

std::string_view ScreenView::HowToPlayText() const {
  if (!howToPlayShowing_) return {};
  return howToPlay_.pages[static_cast<std::size_t>(howToPlayPage_)].spoken;
}

void ScreenView::AddHowToPlayPanel() {
  const HowToPlayPanel& p = howToPlay_;
  const int first = kOwnItems;  // the panel's items are numbered after the other own items
  Add(ItemKind::Dim, OwnId(first), {0, 0, designWidth_, designHeight_}).color = kShade;
  Add(ItemKind::Card, OwnId(first + 1), p.card).art = Art::PanelCard;
  AddText(OwnId(first + 2), p.title, "HOW TO PLAY", kGold, kTitleSize);
  const auto page = static_cast<std::size_t>(howToPlayPage_);
  AddText(OwnId(first + 3), p.pageLabel, p.pageLabels[page], kFaint, kPageLabelSize);
  const int last = HowToPlayPages() - 1;
  AddOwnButton(OwnId(first + 4), p.back, "BACK", kCaptionSize, howToPlayPage_ > 0);
  AddOwnButton(OwnId(first + 6), p.close, "CLOSE", kCaptionSize, true);
  AddOwnButton(OwnId(first + 8), p.next, "NEXT", kCaptionSize, howToPlayPage_ < last);
  // Each page's items have numbers of their own, so a painter keeps what it
  // made for one page while another shows.
  const int base = first + 10 + static_cast<int>(page) * kHowToPlayItems;
  const HowToPlayPanel::Page& shown = p.pages[page];
  for (std::size_t i = 0; i < shown.items.size(); ++i) {
    const HowToPlayPanel::PageItem& from = shown.items[i];
    Item& it = items_.emplace_back(from.item);
    it.id = OwnId(base + static_cast<int>(i));
    if (from.text >= 0) it.text = shown.texts[static_cast<std::size_t>(from.text)];
  }
}

}  // namespace ft::view
