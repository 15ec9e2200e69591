// The HOW TO PLAY panel: every figure and name it shows agrees with the
// game's own tables (the trail prizes, the symbol values, the features' and
// bonuses' names), its words fit their places at a phone's size, its
// buttons are a fingertip tall, and opening it changes nothing of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/trail_prizes.h"
#include "frontends/view/hints.h"
#include "frontends/view/lettering.h"
#include "frontends/view/recall.h"
#include "frontends/view/tests/viewed_game.h"
#include "game/snapshot.h"
#include "reels/strips.h"

namespace ft::view {
namespace {

using testing::GameWithSettings;

// The whole numbers written in a text, in order.
std::vector<int> NumbersIn(std::string_view text) {
  std::vector<int> numbers;
  // The index moves inside the loop body: past one character that is no digit, or past a whole run
  // of digits. "STEP 12 OF 20" so gives 12 and 20, not 1, 2, 2 and 0.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    numbers.push_back(n);
  }
  return numbers;
}

// The figures a sentence gives in place of its "#"s, where the words around
// them stand in the text as written; empty when no place in the text fits.
std::vector<int> FiguresOf(const std::string& text, std::string_view sentence) {
  std::vector<std::string_view> words;
  // Cuts the sentence at each "#", which leaves one piece more than there are figures: "next
  // number, # to #," gives "next number, ", " to " and ",". After the last "#" the length passed
  // to substr is far past the end, and substr stops at the end by itself.
  for (std::size_t from = 0;;) {
    const std::size_t hash = sentence.find('#', from);
    words.push_back(sentence.substr(from, hash - from));
    if (hash == std::string_view::npos) break;
    from = hash + 1;
  }
  // The opening words may stand in the text more than once, so each place is tried until one has
  // all the figures and words in order.
  for (std::size_t at = text.find(words[0]); at != std::string::npos; at = text.find(words[0], at + 1)) {
    std::vector<int> figures;
    std::size_t i = at + words[0].size();
    bool fits = true;
    for (std::size_t w = 1; w < words.size() && fits; ++w) {
      const std::size_t digits = i;
      int n = 0;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
      // At least one digit must stand where the "#" was. A sentence that ends in "#" has an empty
      // last piece, which matches anything, so the figure is then the whole run of digits.
      fits = i > digits && text.compare(i, words[w].size(), words[w]) == 0;
      figures.push_back(n);
      i += words[w].size();
    }
    if (fits) return figures;
  }
  // Each list the callers want holds at least one number, so a sentence missing from the panel
  // fails the comparison.
  return {};
}

// A fingertip's 44 CSS px on a 390 px wide phone, in design units.
constexpr float kFingertip = 44 * kDesignWidth / kPhoneCssWidth;
// Design units a text must leave free across the width of its place.
constexpr float kMargin = 10;

// One page as drawn: its card, its texts in rows (by height, left to right).
struct DrawnPage {
  Rect card;
  std::vector<Item> texts;
  std::vector<std::vector<std::string>> rows;
  std::string spoken;
};

// Opens the panel and walks it from the first page to the last with the Next button. The panel is
// left open on its last page, so a test that needs it shut must close it.
std::vector<DrawnPage> EveryPage(GameWithSettings& g) {
  g.Frame();
  g.Tap(Hit::What::OpenHowToPlay);
  std::vector<DrawnPage> pages;
  for (int page = 0; page < g.view.HowToPlayPages(); ++page) {
    EXPECT_EQ(g.view.HowToPlayPage(), page);
    DrawnPage drawn;
    const std::vector<Item>& items = g.Frame();
    // The last card drawn lies on top, so only the texts after it belong to the panel; the
    // machine's own texts come before it.
    std::size_t card = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind == ItemKind::Card) card = i;
    }
    drawn.card = items[card].rect;
    // Texts share a row only when their heights are exactly equal, and the map hands the rows back
    // from top to bottom. The pointers lead into this frame's items, so they are used up before
    // the next page is turned to.
    std::map<float, std::vector<const Item*>> byRow;
    for (std::size_t i = card + 1; i < items.size(); ++i) {
      if (items[i].kind != ItemKind::Text || items[i].text.empty()) continue;
      drawn.texts.push_back(items[i]);
      byRow[items[i].rect.y].push_back(&items[i]);
    }
    for (auto& [y, row] : byRow) {
      // Drawing order need not be column order; sorting by x lets a test name a row's cells from
      // left to right.
      std::sort(row.begin(), row.end(), [](const Item* a, const Item* b) { return a->rect.x < b->rect.x; });
      std::vector<std::string>& cells = drawn.rows.emplace_back();
      for (const Item* it : row) cells.emplace_back(it->text);
    }
    drawn.spoken = std::string(g.view.HowToPlayText());
    pages.push_back(std::move(drawn));
    // Next is not live on the last page, so it is pressed one time fewer than there are pages.
    if (page + 1 < g.view.HowToPlayPages()) g.Tap(Hit::What::HowToPlayNext);
  }
  return pages;
}

