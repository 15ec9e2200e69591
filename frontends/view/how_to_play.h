#pragma once
// The HOW TO PLAY panel's words: plays and bank, the win line and the
// symbols' values, the badges and stars on the reels, holds and nudges, the
// three trails and what their steps give, the offer's choices, and each
// feature in a line or two. Every figure and name in them is read from the
// game's own tables (the trail prizes, the symbol values, the features' and
// the bonuses' names, the step captions the board writes), so the panel
// cannot disagree with the machine. The words are placed once for a screen,
// in pages that fit its card; a frame only copies the shown page's items.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/draw_list.h"
#include "game/game.h"

namespace ft::view {

// The panel placed on a screen: its card, title, page label and buttons,
// and its pages: every page's items in turn, their words pointing into
// `text`, and what a screen reader reads of each page.
struct HowToPlayPanel {
  Rect card, title, pageLabel, back, close, next;
  // Page p's items are items[pageStarts[p]] up to items[pageStarts[p + 1]],
  // its words for a screen reader spoken[spokenStarts[p]] up to spokenStarts[p + 1].
  std::vector<Item> items;
  std::vector<int> pageStarts;
  std::string text;
  std::string spoken;
  std::vector<int> spokenStarts;
  int pages() const { return pageStarts.empty() ? 0 : static_cast<int>(pageStarts.size()) - 1; }
};

// Lays the rules of this game out on a card into `panel`, page after page;
// a page never holds more than `mostItems` items.
void PlaceHowToPlay(const Game& game, const Rect& card, int mostItems, HowToPlayPanel& panel);

}  // namespace ft::view
