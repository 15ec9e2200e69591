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
  // The height of the screen view's design (ScreenView::DesignHeight): on a
  // taller screen the panels stand centred, as the game's panels do.
  void SetDesignHeight(float height);
  Rect RecallCard() const { return {20, 40 + shift_, 1040, 1660}; }
  Rect ResultCard() const { return {120, 520 + shift_, 840, 860}; }
  // The button that opens the recall, under the credits card while it shows.
  // Every button, and every row of the recall, a fingertip tall (44 CSS px)
  // on a 390 px wide phone.
  Rect CreditsRecallButton() const { return {130, 1450 + shift_, 820, 124}; }
  Rect RowRect(std::size_t row) const {
    return {30, 240 + static_cast<float>(row) * 124 + shift_, 1020, 124};
  }
  // Under the rows: WATCH and the host's action for the chosen row, and CLOSE.
  Rect WatchButton() const { return {40, 1510 + shift_, 320, 124}; }
  Rect ActionButton() const { return {380, 1510 + shift_, 320, 124}; }
  Rect CloseButton() const { return {720, 1510 + shift_, 320, 124}; }
  // The result card's button for the host's action on the game just ended.
  Rect CardActionButton() const { return {340, 1220 + shift_, 400, 124}; }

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

  float designHeight_ = kDesignHeight;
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