// Each page ends with a line break, so a search for "\n" and a name also finds a name that opens
// any page after the first.
std::string AllSpoken(const std::vector<DrawnPage>& pages) {
  std::string all;
  for (const DrawnPage& p : pages) all += p.spoken + "\n";
  return all;
}

// The whole row must match: the same cells, in the same order, with none left over.
bool HasRow(const std::vector<DrawnPage>& pages, const std::vector<std::string>& wanted) {
  for (const DrawnPage& p : pages) {
    for (const auto& row : p.rows) {
      if (row == wanted) return true;
    }
  }
  return false;
}

std::string Cash(int pounds) { return Pounds(pounds); }

TEST(HowToPlay, TheTrailTableShowsWhatEachStepGives) {
  GameWithSettings g;
  const std::vector<DrawnPage> pages = EveryPage(g);
  EXPECT_TRUE(HasRow(
      pages, {"STEP", std::string(TrailName(1)), std::string(TrailName(2)), std::string(TrailName(3))}));
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    // The two trails reach the jackpot at different places: the cash column says JACKPOT from
    // kCashJackpotStep up, the nudge column only at kTopStep.
    const std::string cash = step < kCashJackpotStep ? Cash(CashOfStep(step)) : "JACKPOT";
    const std::string nudges = step < kTopStep ? std::to_string(NudgesOfStep(step)) + " NUDGES" : "JACKPOT";
    EXPECT_TRUE(HasRow(pages, {std::to_string(step), std::string(FeatureOfStep(step)->name), cash, nudges}))
        << "step " << step;
  }
}

TEST(HowToPlay, TheSymbolTableShowsEachSymbolsValueAndTheCashStepItsLineStarts) {
  GameWithSettings g;
  const std::vector<DrawnPage> pages = EveryPage(g);
  int rows = 0;
  for (const DrawnPage& p : pages) {
    for (const auto& row : p.rows) {
      // Symbols are numbered from 1 to 10, so 0 marks a row that starts with no symbol's name,
      // such as a heading or a row of the trail table.
      int code = 0;
      for (int c = 1; c <= 10; ++c) {
        if (!row.empty() && SymbolName(c) == row[0]) code = c;
      }
      if (code == 0) continue;
      ++rows;
      // Stops the test here if a cell is missing, since the lines below read the second and third
      // cells.
      ASSERT_EQ(row.size(), 3u) << row[0];
      EXPECT_EQ(row[1], Cash(kSymbolValue[static_cast<std::size_t>(code)])) << row[0];
      // The step shown pays the symbol's value on the cash trail.
      EXPECT_EQ(CashOfStep(std::stoi(row[2])), kSymbolValue[static_cast<std::size_t>(code)]) << row[0];
    }
  }
  // Rows without a symbol are skipped above, so without this count a panel with no symbol table
  // would pass.
  EXPECT_EQ(rows, 10);
  EXPECT_TRUE(HasRow(pages, {"SYMBOL", "VALUE", "CASH STEP"}));
}

