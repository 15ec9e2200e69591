#pragma once
// The view's own panels over the machine: the recall of the last finished
// games, and the result card that shows a game just ended against the best
// of the games before it. They belong to the view alone: the game never sees
// them, and a press that closes one is not passed to it. The result card
// waits while the house advert or a panel of the game (the rate prompt, the
// credits) shows, so it never stands in their way.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/view/draw_list.h"
#include "frontends/view/house_advert.h"
#include "frontends/view/panel_reading.h"
#include "game/game.h"

namespace ft::view {

// One finished game as the recall shows it.
struct FinishedGame {
  std::int64_t endedAt = 0;  // seconds since 1970, UTC
  int bank = 0;
  int bestWin = 0;
  int features = 0;
  int jackpots = 0;
  // Its record (docs/game-records.md), to watch it again; empty for a game
  // finished before games were recorded.
  std::string record = {};
  friend bool operator==(const FinishedGame&, const FinishedGame&) = default;
};

// What a press in the recall or on the result card asks of the host for one
// of its kept games (by its place in the list, newest first): to watch it
// again, or the host's own action on it (the desktop writes it out as a
// record file, the page shares it as a link).
struct RecallRequest {
  enum class What : std::uint8_t { Watch, Action };
  What what = What::Watch;
  std::size_t game = 0;
  friend bool operator==(const RecallRequest&, const RecallRequest&) = default;
};

class RecallPanels {
 public:
  static constexpr std::size_t kRows = 10;
  // The size of the screen view's design (ScreenView::DesignWidth and
  // DesignHeight): on a taller screen the panels stand centred, as the
  // game's panels do; on the side-by-side design they take its shape.
  void SetDesign(float width, float height);
  // The same from the height alone, which tells the placement too.
  void SetDesignHeight(float height);
  Rect RecallCard() const;
  Rect ResultCard() const;
  // The button that opens the recall, under the credits card while it shows
  // (beside it on the side-by-side design). Every button, and every row of
  // the recall, a fingertip tall (44 CSS px) on a 390 px wide phone.
  Rect CreditsRecallButton() const;
  // Side by side the rows stand in two tables of five, the newest on the left.
  Rect RowRect(std::size_t row) const;
  // Under the rows: WATCH and the host's action for the chosen row, and CLOSE.
  Rect WatchButton() const { return UnderRows(0); }
  Rect ActionButton() const { return UnderRows(1); }
  Rect CloseButton() const { return UnderRows(2); }
  // The result card's button for the host's action on the game just ended.
  Rect CardActionButton() const;

  // The host's own action on a kept game, offered beside WATCH and on the
  // result card: its caption ("EXPORT") and what a screen reader calls it.
  // None until set.
  void SetGameAction(std::string_view caption, std::string_view name);

  // Looks at the game after its frames. `recent` is the host's list of
  // finished games, newest first, with a game that has just ended already at
  // its head: the result card compares it with the ones after it.
  void Watch(const Game& game, const std::vector<FinishedGame>& recent);

  void OpenRecall(const std::vector<FinishedGame>& recent);
  // Closes the topmost of the view's panels that shows; false when none does.
  bool Close(const Game& game, const HouseAdvert& advert);
  // True while one of the view's panels shows and takes the machine's keys.
  bool Showing(const Game& game, const HouseAdvert& advert) const {
    return (recall_ && !advert.showing()) || cardShowing(game, advert);
  }
  bool recallShowing() const { return recall_; }
  // The result card is waiting to be seen, or shown.
  bool cardPending() const { return card_; }
  bool cardShowing(const Game& game, const HouseAdvert& advert) const;

  // The recall's chosen row (a press on a row, or the keys) and the keys'
  // moves: to the row above or below, WATCH, the host's action. A row
  // without a record offers neither.
  std::size_t chosen() const { return chosen_; }
  void Choose(int rowsDown);
  void AskWatch();
  void AskAction();
  // What the last press or key asked of the host, once.
  std::optional<RecallRequest> TakeRequest();

  // A press at a point of the screen, before the game's own panels and
  // buttons are asked: true when one of the view's panels took it.
  bool TakePress(float x, float y, const Game& game, const HouseAdvert& advert,
                 const std::vector<FinishedGame>& recent);

  // The panels' buttons that can be pressed now, for a front end that lists
  // them (the page's focusable buttons): while the recall or the card shows
  // they are the only ones; pressing one is a press at its middle.
  struct Target {
    Rect rect;
    std::string_view name;
    bool closes = false;  // closes its panel: the keyboard's focus goes there first
  };
  void Targets(const Game& game, const HouseAdvert& advert, std::vector<Target>& out) const;

  // The recall or the result card, read aloud; false when neither shows.
  bool Read(const Game& game, const HouseAdvert& advert, PanelReading& out) const;

  // Adds the panels' items over the machine's (the list stays valid until
  // the next call).
  void AddItems(const Game& game, const HouseAdvert& advert, std::vector<Item>& items);

 private:
  void WriteRows(const std::vector<FinishedGame>& recent);
  bool CreditsShowing(const Game& game, const HouseAdvert& advert) const;
  bool ChosenRecorded() const { return chosen_ < recorded_.size() && recorded_[chosen_]; }
  bool CardAction() const { return cardRecorded_ && !actionCaption_.empty(); }
  // The n-th of the three buttons under the recall's rows.
  Rect UnderRows(int n) const;
  // How far right the table holding a row stands of the upright one.
  float TableX(std::size_t row) const;

  float designWidth_ = kDesignWidth;
  float designHeight_ = kDesignHeight;
  bool landscape_ = false;
  float shift_ = 0;
  bool recall_ = false;
  bool card_ = false;
  // The state at the last look; none before the first, so that a game a
  // script ended before the player came opens no card.
  std::optional<GameState> seen_;
  // Texts the items point into.
  std::vector<std::string> recallLines_;
  std::vector<std::string> cardLines_;
  // Which rows have a record, the chosen one, and what was asked.
  std::vector<char> recorded_;  // flags as bytes: a vector<bool> is far more code
  std::size_t chosen_ = 0;
  bool cardRecorded_ = false;
  std::optional<RecallRequest> request_;
  std::string actionCaption_, actionName_;
  std::vector<std::string> rowNames_;
};

// A pound amount as the machine writes it: "£12".
std::string Pounds(int amount);
// When a game ended, in the player's local time: "24 Dec 18:05".
std::string EndedAt(std::int64_t seconds);

}  // namespace ft::view
