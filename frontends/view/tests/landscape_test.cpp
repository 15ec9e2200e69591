// The machine side by side on a screen wider than tall: the board on the
// left, the reels, display, counters and buttons on the right. On a
// landscape tablet, a landscape phone and a wide desktop window it fills the
// screen, its least text is 11 CSS px or more, every target a fingertip (the
// exchange buttons a step's pitch high) and no two parts overlap that do not
// in the layout; a press lands where a button shows, and the panels stand on
// the screen. A phone on its side too small for that asks to be turned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontends/view/lettering.h"
#include "frontends/view/placement.h"
#include "frontends/view/recall.h"
#include "frontends/view/tests/viewed_game.h"
#include "frontends/view/touch_targets.h"

namespace ft::view {
namespace {

constexpr float kTolerance = 0.01f;

struct Screen {
  const char* name;
  float width, height;  // the safe area, CSS px
  Device device;
};
constexpr Screen kWideScreens[] = {
    {"a 1180 x 820 tablet", 1180, 820, Device::Tablet},
    {"a 1366 x 1024 tablet", 1366, 1024, Device::Tablet},
    {"an 844 x 390 phone", 844, 390, Device::Phone},
    {"a full-screen 1920 x 1080 window", 1920, 1080, Device::Desktop},
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x + kTolerance < b.x + b.w && b.x + kTolerance < a.x + a.w && a.y + kTolerance < b.y + b.h &&
         b.y + kTolerance < a.y + a.h;
}

bool Inside(const Rect& outer, const Rect& r) {
  return r.x >= outer.x - kTolerance && r.y >= outer.y - kTolerance &&
         r.x + r.w <= outer.x + outer.w + kTolerance && r.y + r.h <= outer.y + outer.h + kTolerance;
}

struct Wide : testing::GameWithSettings {
  explicit Wide(const Screen& s) : screen(s) {
    view.SetScreen(s.width, s.height, s.device);
    panels.SetDesign(view.DesignWidth(), view.DesignHeight());
  }
  float Css() const { return UnitsPerDesignUnit(screen.width, screen.height); }
  // The frame with the view's own panels over it, as a front end paints it.
  std::vector<Item> Painted() {
    std::vector<Item> items = Frame();
    panels.AddItems(run.game, advert, items);
    return items;
  }
  Screen screen;
  RecallPanels panels;
  std::vector<FinishedGame> recent;
};

TEST(Landscape, TheMachineFillsAWideScreenSideBySide) {
  for (const Screen& s : kWideScreens) {
    SCOPED_TRACE(s.name);
    Wide v(s);
    ASSERT_TRUE(v.view.Landscape());
    EXPECT_FALSE(v.view.AsksToTurnUpright());
    const float w = v.view.DesignWidth(), h = v.view.DesignHeight();
    EXPECT_EQ(w, kLandscapeWidth);
    // The drawn cabinet: the design as large as fits the safe area.
    const float filled = (w * v.Css()) * (h * v.Css()) / (s.width * s.height);
    EXPECT_GE(filled, 0.8f);
    // Both columns reach down the whole design: the board's panel on the
    // left, the lowest button on the right.
    const Rect board = v.view.Backdrop()[1].rect;
    ASSERT_EQ(v.view.Backdrop()[1].kind, ItemKind::Board);
    EXPECT_LT(board.x + board.w, kDesignWidth);
    EXPECT_GE(board.y + board.h, 0.8f * h);
    const Rect start = v.view.RectOf(&v.run.game.layout.StartButton);
    EXPECT_GE(start.x, kDesignWidth);
    EXPECT_GE(start.y + start.h, 0.9f * h);
    const Rect reels = v.view.ReelWindow(1);
    EXPECT_GE(reels.x, kDesignWidth);
    EXPECT_LT(reels.y, 0.1f * h);
    // The reels' rows grow taller than their windows grow wide: a symbol
    // and the number mark beside it still stand apart inside the window.
    const std::vector<Item>& items = v.Frame();
    for (const Item& mark : items) {
      if (mark.kind != ItemKind::ReelMark) continue;
      const Rect window = v.view.ReelWindow(mark.reel);
      EXPECT_LE(mark.rect.x + mark.rect.w, window.x + window.w);
      for (const Item& symbol : items) {
        if (symbol.kind == ItemKind::ReelSymbol && symbol.id + 1 == mark.id) {
          EXPECT_GE(symbol.rect.x, window.x);
          EXPECT_LE(symbol.rect.x + symbol.rect.w, mark.rect.x) << "a mark over its symbol";
        }
      }
    }
  }
}

// Every part of the machine stands in one column, on the screen, and two
// parts overlap only where they overlap in the layout (a caption on its
// button, a highlight over its reel).
TEST(Landscape, NoTwoPartsOverlapThatDoNotInTheLayout) {
  for (const Screen& s : kWideScreens) {
    SCOPED_TRACE(s.name);
    Wide v(s);
    const Rect screen{0, 0, v.view.DesignWidth(), v.view.DesignHeight()};
    const Rect columns[] = {{0, 0, kDesignWidth, screen.h}, {kDesignWidth, 0, kDesignWidth, screen.h}};
    std::vector<const ControlEntry*> parts;
    for (const ControlEntry& e : v.run.game.layout.entries()) {
      if (e.kind == ControlKind::SymbolImage || e.kind == ControlKind::Panel || e.panel != PanelId::None)
        continue;
      parts.push_back(&e);
      const Rect r = v.view.RectOf(e.control);
      EXPECT_TRUE(r.w > 0 && r.h > 0) << e.name;
      EXPECT_TRUE(Inside(columns[0], r) || Inside(columns[1], r)) << e.name << " leaves its column";
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_EQ(Overlap(v.view.RectOf(parts[i]->control), v.view.RectOf(parts[j]->control)),
                  Overlap(parts[i]->rect, parts[j]->rect))
            << parts[i]->name << " and " << parts[j]->name;
      }
    }
    // The cabinet's own parts: the board and gamble row beside the reels.
    const std::vector<Item>& backdrop = v.view.Backdrop();
    for (const Item& a : backdrop) {
      EXPECT_TRUE(Inside(screen, a.rect)) << static_cast<int>(a.kind);
      for (const Item& b : backdrop) {
        if (a.kind == ItemKind::GamblePanel &&
            (b.kind == ItemKind::ReelFrame || b.kind == ItemKind::LcdBezel)) {
          EXPECT_FALSE(Overlap(a.rect, b.rect));
        }
        if (a.kind == ItemKind::Board && b.kind == ItemKind::ReelFrame) {
          EXPECT_FALSE(Overlap(a.rect, b.rect));
        }
      }
    }
  }
}

// Every target a fingertip of 44 CSS px each way, the exchange buttons the
// full step pitch high; each covers its button and no other, and a press at
// the middle of a drawn button presses it.
TEST(Landscape, EveryTargetIsAFingertipAndPressesWhatIsDrawnThere) {
  for (const Screen& s : kWideScreens) {
    SCOPED_TRACE(s.name);
    Wide v(s);
    const ScreenLayout& l = v.run.game.layout;
    const float least = kLeastTouchCss / v.Css();
    const float pitch = v.view.RectOf(&l.Exchange1[0]).y - v.view.RectOf(&l.Exchange1[1]).y;
    float leastSeen = 1e9f;
    std::vector<const ControlEntry*> buttons;
    for (const ControlEntry& e : l.entries()) {
      if (e.kind == ControlKind::Button && e.panel == PanelId::None) buttons.push_back(&e);
    }
    for (const ControlEntry* e : buttons) {
      const auto& button = *static_cast<const Button*>(e->control);
      const Rect t = v.view.TouchTarget(button), drawn = v.view.RectOf(&button);
      const bool exchange = e->name.rfind("Exchange", 0) == 0;
      EXPECT_GE(t.w, least - kTolerance) << e->name;
      EXPECT_GE(t.h, (exchange ? pitch : least) - kTolerance) << e->name;
      if (!exchange) leastSeen = std::min({leastSeen, t.w, t.h});
      EXPECT_TRUE(Inside(t, drawn)) << e->name;
      for (const ControlEntry* other : buttons) {
        if (other != e) {
          EXPECT_FALSE(Overlap(t, v.view.RectOf(other->control))) << e->name << " " << other->name;
        }
      }
    }
    std::printf("%s: least target %.1f CSS px, least text %.1f CSS px\n", s.name, leastSeen * v.Css(),
                kLeastTextSize * v.Css());
    for (const Item& it : v.Frame()) {
      if (it.kind != ItemKind::Button) continue;
      const Hit hit = v.view.HitAt(it.rect.x + it.rect.w / 2, it.rect.y + it.rect.h / 2, v.advert);
      EXPECT_NE(hit.what, Hit::What::Nothing) << "a drawn button at " << it.rect.x << "," << it.rect.y;
      if (hit.what == Hit::What::Button) {
        EXPECT_TRUE(Inside(v.view.RectOf(hit.button), it.rect));
      }
    }
    const Rect start = v.view.RectOf(&l.StartButton);
    EXPECT_EQ(v.view.HitAt(start.x + start.w / 2, start.y + start.h / 2, v.advert).button, &l.StartButton);
  }
}

struct Overlay {
  const char* name;
  std::function<void(Wide&)> open;
};
const Overlay kOverlays[] = {
    {"the machine", [](Wide&) {}},
    {"the credits", [](Wide& v) { v.run.game.Invoke(Operation::ShowCredits); }},
    {"the rate prompt", [](Wide& v) { v.run.game.layout.RateMyAppCanvas.visible = true; }},
    {"the sound settings", [](Wide& v) { v.Tap(Hit::What::OpenSettings); }},
    {"the house advert", [](Wide& v) { v.advert.ShowDefault(); }},
    {"how to play", [](Wide& v) { v.Tap(Hit::What::OpenHowToPlay); }},
    {"the recall",
     [](Wide& v) {
       // Recorded games, so that WATCH and the host's action show too.
       for (int i = 0; i < 10; ++i)
         v.recent.push_back({1'766'000'000 + i * 3600, 1234 + i, 999, 12, 3, "record"});
       v.panels.SetGameAction("EXPORT", "Export the chosen game");
       v.panels.OpenRecall(v.recent);
     }},
    {"the result card",
     [](Wide& v) {
       v.panels.Watch(v.run.game, v.recent);
       v.run.game.Invoke(Operation::SpinReels);
       v.run.game.shared.gameState = GameState::GoToGameOver;
       v.run.game.Frame(0.02f);
       v.recent.insert(v.recent.begin(), FinishedGame{1'766'100'000, 1234, 999, 12, 3});
       v.panels.Watch(v.run.game, v.recent);
     }},
};

// Each panel over the machine stands on the screen, its words 11 CSS px or
// more and inside its card, its buttons a fingertip and pressed where drawn.
TEST(Landscape, ThePanelsStandOnTheScreenReadableAndPressable) {
  for (const Screen& s : kWideScreens) {
    for (const Overlay& o : kOverlays) {
      SCOPED_TRACE(std::string(o.name) + " on " + s.name);
      Wide v(s);
      v.Frame();
      o.open(v);
      const std::vector<Item> items = v.Painted();
      const Rect screen{0, 0, v.view.DesignWidth(), v.view.DesignHeight()};
      std::size_t top = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(Inside(screen, items[i].rect)) << static_cast<int>(items[i].kind) << " " << items[i].text;
        if (items[i].kind == ItemKind::Card) top = i;
        if (items[i].kind == ItemKind::Text) {
          EXPECT_GE(items[i].fontSize * v.Css(), 11.0f) << items[i].text;
        }
      }
      if (top == 0) continue;
      const Rect card = items[top].rect;
      std::vector<RecallPanels::Target> own;
      v.panels.Targets(v.run.game, v.advert, own);
      for (const RecallPanels::Target& t : own) {
        EXPECT_GE(std::min(t.rect.w, t.rect.h) * v.Css(), kLeastTouchCss - kTolerance) << t.name;
        EXPECT_TRUE(Inside(screen, t.rect)) << t.name;
        for (const RecallPanels::Target& u : own) {
          if (&t != &u) {
            EXPECT_FALSE(Overlap(t.rect, u.rect)) << t.name << " and " << u.name;
          }
        }
      }
      // Words stand on the card, or on a button of the view's own beside it.
      for (std::size_t i = top + 1; i < items.size(); ++i) {
        if (items[i].kind != ItemKind::Text) continue;
        const bool onOwn = std::any_of(own.begin(), own.end(), [&](const RecallPanels::Target& t) {
          return Inside(t.rect, items[i].rect);
        });
        EXPECT_TRUE(Inside(card, items[i].rect) || onOwn) << items[i].text;
      }
      // While the recall or the result card shows, its buttons are the only ones.
      if (v.panels.Showing(v.run.game, v.advert)) continue;
      std::vector<ScreenView::Target> targets = v.Targets();
      if (v.advert.showing()) {
        targets.push_back({nullptr, v.view.AdvertPlayTarget(), Hit::What::AdvertPlay});
        targets.push_back({nullptr, v.view.AdvertCloseTarget(), Hit::What::AdvertClose});
      }
      for (const ScreenView::Target& t : targets) {
        std::string name;
        v.view.NameOf(t, name);
        EXPECT_TRUE(Inside(card, t.rect)) << name;
        EXPECT_GE(t.rect.h * v.Css(), kLeastTouchCss - kTolerance) << name;
        const Hit hit = v.view.HitAt(t.rect.x + t.rect.w / 2, t.rect.y + t.rect.h / 2, v.advert);
        EXPECT_EQ(hit.what, t.what) << name;
        for (const RecallPanels::Target& b : own)
          EXPECT_FALSE(Overlap(t.rect, b.rect)) << name << " " << b.name;
      }
    }
  }
}

// A phone on its side asks to be turned where the safe area leaves text
// under 11 CSS px or a target under 44; a tablet or a desktop never does.
TEST(Landscape, OnlyAPhoneTooSmallOnItsSideAsksToBeTurned) {
  struct Case {
    const char* what;
    float width, height;
    Device device;
    bool asks;
  };
  for (const Case& c : {
           Case{"844 x 390 with no insets: about 12 px letters", 844, 390, Device::Phone, false},
           Case{"844 x 390 with a notch either side and the home bar", 750, 369, Device::Phone, true},
           Case{"844 x 390 with a notch on one side", 797, 369, Device::Phone, false},
           Case{"a small phone on its side", 568, 320, Device::Phone, true},
           Case{"the same safe area on a tablet", 750, 369, Device::Tablet, false},
           Case{"the same safe area in a desktop window", 568, 320, Device::Desktop, false},
           Case{"a phone upright", 320, 568, Device::Phone, false},
           Case{"a square phone screen", 400, 400, Device::Phone, false},
       }) {
    EXPECT_EQ(AsksToTurnUpright(c.width, c.height, c.device), c.asks) << c.what;
  }
  EXPECT_NEAR(kLeastTextSize * UnitsPerDesignUnit(844, 390), 12, 0.2f);
}

// The card stands over a game that takes no press, and goes when the phone
// is turned back; the placement is chosen anew at every turn.
TEST(Landscape, TheTurnCardGoesWhenThePhoneTurnsBack) {
  testing::GameWithSettings upright;
  upright.view.SetScreen(390, 844, Device::Phone);
  testing::GameWithSettings v;
  v.view.SetScreen(750, 369, Device::Phone);
  ASSERT_TRUE(v.view.AsksToTurnUpright());
  EXPECT_TRUE(v.Draws("TURN YOUR PHONE UPRIGHT TO PLAY"));
  EXPECT_TRUE(v.Targets().empty());
  const Rect start = v.view.RectOf(&v.run.game.layout.StartButton);
  EXPECT_EQ(v.view.HitAt(start.x + start.w / 2, start.y + start.h / 2, v.advert).what, Hit::What::Nothing);

  const int placement = v.view.placement();
  v.view.SetScreen(390, 844, Device::Phone);
  EXPECT_GT(v.view.placement(), placement);
  EXPECT_FALSE(v.view.AsksToTurnUpright());
  EXPECT_FALSE(v.view.Landscape());
  EXPECT_FALSE(v.Draws("TURN YOUR PHONE UPRIGHT TO PLAY"));
  EXPECT_EQ(v.view.DesignHeight(), upright.view.DesignHeight());
  const std::vector<ControlEntry>& entries = v.run.game.layout.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Rect a = v.view.RectOf(entries[i].control);
    const Rect b = upright.view.RectOf(upright.run.game.layout.entries()[i].control);
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) << entries[i].name;
  }
  EXPECT_EQ(v.view.HitAt(start.x + start.w / 2, start.y + start.h / 2, v.advert).what, Hit::What::Nothing)
      << "the wide place of Start presses nothing upright";
}

// The view places the machine side by side; the layout the game reads stays.
TEST(Landscape, PlacingSideBySideChangesNothingTheGameReads) {
  testing::GameWithSettings v;
  std::vector<Rect> before;
  for (const ControlEntry& e : v.run.game.layout.entries()) before.push_back(e.rect);
  v.view.SetScreen(1180, 820, Device::Tablet);
  std::size_t i = 0;
  for (const ControlEntry& e : v.run.game.layout.entries()) {
    const Rect& was = before[i++];
    EXPECT_TRUE(e.rect.x == was.x && e.rect.y == was.y && e.rect.w == was.w && e.rect.h == was.h) << e.name;
  }
}

}  // namespace
}  // namespace ft::view
