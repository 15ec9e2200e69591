// The view of a headless game: what it draws, which of it is lit, and what
// a point presses.

#include "frontends/view/screen_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <sstream>
#include <string>

#include "frontends/view/keys.h"
#include "frontends/view/tests/viewed_game.h"
#include "players/headless_game.h"
#include "script/script_runner.h"

namespace ft::view {
namespace {

// A headless game with its advert and view, for tests that change the game or its layout and then
// look at what the view draws. Frame() draws anew at each call, and ItemsOf and DrawnAs go through
// it, so a change made just before them already shows.
struct ViewedGame {
  explicit ViewedGame(std::uint64_t seed = 1) : run(seed), view(run.game) { advert.ArtLoaded(); }

  Game& game() { return run.game; }
  ScreenLayout& layout() { return run.game.layout; }
  // Hands on the view's own reference. A test that compares two frames copies the first.
  const std::vector<Item>& Frame() { return view.Frame(advert); }
  // Plays the script's lines against this game (seed, play STATE, set, ...).
  void Script(const std::string& text) { testing::PlayScript(run, text); }
  // The items drawn for a control (its own and its caption's).
  std::vector<Item> ItemsOf(const void* control) {
    // Items carry no pointer to their control here, so they are found by place: a control's face
    // and its caption share the exact rectangle that RectOf gives.
    std::vector<Item> found;
    const Rect r = view.RectOf(control);
    for (const Item& it : Frame()) {
      if (it.rect.x == r.x && it.rect.y == r.y && it.rect.w == r.w && it.rect.h == r.h) found.push_back(it);
    }
    return found;
  }
  // The first item of that kind at the control's place, or null when none is drawn. The height is
  // not compared, so an item of another height at the same corner and width matches too. The
  // pointer leads into the frame just drawn: read it before drawing the next.
  const Item* DrawnAs(const void* control, ItemKind kind) {
    const Rect r = view.RectOf(control);
    for (const Item& it : Frame()) {
      if (it.kind == kind && it.rect.x == r.x && it.rect.y == r.y && it.rect.w == r.w) return &it;
    }
    return nullptr;
  }

  // Must stay declared before view: members are built in this order, and view is constructed from
  // run.game.
  script::HeadlessGame run;
  HouseAdvert advert;
  ScreenView view;
};

// A point written as a Rect of no size; callers read its x and y.
Rect Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2, 0, 0}; }

TEST(ControlTable, KnowsEveryControlOfTheLayoutAsWhatItIs) {
  script::HeadlessGame run;
  const std::vector<EntryRole> roles = RolesOf(run.game.layout);
  const std::vector<ControlEntry>& entries = run.game.layout.entries();
  // Roles and entries are matched by index below, so a difference in length must end the test
  // here.
  ASSERT_EQ(roles.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // An entry without a known role ends the test before its look is read.
    ASSERT_TRUE(roles[i].known) << entries[i].name;
    const Look look = roles[i].role.look;
    const bool button = look == Look::MachineButton || look == Look::BoardButton ||
                        look == Look::PanelButton || look == Look::ExchangeButton;
    // The comparisons are equalities, so they hold both ways: a button with another look fails,
    // and so does a label with a button's look.
    EXPECT_EQ(button, entries[i].kind == ControlKind::Button) << entries[i].name;
    EXPECT_EQ(look == Look::PanelCard, entries[i].kind == ControlKind::Panel) << entries[i].name;
    EXPECT_EQ(look == Look::ReelSymbol, entries[i].kind == ControlKind::SymbolImage) << entries[i].name;
    // A button's look also depends on where it stands: PanelButton goes with a button that belongs
    // to a panel, and the other three looks with buttons whose panel is None.
    EXPECT_EQ(look == Look::PanelButton, button && entries[i].panel != PanelId::None) << entries[i].name;
  }
}

