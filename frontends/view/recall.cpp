/*
 * Runs two panels over the machine, the list of recent games and the card shown when a game ends:
 * it lays them out, draws them, reads them aloud and takes their presses. SetDesign fixes the
 * measures that the rectangle methods build on, and drawing, presses and targets share those
 * rectangles, so what is seen is what can be pressed. Watch raises the card on the change to game
 * over, and OpenRecall writes the rows as text for AddItems and Read. A choice to watch or act is
 * left as a single pending request, which TakeRequest hands over and clears.
 */
#include "frontends/view/recall.h"

#include <algorithm>
#include <ctime>

#include "frontends/view/lettering.h"
#include "frontends/view/placement.h"

namespace ft::view {

namespace {

// Ids of the panels' items, clear of the screen view's own.
constexpr int kFirstId = 1 << 20;
// AddButton gives a caption its button's id plus one, so each caption's id must directly follow
// its button's. kCells stays last, because headings and cells count upwards from it.
enum : int {
  kDim,
  kCard,
  kTitle,
  kButton,
  kButtonText,
  kWatch,
  kWatchText,
  kAction,
  kActionText,
  kChosen,
  kCells
};

constexpr Color kInk{1, 1, 1, 1};
constexpr Color kGold{1, 0.84f, 0.25f, 1};
constexpr Color kFaint{0.75f, 0.75f, 0.8f, 1};
constexpr Color kShade{0, 0, 0, 150.0f / 255};
constexpr Color kButtonLamp{0.8f, 0, 0, 1};
constexpr Color kChosenRow{1, 1, 1, 0.16f};

// The recall's columns: their headings and where they stand.
constexpr const char* kHeadings[] = {"ENDED", "BANK", "BEST WIN", "FEATURES", "JACKPOTS"};
// The card takes the screen's width, so that the headings keep a readable
// size without running into one another.
constexpr float kColumnX[] = {30, 280, 440, 640, 840};
// Each column ends where the next begins, 30 + 250 = 280 for the first two, so a wider column
// means moving those to its right.
constexpr float kColumnW[] = {250, 160, 200, 200, 200};
constexpr float kHeadingsY = 130;  // from the card's top
constexpr float kHeadingsH = 60;
constexpr float kRowH = 124;
// Upright: the rows under the headings, and the buttons under the rows.
constexpr float kFirstRowY = 200;  // from the card's top
// Ten rows end at 200 + 10 * 124 = 1440, which leaves 30 above the buttons. Three buttons and two
// gaps take 3 * 320 + 2 * 20 = 1000 of the card's 1040.
constexpr float kButtonsY = 1470, kButtonW = 320, kButtonGap = 20;
// Side by side: two tables of five rows, the buttons under them, on a card
// as wide as the screen allows.
constexpr std::size_t kRowsATable = 5;
// The pitch exceeds a row's width of 1020 by 40, the gap between the tables. Five rows end at 200
// + 5 * 124 = 820, just above the buttons at 840, and the card's height of 990 still fits the
// least side-by-side height of 1000.
constexpr float kTablePitch = 1060;
constexpr float kWideRecallW = 2120, kWideRecallH = 990, kWideButtonsY = 840;
// The game's credits card, to stand the recall's button beside; the middle
// of the game's panels, which side by side stand centred on the screen.
constexpr float kCreditsCardRight = 990, kCreditsCardBottom = 1420, kPanelMiddle = 920;
constexpr float kCreditsBesideW = 560;

constexpr std::string_view kNoGames = "NO GAME FINISHED YET";
constexpr std::string_view kTapToContinue = "TAP TO CONTINUE";

// The result card's rows and columns.
constexpr const char* kCardRows[] = {"BANK", "BEST WIN", "FEATURES"};
constexpr float kCardColumnX[] = {150, 440, 700};
constexpr float kCardColumnW[] = {280, 250, 250};

// The reference points into the vector, so it holds only until the next item is added.
Item& Add(std::vector<Item>& items, ItemKind kind, int id, const Rect& rect) {
  Item& it = items.emplace_back();
  it.kind = kind;
  it.id = kFirstId + id;
  it.rect = rect;
  return it;
}

// A text keeps its size where it fits its place with a margin, and is set
// smaller where it would not (a long heading, a bank of four figures).
constexpr float kTextMargin = 10;

void AddText(std::vector<Item>& items, int id, const Rect& rect, std::string_view text, const Color& color,
             float size) {
  Item& t = Add(items, ItemKind::Text, id, rect);
  t.text = text;
  t.color = color;
  t.fontSize = FittedSize(text, rect.w - kTextMargin, size);
}

void AddCard(std::vector<Item>& items, const Rect& card, float designWidth, float designHeight,
             std::string_view title) {
  Add(items, ItemKind::Dim, kDim, {0, 0, designWidth, designHeight}).color = kShade;
  Add(items, ItemKind::Card, kCard, card).art = Art::PanelCard;
  AddText(items, kTitle, {card.x, card.y + 40, card.w, 90}, title, kGold, 64);
}

// The button's fields are all set before AddText runs, since adding the caption may move the items
// and leave b dangling.
void AddButton(std::vector<Item>& items, const Rect& rect, std::string_view caption, int id = kButton) {
  Item& b = Add(items, ItemKind::Button, id, rect);
  b.art = Art::PanelButton;
  b.color = kButtonLamp;
  b.lit = true;
  AddText(items, id + 1, rect, caption, kInk, 44);
}

// Gives 0 for an empty list, so a first game is set against a best of 0.
int Best(const std::vector<FinishedGame>& games, int FinishedGame::*field) {
  int best = 0;
  for (const FinishedGame& g : games) best = std::max(best, g.*field);
  return best;
}

}  // namespace

// The two bytes are the pound sign in UTF-8.
std::string Pounds(int amount) { return "\xC2\xA3" + std::to_string(amount); }

// "24 Dec 05:21", in the player's local time. Written out by hand: the
// browser build's strftime is a large piece of script for these few fields.
std::string EndedAt(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  // The month is checked because it indexes kMonths below; a time that cannot be converted reads
  // as a question mark.
  if (localtime_r(&t, &local) == nullptr || local.tm_mon < 0 || local.tm_mon > 11) return "?";
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Holds for 0 to 99, which covers days, hours and minutes: 5 becomes "05".
  const auto twoDigits = [](int v) {
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  };
  return twoDigits(local.tm_mday) + ' ' + std::string(kMonths[local.tm_mon]) + ' ' +
         twoDigits(local.tm_hour) + ':' + twoDigits(local.tm_min);
}

void RecallPanels::SetDesignHeight(float height) {
  const Design d = DesignOfHeight(height);
  SetDesign(d.width, d.height);
}

// Must run before the rectangles are used. shift_ moves positions given for the upright design:
// upright it is half the extra height; side by side it brings the panels' middle, 920, to the
// screen's middle, so a height of 1215 gives 607.5 - 920 = -312.5.
void RecallPanels::SetDesign(float width, float height) {
  landscape_ = width > kDesignWidth;
  designWidth_ = landscape_ ? width : kDesignWidth;
  designHeight_ = landscape_ ? std::max(kLandscapeLeastHeight, height) : std::max(kDesignHeight, height);
  shift_ = landscape_ ? designHeight_ / 2 - kPanelMiddle : (designHeight_ - kDesignHeight) / 2;
}

Rect RecallPanels::RecallCard() const {
  if (!landscape_) return {20, 40 + shift_, 1040, 1660};
  return {(designWidth_ - kWideRecallW) / 2, (designHeight_ - kWideRecallH) / 2, kWideRecallW, kWideRecallH};
}

Rect RecallPanels::ResultCard() const {
  constexpr float w = 840, h = 860;
  if (!landscape_) return {120, 520 + shift_, w, h};
  return {(designWidth_ - w) / 2, (designHeight_ - h) / 2, w, h};
}

// Side by side the button is centred in the space right of the credits card. At a width of 2160
// the card ends at 990 + 540 = 1530, leaving 630, so the button starts at 1530 + (630 - 560) / 2 =
// 1565. Its foot stands 40 above the card's.
Rect RecallPanels::CreditsRecallButton() const {
  if (!landscape_) return {130, 1450 + shift_, 820, 124};
  const float right = kCreditsCardRight + (designWidth_ - kDesignWidth) / 2;
  return {right + (designWidth_ - right - kCreditsBesideW) / 2, kCreditsCardBottom + shift_ - 124 - 40,
          kCreditsBesideW, 124};
}

// The column offsets count from the screen's left edge upright, hence 0. Side by side at 2160 the
// card starts at 20, so the tables start at 0 and 1060; row 7 falls in the second, as 7 / 5 = 1.
float RecallPanels::TableX(std::size_t row) const {
  return landscape_ ? RecallCard().x - 20 + static_cast<float>(row / kRowsATable) * kTablePitch : 0;
}

Rect RecallPanels::RowRect(std::size_t row) const {
  const std::size_t line = landscape_ ? row % kRowsATable : row;
  return {TableX(row) + 30, RecallCard().y + kFirstRowY + static_cast<float>(line) * kRowH, 1020, kRowH};
}

// Place n of three, counted from 0 and centred as a group. Upright the first starts at 20 + (1040
// - 1000) / 2 = 40 and the next at 380.
Rect RecallPanels::UnderRows(int n) const {
  const Rect card = RecallCard();
  const float left = card.x + (card.w - 3 * kButtonW - 2 * kButtonGap) / 2;
  return {left + static_cast<float>(n) * (kButtonW + kButtonGap),
          card.y + (landscape_ ? kWideButtonsY : kButtonsY), kButtonW, kRowH};
}

Rect RecallPanels::CardActionButton() const {
  const Rect card = ResultCard();
  return {card.x + 220, card.y + 700, 400, 124};
}

// Acts on the change into GameOver, so a dismissed card stays away while that state lasts. On the
// first call seen_ is empty, and a game already over raises no card. The finished game must be at
// the front of recent by the time the change is seen.
void RecallPanels::Watch(const Game& game, const std::vector<FinishedGame>& recent) {
  const GameState now = game.shared.gameState;
  if (seen_ && now == GameState::GameOver && *seen_ != GameState::GameOver) {
    card_ = true;
    cardRecorded_ = !recent.empty() && !recent.front().record.empty();
    // Leaves out the front entry, the game just ended, so that BEST SO FAR compares with earlier
    // games alone. An empty list is handled apart, as begin() + 1 would be past its end.
    const std::vector<FinishedGame> earlier(recent.empty() ? recent.end() : recent.begin() + 1, recent.end());
    const int values[3][2] = {
        {game.shared.bank, Best(earlier, &FinishedGame::bank)},
        {game.tally.bestWin, Best(earlier, &FinishedGame::bestWin)},
        {game.tally.featuresWon, Best(earlier, &FinishedGame::features)},
    };
    // Two headings, then a name and two figures for each of three rows, 11 texts in all. AddItems
    // finds them by index and Read passes them on in order, so the three must change together.
    cardLines_ = {"THIS GAME", "BEST SO FAR"};
    for (int row = 0; row < 3; ++row) {
      cardLines_.emplace_back(kCardRows[row]);
      for (int v : values[row]) cardLines_.push_back(row < 2 ? Pounds(v) : std::to_string(v));
    }
  }
  // Stored on every call, since the next call needs it to tell a change from a state that lasts.
  seen_ = now;
}

// The caption is drawn on the button and the name is given to its target. With an empty caption
// the recall offers no action.
void RecallPanels::SetGameAction(std::string_view caption, std::string_view name) {
  actionCaption_ = caption;
  actionName_ = name;
}

void RecallPanels::WriteRows(const std::vector<FinishedGame>& recent) {
  recallLines_.clear();
  recorded_.clear();
  rowNames_.clear();
  for (std::size_t i = 0; i < recent.size() && i < kRows; ++i) {
    const FinishedGame& g = recent[i];
    recorded_.push_back(g.record.empty() ? 0 : 1);
    rowNames_.push_back("Game " + std::to_string(i + 1) + ", ended " + EndedAt(g.endedAt) + ", bank " +
                        Pounds(g.bank));
    recallLines_.push_back(EndedAt(g.endedAt));
    recallLines_.push_back(Pounds(g.bank));
    recallLines_.push_back(Pounds(g.bestWin));
    recallLines_.push_back(std::to_string(g.features));
    recallLines_.push_back(std::to_string(g.jackpots));
  }
}

void RecallPanels::OpenRecall(const std::vector<FinishedGame>& recent) {
  WriteRows(recent);
  // Back to the first row, as an index left from a longer list could lie past the new one.
  chosen_ = 0;
  recall_ = true;
}

void RecallPanels::Choose(int rowsDown) {
  // With no rows the upper bound below would be -1, less than the lower, which std::clamp does not
  // allow.
  if (!recall_ || recorded_.empty()) return;
  // Signed, so that moving up past the top gives a negative number to clamp: from row 2, -5 gives
  // -3 and then row 0.
  const long long row = static_cast<long long>(chosen_) + rowsDown;
  chosen_ =
      static_cast<std::size_t>(std::clamp<long long>(row, 0, static_cast<long long>(recorded_.size()) - 1));
}

void RecallPanels::AskWatch() {
  if (!recall_ || !ChosenRecorded()) return;
  request_ = RecallRequest{RecallRequest::What::Watch, chosen_};
  // The replay takes the screen; the game comes back without the recall.
  recall_ = false;
}

// Unlike AskWatch, this leaves the recall open.
void RecallPanels::AskAction() {
  if (recall_ && ChosenRecorded() && !actionCaption_.empty())
    request_ = RecallRequest{RecallRequest::What::Action, chosen_};
}

// Clears the request as it is taken, so each is carried out once. One that is not taken before the
// next is asked for is replaced.
std::optional<RecallRequest> RecallPanels::TakeRequest() {
  std::optional<RecallRequest> r = request_;
  request_.reset();
  return r;
}

// Closes one panel a call, the topmost first, and returns false when there was none of its own to
// close. With the recall open over a result card, the first call uncovers the card and the second
// dismisses it.
bool RecallPanels::Close(const Game& game, const HouseAdvert& advert) {
  if (advert.showing()) return false;
  if (recall_) {
    recall_ = false;
    return true;
  }
  if (cardShowing(game, advert)) {
    card_ = false;
    return true;
  }
  return false;
}

// card_ stays set while another panel covers the card, so the card comes back once that panel
// goes.
bool RecallPanels::cardShowing(const Game& game, const HouseAdvert& advert) const {
  const ScreenLayout& l = game.layout;
  return card_ && !recall_ && !advert.showing() && !l.RateMyAppCanvas.visible && !l.CreditsCanvas.visible;
}

bool RecallPanels::CreditsShowing(const Game& game, const HouseAdvert& advert) const {
  return !recall_ && !advert.showing() && game.layout.CreditsCanvas.visible;
}

// Returns true when the press was used up here. The panels are tried in the order they cover one
// another, as in AddItems and Targets.
bool RecallPanels::TakePress(float x, float y, const Game& game, const HouseAdvert& advert,
                             const std::vector<FinishedGame>& recent) {
  if (advert.showing()) return false;
  if (recall_) {
    // The recall swallows every press; its button closes it.
    if (CloseButton().Contains(x, y) || !RecallCard().Contains(x, y)) {
      // A press outside the card closes it too.
      recall_ = false;
    } else if (WatchButton().Contains(x, y)) {
      AskWatch();
    } else if (ActionButton().Contains(x, y)) {
      AskAction();
    } else {
      // Pressing a row only chooses it; watching it takes a second press, on the button. A press
      // between rows and buttons changes nothing.
      for (std::size_t row = 0; row < recorded_.size(); ++row) {
        if (RowRect(row).Contains(x, y)) chosen_ = row;
      }
    }
    return true;
  }
  // A press elsewhere on the credits falls through to false, because cardShowing does not hold
  // while they are visible.
  if (CreditsShowing(game, advert) && CreditsRecallButton().Contains(x, y)) {
    OpenRecall(recent);
    return true;
  }
  if (cardShowing(game, advert)) {
    if (CardAction() && CardActionButton().Contains(x, y)) {
      // Row 0 is the game just finished. The card stays up after the action; a press anywhere else
      // dismisses it.
      request_ = RecallRequest{RecallRequest::What::Action, 0};
    } else {
      card_ = false;
    }
    return true;
  }
  return false;
}

// Mirrors TakePress, so a target added here needs its press handled there. The true marks the
// target that closes the panel.
void RecallPanels::Targets(const Game& game, const HouseAdvert& advert, std::vector<Target>& out) const {
  out.clear();
  if (recall_ && !advert.showing()) {
    for (std::size_t row = 0; row < rowNames_.size(); ++row) out.push_back({RowRect(row), rowNames_[row]});
    if (ChosenRecorded()) {
      out.push_back({WatchButton(), "Watch the chosen game again"});
      if (!actionCaption_.empty()) out.push_back({ActionButton(), actionName_});
    }
    out.push_back({CloseButton(), "Close the recent games", true});
  } else if (CreditsShowing(game, advert)) {
    out.push_back({CreditsRecallButton(), "Recent games"});
  } else if (cardShowing(game, advert)) {
    // Comes before the card's own target, whose rectangle contains this button.
    if (CardAction()) out.push_back({CardActionButton(), actionName_});
    out.push_back({ResultCard(), "Continue", true});
  }
}

// Leaves out untouched when it returns false, so the caller can try the next source.
bool RecallPanels::Read(const Game& game, const HouseAdvert& advert, PanelReading& out) const {
  if (recall_ && !advert.showing()) {
    out.Start(PanelKind::Recall);
    out.columns = static_cast<int>(std::size(kHeadings));
    for (const char* heading : kHeadings) out.cells.push_back(heading);
    for (const std::string& cell : recallLines_) out.cells.push_back(cell);
    if (recallLines_.empty()) out.lines.push_back(kNoGames);
    return true;
  }
  if (!cardShowing(game, advert)) return false;
  out.Start(PanelKind::ResultCard);
  // The headings stand over the two columns of figures, none over the rows' names.
  out.columns = 3;
  // This blank corner makes 1 + 11 = 12 cells, four full rows of three; without it every figure
  // would slip one column.
  out.cells.push_back({});
  for (const std::string& cell : cardLines_) out.cells.push_back(cell);
  out.lines.push_back(kTapToContinue);
  return true;
}

void RecallPanels::AddItems(const Game& game, const HouseAdvert& advert, std::vector<Item>& items) {
  if (recall_ && !advert.showing()) {
    const Rect card = RecallCard();
    AddCard(items, card, designWidth_, designHeight_, PanelTitle(PanelKind::Recall));
    int id = kCells;
    // Each table its headings: side by side, the second once it has a row.
    const std::size_t rows = recallLines_.size() / 5;
    // The first pass runs even with no rows, so an empty list keeps its headings. Side by side, 7
    // rows bring a second pass at 5, while 5 rows do not.
    for (std::size_t first = 0; first == 0 || (landscape_ && first < rows); first += kRowsATable) {
      for (int c = 0; c < 5; ++c) {
        AddText(items, id++, {TableX(first) + kColumnX[c], card.y + kHeadingsY, kColumnW[c], kHeadingsH},
                kHeadings[c], kFaint, 34);
      }
    }
    if (recallLines_.empty()) {
      // Borrows the place of the second row, which is free as there are no rows.
      AddText(items, id++, RowRect(1), kNoGames, kInk, 44);
    }
    // Also keeps an empty list, where chosen_ is 0, from showing a highlight.
    if (chosen_ < recorded_.size())
      Add(items, ItemKind::Highlight, kChosen, RowRect(chosen_)).color = kChosenRow;
    for (std::size_t i = 0; i < recallLines_.size(); ++i) {
      const Rect row = RowRect(i / 5);
      const std::size_t column = i % 5;
      AddText(items, id++, {TableX(i / 5) + kColumnX[column], row.y, kColumnW[column], row.h},
              recallLines_[i], kInk, 40);
    }
    // A game finished before games were recorded cannot be watched.
    if (ChosenRecorded()) {
      AddButton(items, WatchButton(), "WATCH", kWatch);
      if (!actionCaption_.empty()) AddButton(items, ActionButton(), actionCaption_, kAction);
    }
    AddButton(items, CloseButton(), "CLOSE");
    return;
  }
  if (CreditsShowing(game, advert)) {
    // Adds a button alone, with no dimming or card, since the credits are the game's own panel.
    AddButton(items, CreditsRecallButton(), "RECENT GAMES");
    return;
  }
  if (cardShowing(game, advert)) {
    const Rect card = ResultCard();
    AddCard(items, card, designWidth_, designHeight_, PanelTitle(PanelKind::ResultCard));
    int id = kCells;
    // The columns stand where they do on the upright card, which starts at 120.
    const float x = card.x - 120;
    // Headings over the two columns of numbers, then a row for each value.
    for (int c = 0; c < 2; ++c) {
      // Skips column 0, which holds the rows' names.
      AddText(items, id++, {x + kCardColumnX[c + 1], card.y + 170, kCardColumnW[c + 1], 80}, cardLines_[c],
              kFaint, 36);
    }
    for (int row = 0; row < 3; ++row) {
      for (int c = 0; c < 3; ++c) {
        const std::size_t line = 2 + static_cast<std::size_t>(row) * 3 + static_cast<std::size_t>(c);
        AddText(items, id++,
                {x + kCardColumnX[c], card.y + 270 + static_cast<float>(row) * 120, kCardColumnW[c], 100},
                cardLines_[line], c == 0 ? kFaint : kInk, 50);
      }
    }
    if (CardAction()) {
      // The rows end at 270 + 2 * 120 + 100 = 610 and the button starts at 700, so the hint goes
      // between them, from 620 to 690. Without a button it stands lower, at 730.
      AddText(items, id++, {card.x, card.y + 620, card.w, 70}, kTapToContinue, kFaint, 36);
      AddButton(items, CardActionButton(), actionCaption_, kAction);
    } else {
      AddText(items, id++, {card.x, card.y + card.h - 130, card.w, 80}, kTapToContinue, kFaint, 36);
    }
  }
}

}  // namespace ft::view