TEST(HowToPlay, TheWordsNameEveryFeatureAndBonusAndQuoteTheTablesFigures) {
  GameWithSettings g;
  const std::vector<DrawnPage> pages = EveryPage(g);
  const std::string all = AllSpoken(pages);
  for (int step = kFirstOfferStep; step <= kTopStep; ++step) {
    // The name must open a line and be followed by its step, so a feature merely mentioned inside
    // another sentence does not count.
    const std::string line =
        std::string(FeatureOfStep(step)->name) + " (step " + std::to_string(step) + "): ";
    EXPECT_NE(all.find("\n" + line), std::string::npos) << line;
  }
  for (const std::string_view bonus : g.run.game.reel.bonusArray) {
    EXPECT_NE(all.find("\n" + std::string(bonus) + ": "), std::string::npos) << bonus;
  }
  for (int trail = 1; trail <= 3; ++trail) {
    EXPECT_NE(all.find("the " + std::string(TrailName(trail))), std::string::npos) << trail;
  }
  // A sentence of the panel with "#" for each figure, and the figures expected there in order.
  struct Figure {
    const char* pattern;
    std::vector<int> wanted;
  };
  const Figure figures[] = {
      {"A game is # plays", {kPlaysPerGame}},
      {"BANK starts at £#", {SharedState{}.bank}},
      {"Each trail has # steps", {kTopStep}},
      {"From step # a trail is offered", {kFirstOfferStep}},
      {"at step # it gives its top prize", {kTopStep}},
      {"Step # of the CASH TRAIL is the JACKPOT: £#", {kCashJackpotStep, kJackpotCash}},
      {"The JACKPOT, £#:", {kJackpotCash}},
      {"next number, # to #,", {kHiLoLeast, kHiLoMost}},
  };
  for (const Figure& f : figures) {
    EXPECT_EQ(FiguresOf(all, f.pattern), f.wanted) << f.pattern;
  }
  // No figure the tables do not give: every number shown is a step, a
  // prize, a reel, a page or one of the figures above.
  std::set<int> known = {kPlaysPerGame, SharedState{}.bank, kJackpotCash, kHiLoLeast, kHiLoMost, 1, 2, 3};
  // Starts at 1, not at the first offer, because the symbol table may name a cash step below it.
  for (int step = 1; step <= kTopStep; ++step) {
    known.insert(step);
    known.insert(CashOfStep(step));
    known.insert(NudgesOfStep(step));
  }
  for (const int value : kSymbolValue) known.insert(value);
  for (int page = 1; page <= static_cast<int>(pages.size()); ++page) known.insert(page);
  for (const DrawnPage& p : pages) {
    for (const Item& it : p.texts) {
      // This asks only whether a number is known at all; that it stands in the right place is for
      // the sentences and tables checked before.
      for (const int n : NumbersIn(it.text)) EXPECT_TRUE(known.count(n) == 1) << "\"" << it.text << "\"";
    }
  }
}

// What the page gives a screen reader is what is drawn: every line of the
// page's words stands in its text.
TEST(HowToPlay, AScreenReaderReadsTheWordsDrawn) {
  GameWithSettings g;
  EXPECT_TRUE(g.view.HowToPlayText().empty());
  const std::vector<DrawnPage> pages = EveryPage(g);
  // Also keeps the loop below from passing with no pages to look at.
  ASSERT_GT(pages.size(), 1u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const DrawnPage& p = pages[i];
    for (const Item& it : p.texts) {
      const std::string text(it.text);
      // The title, the page count and the button captions are left out, as they need not be part
      // of the page's spoken words.
      if (text == "HOW TO PLAY" || text.rfind("PAGE ", 0) == 0 || text == "BACK" || text == "NEXT" ||
          text == "CLOSE")
        continue;
      EXPECT_NE(p.spoken.find(text), std::string::npos) << "page " << i + 1 << ": \"" << text << "\"";
    }
  }
  g.Tap(Hit::What::CloseHowToPlay);
  EXPECT_TRUE(g.view.HowToPlayText().empty());
}

TEST(HowToPlay, ItsWordsFitThePhonesCardAtReadableSizes) {
  struct Screen {
    const char* name;
    float width, height;
  };
  for (const Screen s : {Screen{"phone", 390, 844}, Screen{"short phone", 360, 640},
                         Screen{"tablet", 768, 1024}, Screen{"desktop", 1280, 1920},
                         Screen{"landscape tablet", 1180, 820}, Screen{"landscape phone", 844, 390}}) {
    GameWithSettings g;
    g.view.SetScreen(s.width, s.height);
    // The design is scaled to fit both ways, so the smaller ratio counts. A design of 1000 by 2000
    // units on a 390 by 844 screen would get the smaller of 0.39 and 0.422, which is 0.39 px a
    // unit.
    const float cssPerUnit = std::min(s.width / g.view.DesignWidth(), s.height / g.view.DesignHeight());
    for (const DrawnPage& p : EveryPage(g)) {
      for (const Item& it : p.texts) {
        const std::string where = std::string(s.name) + ": \"" + std::string(it.text) + "\"";
        EXPECT_GE(it.fontSize, kLeastTextSize) << where;
        // The size in CSS px is held only on the 390 px phone; the other screens are held to the
        // least size in design units. The 0.01 allows for float rounding.
        if (s.width == 390) {
          EXPECT_GE(it.fontSize * cssPerUnit, kLeastPhoneTextPx - 0.01f) << where;
        }
        EXPECT_LE(TextWidth(it.text, it.fontSize), it.rect.w - kMargin) << where;
        EXPECT_GE(it.rect.x, p.card.x) << where;
        EXPECT_LE(it.rect.x + it.rect.w, p.card.x + p.card.w) << where;
        EXPECT_GE(it.rect.y, p.card.y) << where;
        EXPECT_LE(it.rect.y + it.rect.h, p.card.y + p.card.h) << where;
      }
    }
  }
}

