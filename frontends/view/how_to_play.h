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
// and its pages, each the items it draws and the words a screen reader
// reads.
struct HowToPlayPanel {
  struct PageItem {
    Item item;
    // The words it shows, in the page's text: where they start and how many bytes.
    std::uint32_t at = 0, length = 0;
  };
  struct Page {
    std::string text;
    std::vector<PageItem> items;
    std::string spoken;
  };
  Rect card, title, pageLabel, back, close, next;
  std::vector<Page> pages;
  std::vector<std::string> pageLabels;  // "PAGE 1 OF 4"
};

// Lays the rules of this game out on a card, page after page; a page never
// holds more than `mostItems` items.
HowToPlayPanel PlaceHowToPlay(const Game& game, const Rect& card, int mostItems);

}  // namespace ft::view
