// The HOW TO PLAY panel: its words, made from the game's tables; their
// places on the card, page by page; and the panel as the screen view draws
// it and takes its presses.

#include "frontends/view/how_to_play.h"

#include <algorithm>
#include <array>

#include "board/trail_prizes.h"
#include "frontends/view/hints.h"
#include "frontends/view/lettering.h"
#include "frontends/view/recall.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/touch_targets.h"
#include "reels/strips.h"
#include "shell/text_format.h"

namespace ft::view {

namespace {

// --- The words ----------------------------------------------------------------

// The tables the rules show.
enum Table : int { kSymbolTable, kTrailTable };

// The rules in reading order. A word in braces stands for a figure or a name
// of the game's tables (Figures); the tables and the lists are made from the
// tables themselves (AddList).
enum class Piece : std::uint8_t { Heading, Words, SymbolTable, Badges, Star, TrailTable, Features, Bonuses };
struct Rule {
  Piece piece;
  std::string_view words;
};
constexpr Rule kRules[] = {
    {Piece::Heading, "PLAYS AND BANK"},
    {Piece::Words, "A game is {plays} plays; each spin of START costs one."},
    {Piece::Words, "Your BANK starts at £{bank} and keeps what you win; the best bank is kept."},
    {Piece::Heading, "THE WIN LINE"},
    {Piece::Words, "Three alike on the win line (between the red arrows) start the {trail2} at their step:"},
    {Piece::SymbolTable, "SYMBOL\tVALUE\tCASH STEP\t"},
    {Piece::Words, "Step {cashJackpot} of the {trail2} is the JACKPOT: £{jackpot}."},
    {Piece::Heading, "BADGES AND STARS"},
    {Piece::Words, "Without three alike, each badge on the win line climbs its reel's trail by its number:"},
    {Piece::Badges, {}},
    {Piece::Star, "A star on the win line wins a BONUS for its reel's trail: START stops its display."},
    {Piece::Heading, "HOLDS AND NUDGES"},
    {Piece::Words, "When HOLD lights, hold reels, then START: they stay still. CANCEL lets them go."},
    {Piece::Words, "Nudges come from the {trail3}: each NUDGE moves its reel on one symbol."},
    {Piece::Heading, "THE TRAILS"},
    {Piece::Words,
     "Each trail has {top} steps. From step {offer} a trail is offered; at step {top} it gives its "
     "top prize at once:"},
    {Piece::TrailTable, "STEP\t{trail1}\t{trail2}\t{trail3}\t"},
    {Piece::Words, "With more than one on offer, pick one with its hold button."},
    {Piece::Heading, "THE OFFER"},
    {Piece::Words, "COLLECT: take the prize of your step."},
    {Piece::Words,
     "HI or LO: call the next number, {hiloLeast} to {hiloMost}, higher or lower: right climbs a "
     "step, wrong loses the offer."},
    {Piece::Words, "STEP: spend a step (its lamps) to change the number."},
    {Piece::Words,
     "EXCHANGE: a lit button beside your step moves the offer to the next trail, and gives a step."},
    {Piece::Heading, "THE FEATURES"},
    {Piece::Features, {}},
    {Piece::Heading, "THE BONUSES"},
    {Piece::Bonuses, {}},
    {Piece::Heading, "JACKPOT AND REPEATS"},
    {Piece::Words,
     "The JACKPOT, £{jackpot}: the {trail2} collected at step {cashJackpot}, or it or the {trail3} "
     "reaching step {top}."},
    {Piece::Words,
     "After the JACKPOT, {feature15}, {feature16} or {feature14}, START on YES plays it again for "
     "one play."},
};

// What each feature of the features trail is, by its step from the first.
constexpr std::array<std::string_view, kTrailFeatures.size()> kFeatureWords = {
    "the reels spin themselves onto three alike.",
    "pick a reel's hidden cash.",
    "START stops three changing amounts; win their sum.",
    "START stops a jumping light; win its symbol's value.",
    "hold each reel when your symbol is on the line, then START.",
    "collect the win, or START to spin again.",
    "START stops the stepping reels, on three alike if timed well.",
    "START freezes the bouncing trails; pick one to offer.",
    "a guided spin lands three alike and pays.",
    "collect when the lit cash step suits you.",
    "collect three lit cash steps at once.",
};

// What each bonus of the bonus reel does, in the reel's order.
constexpr std::array<std::string_view, 7> kBonusWords = {
    "a few steps on the reel's trail.",
    "more steps on it.",
    "every badge in view climbs.",
    "doubles the trail.",
    "the trail bounces until START stops it.",
    "a free spin, holds kept.",
    "the reels step on a few times, each line judged.",
};

// The figures and names the words may name in braces.
constexpr std::string_view kFigureNames[] = {"plays",   "bank",      "top",       "offer",    "cashJackpot",
                                             "jackpot", "hiloLeast", "hiloMost",  "trail1",   "trail2",
                                             "trail3",  "feature14", "feature15", "feature16"};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendFigure(std::size_t figure, std::string& out) {
  constexpr int kNumbers[] = {kPlaysPerGame,    SharedState{}.bank, kTopStep,   kFirstOfferStep,
                              kCashJackpotStep, kJackpotCash,       kHiLoLeast, kHiLoMost};
  if (figure < std::size(kNumbers)) {
    AppendNumber(out, kNumbers[figure]);
  } else if (figure < 11) {
    out += TrailName(static_cast<int>(figure) - 7);
  } else {
    out += FeatureOfStep(kTopStep - 13 + static_cast<int>(figure))->name;  // feature16 is step 16
  }
}

// The words with each braced name replaced by its figure, appended to out.
void AppendExpanded(std::string_view words, std::string& out) {
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::size_t end = words[at] == '{' ? words.find('}', at) : std::string_view::npos;
    if (end == std::string_view::npos) {
      out += words[at];
      continue;
    }
    const std::string_view key = words.substr(at + 1, end - at - 1);
    for (std::size_t f = 0; f < std::size(kFigureNames); ++f) {
      if (kFigureNames[f] == key) AppendFigure(f, out);
    }
    at = end;
  }
}

// --- Placing ------------------------------------------------------------------

constexpr Color kInk{1, 1, 1, 1};
constexpr Color kGold{1, 0.84f, 0.25f, 1};
constexpr Color kFaint{0.78f, 0.8f, 0.88f, 1};

constexpr float kTitleSize = 56, kPageLabelSize = kLeastTextSize;
constexpr float kHeadingSize = 40, kWordsSize = 34, kRowSize = 34, kHeadsSize = kLeastTextSize;
constexpr float kHeadingPitch = 74, kHeadingHeight = 56, kWordsPitch = 46, kRowPitch = 52;
constexpr float kSide = 40;      // the card's margin either side of the words
constexpr float kTop = 170;      // the first line, from the card's top
constexpr float kButtonH = 124;  // a fingertip on a 390 px phone
constexpr float kBottom = 40;    // under the buttons
constexpr float kIconSize = 44, kIconStep = kIconSize + 4, kIconGap = 12;
constexpr float kTextMargin = 12;  // a text's place is this much wider than its letters

// Each table's columns, as parts of the words' width.
constexpr std::array<std::array<float, 4>, 2> kColumns = {{
    {0.46f, 0.24f, 0.30f, 0},
    {0.12f, 0.34f, 0.24f, 0.30f},
}};

// A picture at the start of a line: a symbol, a reel's three badges, or its
// star (the bonus mark).
struct Icon {
  enum class What : std::uint8_t { None, Symbol, Badges, Star };
  What what = What::None;
  int which = 0;  // the symbol's code, or the reel (1-3)
  int count() const { return what == What::None ? 0 : what == What::Badges ? 3 : 1; }
  float room() const { return static_cast<float>(count()) * kIconStep + (count() > 0 ? kIconGap : 0); }
};

// Writes the rules onto pages as they are read: a heading or a table's
// heads kept with the line after them, the heads repeated over a table that
// runs on to a new page.
class Writer {
 public:
  Writer(HowToPlayPanel& panel, int mostItems) : panel_(panel), mostItems_(mostItems) {
    body_ = {panel.card.x + kSide, panel.card.y + kTop, panel.card.w - 2 * kSide,
             panel.back.y - 20 - (panel.card.y + kTop)};
    NewPage();
  }