// Each controller's own named colours say lit or unlit: the same half-white
// is an unlit symbol lamp on the board, and the reels' half-yellow is a lit
// highlight while their transparent white is an unlit one.
TEST(ControlTable, LitFollowsTheNamedColoursOfTheControlsController) {
  script::HeadlessGame run;
  const ReelControllerScript& reel = run.game.reel;
  const TrailControllerScript& board = run.game.board;
  struct Case {
    Palette palette;
    Color color;
    bool lit;
  };
  // The colours are read from the controllers instead of written out, so the table follows them if
  // they are retuned. The last row has no palette, and there even opaque black counts as lit.
  const Case cases[] = {
      {Palette::ReelButton, reel.redDark, false},
      {Palette::ReelButton, reel.redLight, true},
      {Palette::BoardButton, board.redDarkButton, false},
      {Palette::BoardButton, board.redLight, true},
      {Palette::Trail1, board.blueDark, false},
      {Palette::Trail1, board.blueLight, true},
      {Palette::Trail2, board.redDark, false},
      {Palette::Trail2, board.redLight, true},
      {Palette::Trail3, board.greenDark, false},
      {Palette::Trail3, board.greenLight, true},
      {Palette::GambleStep, board.greenDark, false},
      {Palette::GambleStep, board.greenLight, true},
      {Palette::SymbolLamp, board.alphaHalf, false},
      {Palette::SymbolLamp, board.alphaNone, true},
      {Palette::Exchange, board.alphaHalf, false},
      {Palette::Exchange, board.alphaNone, true},
      {Palette::Highlight, reel.alphaFull, false},
      {Palette::Highlight, reel.alphaHalf, true},
      {Palette::Title, board.redDark, false},
      {Palette::Title, board.redLight, true},
      // A colour its controller never gives is not lit, however bright.
      {Palette::Trail1, Color{1, 1, 1, 1}, false},
      {Palette::SymbolLamp, reel.alphaHalf, false},
      {Palette::None, Color{0, 0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLit(c.palette, c.color, run.game), c.lit)
        << "palette " << static_cast<int>(c.palette) << " colour " << c.color.r << "," << c.color.g << ","
        << c.color.b << "," << c.color.a;
  }
}

TEST(ScreenView, TheStartScreenDrawsTheMachineWithoutItsHiddenExchanges) {
  ViewedGame v;
  v.Frame();
  EXPECT_NE(v.DrawnAs(&v.layout().StartButton, ItemKind::Button), nullptr);
  EXPECT_NE(v.DrawnAs(&v.layout().LCDText, ItemKind::DotDisplay), nullptr);
  EXPECT_NE(v.DrawnAs(&v.layout().TrailStepImage(2, 1), ItemKind::Lamp), nullptr);
  EXPECT_NE(v.DrawnAs(&v.layout().SymbolLamps[0][0], ItemKind::SymbolLamp), nullptr);
  // The hidden exchanges still have a place in the layout, as RectOf is asked for it, but no item
  // may be drawn there.
  for (const Button& b : v.layout().Exchange1) EXPECT_TRUE(v.ItemsOf(&b).empty());
  // Nothing of a hidden panel is drawn.
  EXPECT_EQ(v.DrawnAs(&v.layout().CreditsCanvas, ItemKind::Card), nullptr);
  EXPECT_EQ(v.DrawnAs(&v.layout().RateButton, ItemKind::Button), nullptr);
  // Three reels of three symbols and a bit, each cut to its window.
  int symbols = 0;
  for (const Item& it : v.Frame()) {
    if (it.kind != ItemKind::ReelSymbol) continue;
    ++symbols;
    const Rect w = v.view.ReelWindow(it.reel);
    // The symbol must reach into its window: its top above the window's lower edge and its bottom
    // below the upper one. A symbol scrolled wholly out of sight must not be drawn.
    EXPECT_EQ(it.clip.x, w.x);
    EXPECT_LT(it.rect.y, w.y + w.h);
    EXPECT_GT(it.rect.y + it.rect.h, w.y);
  }
  // Nine is three full symbols on three reels; fifteen leaves room for up to five a reel, as
  // symbols between stops are cut at both edges.
  EXPECT_GE(symbols, 9);
  EXPECT_LE(symbols, 15);
}

TEST(ScreenView, TheMessageLineShowsTheDotsOfItsText) {
  ViewedGame v;
  v.layout().LCDText.text = "HI";
  const Item* lcd = v.DrawnAs(&v.layout().LCDText, ItemKind::DotDisplay);
  ASSERT_NE(lcd, nullptr);
  // The item holds an index into the view's displays, not the dots themselves. The reference d is
  // read again after a later frame, so the display has to be refilled in place.
  const DotDisplay& d = v.view.Displays()[static_cast<std::size_t>(lcd->dots)];
  EXPECT_EQ(d.text(), "HI");
  int lit = 0;
  for (int c = 0; c < d.columns(); ++c) {
    for (int r = 0; r < DotDisplay::kRows; ++r) lit += d.Lit(c, r) ? 1 : 0;
  }
  // The expected count is taken from the font: each set bit in a glyph's row is one dot. Equal
  // totals mean that both letters are wholly on the display and nothing else is lit, though not
  // where the dots stand.
  int glyphDots = 0;
  for (char32_t c : {U'H', U'I'}) {
    for (std::uint8_t row : GlyphFor(c)) glyphDots += std::popcount(row);
  }
  EXPECT_EQ(lit, glyphDots);
  v.layout().LCDText.visible = false;
  // Drawn by hand because d is read directly, with no DrawnAs to redraw first. Hiding the line
  // must empty its display, not leave the old text in it.
  v.Frame();
  EXPECT_EQ(d.text(), "");
}

// On an offer of the cash trail its lamps are lit up to the offered step and
// dark above it, as the board coloured them.
TEST(ScreenView, ATrailOnOfferIsLitToItsStep) {
  ViewedGame v;
  v.Script("seed 1\nplay Trail2\nframes 20\n");
  const int value = v.game().shared.trail2;
  // From 6 up the lit part takes in both sorts of lamp used below, the images of steps 1 to 5 and
  // the labels from 6 on. With a value of 6, steps 1 to 6 are lit and 7 to 16 dark.
  ASSERT_GE(value, 6);
  for (int k = 1; k <= 16; ++k) {
    // The two arms are pointers to different control types, so both are cast to void pointers,
    // which is what DrawnAs takes.
    const void* lamp = k <= 5 ? static_cast<const void*>(&v.layout().TrailStepImage(2, k))
                              : static_cast<const void*>(&v.layout().TrailStepLabel(2, k));
    const Item* it = v.DrawnAs(lamp, ItemKind::Lamp);
    ASSERT_NE(it, nullptr) << k;
    EXPECT_EQ(it->lit, k <= value) << "step " << k;
  }
}

TEST(ScreenView, ButtonsAreLitInTheLightHalfOfTheirFlash) {
  ViewedGame v;
  // Each button gets a colour of its own controller, the reels' for Start and the board's for Hi,
  // since a colour from elsewhere would not count as lit.
  v.layout().StartButton.image.color = v.game().reel.redLight;
  v.layout().HiButton.image.color = v.game().board.redDarkButton;
  EXPECT_TRUE(v.DrawnAs(&v.layout().StartButton, ItemKind::Button)->lit);
  EXPECT_FALSE(v.DrawnAs(&v.layout().HiButton, ItemKind::Button)->lit);
}

TEST(ScreenView, APanelIsDrawnOverTheMachineAndTheAdvertOverThePanel) {
  ViewedGame v;
  v.game().Invoke(Operation::ShowCredits);
  ASSERT_TRUE(v.layout().CreditsCanvas.visible);
  v.advert.ShowDefault();
  const std::vector<Item>& items = v.Frame();
  // The index of the first such item in drawing order, or the size of the list when there is none.
  auto firstOf = [&](ItemKind kind, Art art) {
    return std::find_if(items.begin(), items.end(),
                        [&](const Item& it) { return it.kind == kind && it.art == art; }) -
           items.begin();
  };
  const auto panel = firstOf(ItemKind::Card, Art::PanelCard);
  const auto advert = firstOf(ItemKind::Card, Art::AdvertCard);
  const auto start = firstOf(ItemKind::Button, Art::Button);
  // Checking the advert alone is enough: the two comparisons below put the button and the panel
  // before it, so they were found as well.
  ASSERT_LT(advert, static_cast<std::ptrdiff_t>(items.size()));
  EXPECT_LT(start, panel);
  EXPECT_LT(panel, advert);
  // The shade comes directly before its card, so it darkens all that was drawn earlier and leaves
  // the card bright. The index cannot fall below zero, as the Start button precedes the panel.
  EXPECT_EQ(items[static_cast<std::size_t>(panel - 1)].kind, ItemKind::Dim);
  EXPECT_EQ(items[static_cast<std::size_t>(advert - 1)].kind, ItemKind::Dim);
}

TEST(ScreenView, TheAdvertsCloseButtonCountsDownThenCloses) {
  ViewedGame v;
  v.advert.ShowDefault();
  // Finds the caption by the button's top edge and copies it, so the string outlives the frame it
  // came from. It is empty if no text stands there.
  auto closeText = [&] {
    for (const Item& it : v.Frame()) {
      if (it.kind == ItemKind::Text && it.rect.y == v.view.AdvertCloseButton().y) return std::string(it.text);
    }
    return std::string();
  };
  EXPECT_EQ(closeText(), "CLOSE IN 2");
  v.advert.Advance(1.5f);
  // The count rounds up: after 1.5 of the 2 seconds, the half second left still reads 1. Both
  // steps are exact in a float, so the next one reaches 2 exactly.
  EXPECT_EQ(closeText(), "CLOSE IN 1");
  v.advert.Advance(0.5f);
  EXPECT_EQ(closeText(), "CLOSE");
}

// The same item keeps its id from frame to frame, and no two items of a
// frame share one.
TEST(ScreenView, ItemsKeepTheirIdsAcrossFrames) {
  ViewedGame v;
  // An offer, the credits and the advert together put items of the machine, a panel and the advert
  // in one frame.
  v.Script("seed 3\nplay Trail2\n");
  v.game().Invoke(Operation::ShowCredits);
  v.advert.ShowDefault();
  // A copy, so that drawing the second frame cannot change what it is compared with.
  const std::vector<Item> first = v.Frame();
  std::vector<int> ids;
  for (const Item& it : first) ids.push_back(it.id);
  // Sorting brings equal ids side by side for adjacent_find. It works on the separate list of ids,
  // so first keeps its drawing order for the comparison by index.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  const std::vector<Item>& second = v.Frame();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].id, first[i].id);
}

TEST(ScreenView, EveryControlSitsOnTheScreen) {
  ViewedGame v;
  const Rect screen{0, 0, kDesignWidth, kDesignHeight};
  for (const ControlEntry& e : v.layout().entries()) {
    // Reel symbols are left out because they are cut to their reel's window and may reach past it.
    if (e.kind == ControlKind::SymbolImage) continue;
    const Rect r = v.view.RectOf(e.control);
    EXPECT_GT(r.w, 0) << e.name;
    // The far edges are compared with <=, so a control may end exactly at the screen's edge.
    EXPECT_TRUE(screen.Contains(r.x, r.y) && r.x + r.w <= screen.w && r.y + r.h <= screen.h) << e.name;
  }
  // A pointer that is no control gets a rectangle of no width, so the width check above also shows
  // that the view knows the control.
  EXPECT_EQ(v.view.RectOf(&v).w, 0);
}

// --- Presses ------------------------------------------------------------------

TEST(HitTest, APointOnAVisibleButtonPressesIt) {
  ViewedGame v;
  ScreenLayout& l = v.layout();
  for (const Button* b : {&l.StartButton, &l.Hold1Button, &l.Hold3Button, &l.CollectButton, &l.HiButton,
                          &l.StepButton, &l.BoardCollectButton}) {
    const Rect c = Centre(v.view.TouchTarget(*b));
    EXPECT_EQ(v.view.HitAt(c.x, c.y, v.advert), (Hit{Hit::What::Button, b}));
  }
  // A hidden exchange button, the reels and the gaps press nothing.
  const Rect exchange = Centre(v.view.RectOf(&l.Exchange1[3]));
  // A default Hit means that the point presses nothing.
  EXPECT_EQ(v.view.HitAt(exchange.x, exchange.y, v.advert), Hit{});
  const Rect reel = Centre(v.view.ReelWindow(2));
  EXPECT_EQ(v.view.HitAt(reel.x, reel.y, v.advert), Hit{});
  EXPECT_EQ(v.view.HitAt(-5, 10, v.advert), Hit{});
}

TEST(HitTest, AShownPanelTakesThePressesThatLandOnIt) {
  ViewedGame v;
  ScreenLayout& l = v.layout();
  v.game().Invoke(Operation::ShowCredits);
  const Rect close = Centre(v.view.TouchTarget(l.CreditsCloseButton));
  EXPECT_EQ(v.view.HitAt(close.x, close.y, v.advert), (Hit{Hit::What::Button, &l.CreditsCloseButton}));
  // The card swallows a press on a machine's button that it covers; the
  // Start button outside it still plays.
  const Rect hi = Centre(v.view.TouchTarget(l.HiButton));
  // Without this the next check could pass or fail for the wrong reason: Hi has to lie under the
  // card for the card to swallow its press.
  ASSERT_TRUE(v.view.PanelCard(PanelId::Credits).Contains(hi.x, hi.y));
  EXPECT_EQ(v.view.HitAt(hi.x, hi.y, v.advert), Hit{Hit::What::PanelCard});
  const Rect start = Centre(v.view.TouchTarget(l.StartButton));
  EXPECT_EQ(v.view.HitAt(start.x, start.y, v.advert), (Hit{Hit::What::Button, &l.StartButton}));
  // Pressing close hides the panel through the game's bindings.
  Press(v.view.HitAt(close.x, close.y, v.advert), v.game(), v.advert, v.run.platform.links);
  EXPECT_FALSE(l.CreditsCanvas.visible);
}

TEST(HitTest, TheAdvertTakesEveryPressWhileItShows) {
  ViewedGame v;
  v.advert.ShowDefault();
  const Rect start = Centre(v.view.TouchTarget(v.layout().StartButton));
  // Unlike the credits card, which leaves Start playable beside it, the advert blocks the whole
  // machine.
  EXPECT_EQ(v.view.HitAt(start.x, start.y, v.advert), Hit{});
  const Rect play = Centre(v.view.AdvertPlayButton());
  const Hit playHit = v.view.HitAt(play.x, play.y, v.advert);
  EXPECT_EQ(playHit.what, Hit::What::AdvertPlay);
  // The headless platform records the links it is asked to open, so the test can read which page
  // the press led to.
  Press(playHit, v.game(), v.advert, v.run.platform.links);
  ASSERT_EQ(v.run.platform.links.opened.size(), 1u);
  EXPECT_EQ(v.run.platform.links.opened[0], v.game().game.links().otherGamePage);
  // Close works only once the advert may be closed.
  const Rect close = Centre(v.view.AdvertCloseButton());
  // No time has passed since ShowDefault, so this press must leave the advert up. The same point
  // closes it once the full wait has been advanced.
  Press(v.view.HitAt(close.x, close.y, v.advert), v.game(), v.advert, v.run.platform.links);
  EXPECT_TRUE(v.advert.showing());
  v.advert.Advance(HouseAdvert::kSecondsBeforeClose);
  Press(v.view.HitAt(close.x, close.y, v.advert), v.game(), v.advert, v.run.platform.links);
  EXPECT_FALSE(v.advert.showing());
}

TEST(HitTest, EscapeClosesTheAdvertThenThePanelThenNothing) {
  ViewedGame v;
  v.game().Invoke(Operation::ShowCredits);
  v.advert.ShowDefault();
  // The result says whether there was something to close. No time was advanced first: Escape
  // closes the advert at once, while its own button waits for the countdown.
  EXPECT_TRUE(CloseTopmost(v.game(), v.advert));
  EXPECT_FALSE(v.advert.showing());
  EXPECT_TRUE(v.layout().CreditsCanvas.visible);
  EXPECT_TRUE(CloseTopmost(v.game(), v.advert));
  EXPECT_FALSE(v.layout().CreditsCanvas.visible);
  EXPECT_FALSE(CloseTopmost(v.game(), v.advert));
}

TEST(HitTest, NoTwoPressableTargetsOverlap) {
  ViewedGame v;
  v.Script("seed 1\nplay Trail2\nframes 20\n");
  std::vector<ScreenView::Target> targets;
  v.view.PressableTargets(v.advert, targets);
  ASSERT_GT(targets.size(), 9u);  // the machine's buttons and the dealt exchanges
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Starting at i + 1 compares each pair once and no target with itself.
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Rect& a = targets[i].rect;
      const Rect& b = targets[j].rect;
      // The comparisons are strict, so targets that merely touch do not overlap: with one spanning
      // 0 to 10 and the next 10 to 20, 10 < 10 is false.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
}

// Every keyboard presses the same buttons: each key its own, and no other.
TEST(Keys, EachMachineKeyPressesItsButton) {
  script::HeadlessGame run;
  const ScreenLayout& l = run.game.layout;
  const std::pair<char, const Button*> keys[] = {
      {' ', &l.StartButton}, {'\r', &l.StartButton},  {'1', &l.Hold1Button},        {'2', &l.Hold2Button},
      {'3', &l.Hold3Button}, {'c', &l.CollectButton}, {'x', &l.BoardCollectButton}, {'h', &l.HiButton},
      {'l', &l.LoButton},    {'s', &l.StepButton}};
  for (const auto& [key, button] : keys) EXPECT_EQ(ButtonForKey(l, key), button) << key;
  // Keys are matched by case, so a capital C presses nothing although c collects. Escape has no
  // button either; closing what is on top is the work of CloseTopmost.
  for (char other : {'a', '4', 'C', '\0', '\x1b'}) EXPECT_EQ(ButtonForKey(l, other), nullptr) << other;
}

}  // namespace
}  // namespace ft::view
