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

// A picture at the start of a line: a symbol, a reel's three badges, or its
// star (the bonus mark).
struct HowToPlayIcon {
  enum class What : std::uint8_t { None, Symbol, Badges, Star };
  What what = What::None;
  int which = 0;  // the symbol's code, or the reel (1-3)
};

// One piece of the rules, before it is placed.
struct HowToPlayPart {
  enum class Kind : std::uint8_t { Heading, Words, Heads, Row };
  Kind kind = Kind::Words;
  // Heading and Words: one text; Heads (a table's column heads) and Row:
  // one a column.
  std::vector<std::string> cells;
  int table = 0;  // Heads and Row: which table, so which columns
  HowToPlayIcon icon;
};

// The tables the rules show.
enum HowToPlayTable : int { kSymbolTable, kTrailTable };

// The rules of this game, in reading order.
std::vector<HowToPlayPart> HowToPlayParts(const Game& game);

// The panel placed on a screen: its card, title, page label and buttons,
// and its pages, each the items it draws and the words a screen reader
// reads.
struct HowToPlayPanel {
  struct PageItem {
    Item item;
    int text = -1;  // the page's text it shows, or none
  };
  struct Page {
    std::vector<std::string> texts;
    std::vector<PageItem> items;
    std::string spoken;
  };
  Rect card, title, pageLabel, back, close, next;
  std::vector<Page> pages;
  std::vector<std::string> pageLabels;  // "PAGE 1 OF 4"
};

// Lays the parts out on a card, page after page; a page never holds more
// than `mostItems` items.
HowToPlayPanel PlaceHowToPlay(const std::vector<HowToPlayPart>& parts, const Rect& card, int mostItems);

}  // namespace ft::view