  void Heading(std::string_view words) {
    heads_.clear();
    Room(kHeadingPitch + kWordsPitch, 2);
    // Room above a heading, unless it starts the page.
    if (y_ > body_.y) y_ += kHeadingPitch - kHeadingHeight;
    AddLine(body_.x, kHeadingHeight, words, kHeadingSize, kGold);
    Speak('\n', words);
    y_ += kHeadingHeight;
  }

  // The words, wrapped to the card.
  void Words(std::string_view words, Icon icon = {}) {
    heads_.clear();
    const float width = body_.w - icon.room() - kTextMargin;
    std::size_t from = 0;
    while (from < words.size()) {
      // The longest run of whole words that fits.
      std::size_t end = words.find(' ', from), fits = end;
      while (end != std::string_view::npos &&
             TextWidth(words.substr(from, end - from), kWordsSize) <= width) {
        fits = end;
        end = words.find(' ', end + 1);
      }
      if (end == std::string_view::npos && TextWidth(words.substr(from), kWordsSize) <= width)
        fits = words.size();
      fits = std::min(fits, words.size());
      const std::string_view line = words.substr(from, fits - from);
      Room(kWordsPitch, 1 + (from == 0 ? icon.count() : 0));
      if (from == 0) AddIcons(icon, kWordsPitch);
      AddLine(body_.x + icon.room(), kWordsPitch, line, kWordsSize, kInk);
      Speak(from == 0 ? '\n' : ' ', line);
      y_ += kWordsPitch;
      from = fits + 1;
    }
  }