TEST(HowToPlay, ItsButtonsAreAFingertipTallAndSayWhereTheyLead) {
  GameWithSettings g;
  g.view.SetScreen(390, 844);
  g.Frame();
  // The spoken name of the first target of a kind, or an empty string when the view offers none,
  // which then fails the comparison.
  const auto named = [&](Hit::What what) {
    for (const ScreenView::Target& t : g.Targets()) {
      if (t.what != what) continue;
      std::string name;
      g.view.NameOf(t, name);
      return name;
    }
    return std::string();
  };
  EXPECT_EQ(named(Hit::What::OpenHowToPlay), "How to play");
  g.Tap(Hit::What::OpenHowToPlay);
  ASSERT_TRUE(g.view.HowToPlayShowing());
  const int last = g.view.HowToPlayPages() - 1;
  for (int page = 0; page <= last; ++page) {
    const std::vector<ScreenView::Target> targets = g.Targets();
    // The count is the same on every page: at either end Back or Next stays in the list and is
    // only marked as not live.
    ASSERT_EQ(targets.size(), 3u);
    for (const ScreenView::Target& t : targets) {
      std::string name;
      g.view.NameOf(t, name);
      EXPECT_GE(t.rect.h, kFingertip) << name;
      EXPECT_GE(t.rect.w, kFingertip) << name;
      if (t.what == Hit::What::HowToPlayBack) {
        EXPECT_EQ(t.live, page > 0) << page;
      }
      if (t.what == Hit::What::HowToPlayNext) {
        EXPECT_EQ(t.live, page < last) << page;
      }
    }
    EXPECT_EQ(named(Hit::What::HowToPlayNext), "Next page");
    // Also called on the last page, where it must change nothing; the check after the loop would
    // see a page past the end or a return to the first.
    g.view.TurnHowToPlayPage(1);
  }
  EXPECT_EQ(g.view.HowToPlayPage(), last);
  g.Tap(Hit::What::HowToPlayBack);
  EXPECT_EQ(g.view.HowToPlayPage(), last - 1);
}

// Like the settings, the panel is the view's alone: the game runs on
// beneath it, never sees its presses, and takes none of the machine's while
// it shows.
TEST(HowToPlay, OpeningItChangesNothingOfTheGame) {
  GameWithSettings g;
  g.Script("play Idle\n");
  g.Frame();
  // Everything up to the last comparison, the presses, the drawn frame and the keys, must leave
  // the game's snapshot equal to this text.
  const std::string before = WriteSnapshot(g.run.game);
  g.Tap(Hit::What::OpenHowToPlay);
  ASSERT_TRUE(g.view.HowToPlayShowing());
  g.Tap(Hit::What::HowToPlayNext);
  // The middle of Start is where a press would do most to the game. The hit must be the panel's
  // card, and it is then carried out as a real press to show that nothing reaches the machine.
  const Rect start = g.view.TouchTarget(g.run.game.layout.StartButton);
  const Hit onStart = g.view.HitAt(start.x + start.w / 2, start.y + start.h / 2, g.advert);
  EXPECT_EQ(onStart.what, Hit::What::HowToPlayCard);
  Press(onStart, g.view, g.run.game, g.advert, g.run.platform.links);
  g.Frame();
  EXPECT_EQ(WriteSnapshot(g.run.game), before);
  // Escape closes it first, and the I key opens and closes it.
  EXPECT_TRUE(CloseTopmost(g.view, g.run.game, g.advert));
  EXPECT_FALSE(g.view.HowToPlayShowing());
  EXPECT_TRUE(g.view.ToggleHowToPlay());
  // The panel was closed on its second page, so this shows that it opens at the first again.
  EXPECT_EQ(g.view.HowToPlayPage(), 0);
  EXPECT_TRUE(g.view.ToggleHowToPlay());
  EXPECT_FALSE(g.view.HowToPlayShowing());
  EXPECT_EQ(WriteSnapshot(g.run.game), before);
  // The settings stand in its way.
  g.Tap(Hit::What::OpenSettings);
  // False means the key did nothing; opening and closing both gave true above.
  EXPECT_FALSE(g.view.ToggleHowToPlay());
  EXPECT_FALSE(g.view.HowToPlayShowing());
}

}  // namespace
}  // namespace ft::view
