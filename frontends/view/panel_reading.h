#pragma once
// The panels over the machine as a screen reader takes them. One table names
// every panel (its title, as drawn where the panel draws one); while a panel
// shows, a front end that is read aloud gets its title, what it says in
// reading order and the table it shows, if any, and treats the panel as a
// dialog over the machine: the panel's buttons are the only ones pressable,
// and the one that closes it (ScreenView::Target::closes) takes the focus.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/view/house_advert.h"
#include "game/game.h"

namespace ft::view {

class ScreenView;
class RecallPanels;

enum class PanelKind : std::uint8_t {
  None,
  TurnUpright,
  Advert,
  Settings,
  HowToPlay,
  Credits,
  RatePrompt,
  Recall,
  ResultCard
};

struct PanelName {
  PanelKind kind;
  std::string_view title;
};
inline constexpr PanelName kPanelNames[] = {
    {PanelKind::TurnUpright, "TURN UPRIGHT"}, {PanelKind::Advert, "VORTANE"},
    {PanelKind::Settings, "SETTINGS"},        {PanelKind::HowToPlay, "HOW TO PLAY"},
    {PanelKind::Credits, "CREDITS"},          {PanelKind::RatePrompt, "RATE FRUIT TRAILS"},
    {PanelKind::Recall, "RECENT GAMES"},      {PanelKind::ResultCard, "GAME OVER"},
};
// The title of a panel; empty for None.
constexpr std::string_view PanelTitle(PanelKind kind) {
  for (const PanelName& n : kPanelNames) {
    if (n.kind == kind) return n.title;
  }
  return {};
}

// The panel that shows, as read aloud. The texts point into the view's and
// the panels' own storage and stay valid until their next frame.
struct PanelReading {
  PanelKind kind = PanelKind::None;
  std::vector<std::string_view> lines;  // what the panel says, top to bottom
  int columns = 0;                      // the table's columns; 0 for no table
  std::vector<std::string_view> cells;  // the table, row by row, its headings first

  void Start(PanelKind shown) {
    kind = shown;
    lines.clear();
    columns = 0;
    cells.clear();
  }
  std::string_view title() const { return PanelTitle(kind); }
};

// Reads the topmost panel that shows: the card that asks for a phone to be
// turned upright (which nothing closes), the house advert, the settings or
// how to play, the recall or the result card, then the game's own panels (the credits
// over the rate prompt); kind None when none shows.
void ReadShownPanel(const ScreenView& view, const RecallPanels& recall, const Game& game,
                    const HouseAdvert& advert, PanelReading& out);

}  // namespace ft::view