  // A table's heads, then its rows: each cell ended by a tab.
  void Heads(int table, std::string_view cells) {
    Room(2 * kRowPitch, 8);
    heads_.assign(cells);
    headsTable_ = table;
    AddRow(table, heads_, {}, true);
  }
  void Row(int table, std::string_view cells, Icon icon = {}) {
    if (!Room(kRowPitch, 4 + icon.count()) && !heads_.empty()) AddRow(headsTable_, heads_, {}, true);
    AddRow(table, cells, icon, false);
  }

  // Ends the last page and points each item's words into the panel's text,
  // which grows no more.
  void Finish() {
    NewPage();
    for (Item& it : panel_.items) {
      if (it.kind != ItemKind::Text) continue;
      it.text = std::string_view(panel_.text)
                    .substr(static_cast<std::size_t>(it.id), static_cast<std::size_t>(it.dots));
      it.id = -1;
      it.dots = -1;
    }
  }

 private:
  // Starts a new page unless this one has room; false when it did.
  bool Room(float height, int items) {
    const int onPage = static_cast<int>(panel_.items.size()) - panel_.pageStarts.back();
    if (y_ + height <= body_.y + body_.h && onPage + items <= mostItems_) return true;
    NewPage();
    return false;
  }
  void NewPage() {
    panel_.pageStarts.push_back(static_cast<int>(panel_.items.size()));
    panel_.spokenStarts.push_back(static_cast<int>(panel_.spoken.size()));
    y_ = body_.y;
  }
  void Speak(char before, std::string_view words) {
    if (static_cast<int>(panel_.spoken.size()) > panel_.spokenStarts.back()) panel_.spoken += before;
    panel_.spoken += words;
  }

  Item& AddItem(ItemKind kind, const Rect& rect, const Color& color) {
    Item& it = panel_.items.emplace_back();
    it.kind = kind;
    it.rect = rect;
    it.color = color;
    it.lit = true;
    return it;
  }
  // Until Finish, a text's words are known by where they start in the
  // panel's text (in its id) and their length (in its dots).
  void AddCell(const Rect& rect, std::string_view words, float size, const Color& color) {
    Item& it = AddItem(ItemKind::Text, rect, color);
    it.fontSize = size;
    it.id = static_cast<int>(panel_.text.size());
    it.dots = static_cast<int>(words.size());
    panel_.text += words;
  }
  // A line centred across the card from x: painters set words centred in
  // their place, each by its own letters' widths.
  void AddLine(float x, float height, std::string_view words, float size, const Color& color) {
    AddCell({x, y_, body_.x + body_.w - x, height}, words, size, color);
  }
  void AddIcons(const Icon& icon, float pitch) {
    const bool symbol = icon.what == Icon::What::Symbol, star = icon.what == Icon::What::Star;
    for (int i = 0; i < icon.count(); ++i) {
      const Rect r{body_.x + static_cast<float>(i) * kIconStep, y_ + (pitch - kIconSize) / 2, kIconSize,
                   kIconSize};
      Item& it = AddItem(symbol ? ItemKind::ReelSymbol : ItemKind::ReelMark, r,
                         symbol ? kInk : ScreenView::MarkInk(icon.which));
      it.art = symbol ? Art::Symbol : star ? Art::BonusMark : Art::None;
      it.symbol = static_cast<std::uint8_t>(symbol ? icon.which : star ? kBonusMark : i + 1);
      it.reel = static_cast<std::uint8_t>(symbol ? 1 : icon.which);
      it.clip = r;
    }
  }
  void AddRow(int table, std::string_view cells, Icon icon, bool heads) {
    const auto& columns = kColumns[static_cast<std::size_t>(table)];
    AddIcons(icon, kRowPitch);
    float x = body_.x;
    char before = '\n';
    for (std::size_t c = 0, at = 0; at < cells.size(); ++c) {
      const std::size_t tab = cells.find('\t', at);
      const std::string_view cell = cells.substr(at, tab - at);
      const float w = columns[c] * body_.w, room = c == 0 ? icon.room() : 0;
      AddCell({x + room, y_, w - room, kRowPitch}, cell,
              FittedSize(cell, w - room - kTextMargin, heads ? kHeadsSize : kRowSize), heads ? kFaint : kInk);
      Speak(before, cell);
      panel_.spoken += ',';
      before = ' ';
      x += w;
      at = tab + 1;
    }
    panel_.spoken.pop_back();
    y_ += kRowPitch;
  }

  HowToPlayPanel& panel_;
  int mostItems_;
  Rect body_;
  float y_ = 0;
  std::string heads_;
  int headsTable_ = 0;
};

// The lists the rules show, made from the game's tables.
void WriteList(Piece piece, const Game& game, Writer& w) {
  std::string line;
  const auto cell = [&line](std::string_view words) { line.append(words) += '\t'; };
  const auto number = [&line](int n) {
    AppendNumber(line, n);
    line += '\t';
  };
  for (std::size_t i = 0; i < kTrailFeatures.size(); ++i) {
    const int n = static_cast<int>(i) + 1, step = kFirstOfferStep + static_cast<int>(i);
    line.clear();
    switch (piece) {
      case Piece::SymbolTable:
        if (n > 10) return;
        cell(SymbolName(n));
        line += "\xC2\xA3";
        number(kSymbolValue[static_cast<std::size_t>(n)]);
        number(LineStep(n));
        w.Row(kSymbolTable, line, {Icon::What::Symbol, n});
        break;
      case Piece::Badges:
        if (n > 3) return;
        line.append("Reel ").append(std::to_string(n)).append(": the ").append(TrailName(n));
        w.Words(line, {Icon::What::Badges, n});
        break;
      case Piece::TrailTable:
        // The captions the board writes on its steps, from its prize tables.
        number(step);
        for (const auto& labels : game.layout.TrailStepLabels) cell(labels[i].text.view());
        w.Row(kTrailTable, line);
        break;
      case Piece::Features:
        line.append(kTrailFeatures[i].name).append(" (step ").append(std::to_string(step)).append("): ");
        w.Words(line.append(kFeatureWords[i]));
        break;
      case Piece::Bonuses:
        if (i >= kBonusWords.size()) return;
        w.Words(line.append(game.reel.bonusArray[i]).append(": ").append(kBonusWords[i]));
        break;
      default:
        return;
    }
  }
}

}  // namespace

void PlaceHowToPlay(const Game& game, const Rect& card, int mostItems, HowToPlayPanel& panel) {
  panel.items.clear();
  panel.pageStarts.clear();
  panel.text.clear();
  panel.spoken.clear();
  panel.spokenStarts.clear();
  panel.card = card;
  panel.title = {card.x, card.y + 30, card.w, 90};
  panel.pageLabel = {card.x, card.y + 110, card.w, 50};
  const float buttonY = card.y + card.h - kBottom - kButtonH;
  const float buttonW = (card.w - 2 * kSide - 2 * 30) / 3;
  panel.back = {card.x + kSide, buttonY, buttonW, kButtonH};
  panel.close = {panel.back.x + buttonW + 30, buttonY, buttonW, kButtonH};
  panel.next = {panel.close.x + buttonW + 30, buttonY, buttonW, kButtonH};

  Writer w(panel, mostItems);
  std::string words;
  for (const Rule& rule : kRules) {
    words.clear();
    AppendExpanded(rule.words, words);
    switch (rule.piece) {
      case Piece::Heading:
        w.Heading(words);
        break;
      case Piece::Words:
        w.Words(words);
        break;
      case Piece::Star:
        w.Words(words, {Icon::What::Star, 1});
        break;
      case Piece::SymbolTable:
      case Piece::TrailTable:
        w.Heads(rule.piece == Piece::SymbolTable ? kSymbolTable : kTrailTable, words);
        [[fallthrough]];
      default:
        WriteList(rule.piece, game, w);
        break;
    }
  }
  w.Finish();
}

// --- The panel on the screen ----------------------------------------------------

namespace {

// The card stands over the machine like the other panels, as tall as the
// upright design allows.
constexpr Rect kHowToPlayCard{30, 40, 1020, 1840};
constexpr float kLandscapeCardWidth = 1400, kLandscapeCardMargin = 20;
constexpr float kCaptionSize = 44;
constexpr Color kShade{0, 0, 0, 150.0f / 255};

}  // namespace

void ScreenView::PlaceHowToPlay() {
  if constexpr (!kHowToPlayShown) return;
  // Side by side, a wider card the screen's height.
  const Rect card = landscape_ ? Rect{(designWidth_ - kLandscapeCardWidth) / 2, kLandscapeCardMargin,
                                      kLandscapeCardWidth, designHeight_ - 2 * kLandscapeCardMargin}
                               : OverMachine(kHowToPlayCard);
  view::PlaceHowToPlay(game_, card, kHowToPlayItems, howToPlay_);
  TurnHowToPlayPage(0);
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
  if (HowToPlayPages() == 0) return;
  howToPlayPage_ = std::clamp(howToPlayPage_ + pages, 0, HowToPlayPages() - 1);
  howToPlayLabel_ =
      MessageBuilder().Add("PAGE ").Add(howToPlayPage_ + 1).Add(" OF ").Add(HowToPlayPages()).view();
}

std::string_view ScreenView::HowToPlayText() const {
  if (!kHowToPlayShown || !howToPlayShowing_) return {};
  const auto page = static_cast<std::size_t>(howToPlayPage_);
  const int from = howToPlay_.spokenStarts[page];
  return std::string_view(howToPlay_.spoken)
      .substr(static_cast<std::size_t>(from),
              static_cast<std::size_t>(howToPlay_.spokenStarts[page + 1] - from));
}

void ScreenView::AddHowToPlayPanel() {
  const HowToPlayPanel& p = howToPlay_;
  const int first = kOwnItems;  // the panel's items are numbered after the other own items
  Add(ItemKind::Dim, OwnId(first), {0, 0, designWidth_, designHeight_}).color = kShade;
  Add(ItemKind::Card, OwnId(first + 1), p.card).art = Art::PanelCard;
  AddText(OwnId(first + 2), p.title, PanelTitle(PanelKind::HowToPlay), kGold, kTitleSize);
  const int last = HowToPlayPages() - 1;
  AddText(OwnId(first + 3), p.pageLabel, howToPlayLabel_.view(), kFaint, kPageLabelSize);
  const Rect* places[] = {&p.back, &p.close, &p.next};
  constexpr std::string_view kCaptions[] = {"BACK", "CLOSE", "NEXT"};
  const bool lit[] = {howToPlayPage_ > 0, true, howToPlayPage_ < last};
  for (int b = 0; b < 3; ++b)
    AddOwnButton(OwnId(first + 4 + 2 * b), *places[b], kCaptions[b], kCaptionSize, lit[b]);
  // Each item has a number of its own, so a painter keeps what it made for
  // one page while another shows.
  const auto page = static_cast<std::size_t>(howToPlayPage_);
  for (int i = p.pageStarts[page]; i < p.pageStarts[page + 1]; ++i) {
    items_.emplace_back(p.items[static_cast<std::size_t>(i)]).id = OwnId(first + 10 + i);
  }
}

}  // namespace ft::view
