// Every text fits its box: on every placement the view makes (phone, tall
// phone, tablet, landscape tablet) and under every panel (the credits, the
// rate prompt, the sound settings, each page of how to play, the house
// advert, the recall and the result card), each one-line text is narrower
// than its place by a margin, by the view's own letter widths, no two texts
// drawn over one another, and
// every button a panel offers is at least 44 CSS px tall on a 390 px phone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontends/view/lettering.h"
#include "frontends/view/panel_reading.h"
#include "frontends/view/recall.h"
#include "frontends/view/tests/viewed_game.h"

namespace ft::view {
namespace {

constexpr float kMargin = 10;

struct Placement {
  const char* name;
  float width, height;  // CSS px
};
constexpr Placement kPlacements[] = {
    {"phone", 360, 640},
    {"tall phone", 390, 844},
    {"tablet", 768, 1024},
    {"landscape tablet", 1024, 768},
    {"wide landscape tablet", 1180, 820},
    {"large landscape tablet", 1366, 1024},
    {"landscape phone", 844, 390},
};

// Where a one-line text's letters stand: centred in its place, as tall as
// the letter size.
Rect Drawn(const Item& it) {
  const float w = TextWidth(it.text, it.fontSize);
  return {it.rect.x + (it.rect.w - w) / 2, it.rect.y + (it.rect.h - it.fontSize) / 2, w, it.fontSize};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Panel {
  const char* name;
  std::function<void(testing::GameWithSettings&, RecallPanels&, std::vector<FinishedGame>&)> open;
};

std::vector<FinishedGame> TenGames() {
  std::vector<FinishedGame> games;
  for (int i = 0; i < 10; ++i) games.push_back({1'766'000'000 + i * 3600, 1234 + i, 999, 12, 3});
  return games;
}

const Panel kPanels[] = {
    {"the credits", [](auto& v, auto&, auto&) { v.run.game.Invoke(Operation::ShowCredits); }},
    {"the rate prompt", [](auto& v, auto&, auto&) { v.run.game.layout.RateMyAppCanvas.visible = true; }},
    {"the sound settings", [](auto& v, auto&, auto&) { v.Tap(Hit::What::OpenSettings); }},
    {"how to play, page 1",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(0);
     }},
    {"how to play, page 2",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(1);
     }},
    {"how to play, page 3",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(2);
     }},
    {"how to play, page 4",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(3);
     }},
    {"how to play, page 5",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(4);
     }},
    {"how to play, page 6",
     [](auto& v, auto&, auto&) {
       v.Tap(Hit::What::OpenHowToPlay);
       v.view.TurnHowToPlayPage(5);
     }},
    {"the house advert", [](auto& v, auto&, auto&) { v.advert.ShowDefault(); }},
    {"the recall",
     [](auto&, auto& panels, auto& recent) {
       recent = TenGames();
       panels.OpenRecall(recent);
     }},
    {"the result card",
     [](auto& v, auto& panels, auto& recent) {
       recent = TenGames();
       panels.Watch(v.run.game, recent);
       v.run.game.Invoke(Operation::SpinReels);
       v.run.game.shared.bank = 1234;
       v.run.game.tally.bestWin = 999;
       v.run.game.tally.featuresWon = 12;
       v.run.game.shared.gameState = GameState::GoToGameOver;
       v.run.game.Frame(0.02f);
       recent.insert(recent.begin(), FinishedGame{1'766'100'000, 1234, 999, 12, 3});
       panels.Watch(v.run.game, recent);
     }},
};

// A game in front of its view on a screen of this size (CSS px), a frame
// drawn, then the panel opened and drawn: the view's items with its own
// panels' over them.
struct ShownPanel {
  ShownPanel(const Panel& panel, float width, float height, Device device = Device::Desktop) {
    v.view.SetScreen(width, height, device);
    panels.SetDesignHeight(v.view.DesignHeight());
    v.Frame();
    panel.open(v, panels, recent);
    items = v.Frame();
    panels.AddItems(v.run.game, v.advert, items);
  }
  testing::GameWithSettings v;
  RecallPanels panels;
  std::vector<FinishedGame> recent;
  std::vector<Item> items;
};

TEST(TextFits, EveryTextOfEveryPanelAndPlacementFitsItsBox) {
  for (const Placement& placement : kPlacements) {
    for (const Panel& panel : kPanels) {
      const ShownPanel shown(panel, placement.width, placement.height);
      const std::vector<Item>& items = shown.items;
      const std::string where = std::string(panel.name) + " on a " + placement.name;
      // Texts are compared with the others of the topmost panel, which
      // hides what lies under its card.
      std::size_t top = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == ItemKind::Card || items[i].kind == ItemKind::Dim) top = i;
      }
      std::vector<const Item*> lines;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.kind != ItemKind::Text || it.text.empty() || it.wrapWidth > 0) continue;
        EXPECT_LE(TextWidth(it.text, it.fontSize), it.rect.w - kMargin) << where << ": \"" << it.text << "\"";
        if (i > top) lines.push_back(&it);
      }
      for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
          EXPECT_FALSE(Overlap(Drawn(*lines[i]), Drawn(*lines[j])))
              << where << ": \"" << lines[i]->text << "\" and \"" << lines[j]->text << "\" overlap";
        }
      }
    }
  }
}

// A fingertip's 44 CSS px on a 390 px wide phone, in design units.
constexpr float kFingertip = 44 * kDesignWidth / 390;

TEST(TextFits, EveryButtonOfEveryPanelIsAFingertipTallOnAPhone) {
  for (const Panel& panel : kPanels) {
    ShownPanel shown(panel, 390, 844);
    auto& [v, panels, recent, items] = shown;
    std::vector<RecallPanels::Target> own;
    panels.Targets(v.run.game, v.advert, own);
    for (const RecallPanels::Target& t : own) EXPECT_GE(t.rect.h, kFingertip) << panel.name << ": " << t.name;
    if (!own.empty()) continue;
    std::vector<ScreenView::Target> targets = v.Targets();
    for (const ScreenView::Target& t : targets) {
      std::string name;
      v.view.NameOf(t, name);
      EXPECT_GE(t.rect.h, kFingertip) << panel.name << ": " << name;
    }
  }
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// A screen reader gets the same panel as the eye, upright and side by side:
// every word drawn on the topmost panel's card, other than its buttons'
// captions (the buttons have names of their own), is in what is read of it,
// under the panel's own title; and exactly one of the controls a front end
// offers closes it (or goes on from it), where the keyboard's focus goes.
// The card that asks a phone on its side to be turned upright is read too;
// nothing closes it but turning the phone.
TEST(PanelReading, EveryPanelIsReadWordForWordWithOneControlThatClosesIt) {
  struct Screen {
    float width, height;
    Device device;
  };
  const Panel turnCard{"the card that asks to turn the phone", [](auto&, auto&, auto&) {}};
  std::vector<std::pair<const Panel*, Screen>> cases;
  for (const Panel& panel : kPanels) {
    cases.push_back({&panel, {390, 844, Device::Phone}});
    cases.push_back({&panel, {1180, 820, Device::Tablet}});
  }
  cases.push_back({&turnCard, {568, 320, Device::Phone}});
  for (const auto& [panel, screen] : cases) {
    ShownPanel shown(*panel, screen.width, screen.height, screen.device);
    auto& [v, panels, recent, items] = shown;
    const std::string where = std::string(panel->name) + " on " + std::to_string(int(screen.width)) + "x" +
                              std::to_string(int(screen.height));
    PanelReading reading;
    ReadShownPanel(v.view, panels, v.run.game, v.advert, reading);
    ASSERT_NE(reading.kind, PanelKind::None) << where;
    EXPECT_FALSE(reading.title().empty()) << where;
    if (reading.columns > 0) {
      EXPECT_EQ(reading.cells.size() % static_cast<std::size_t>(reading.columns), 0u) << where;
    }

    std::vector<std::string_view> read = reading.lines;
    read.insert(read.end(), reading.cells.begin(), reading.cells.end());
    read.push_back(reading.title());
    std::size_t top = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind == ItemKind::Card) top = i;
    }
    std::vector<Rect> buttons;
    for (std::size_t i = top; i < items.size(); ++i) {
      if (items[i].kind == ItemKind::Button) buttons.push_back(items[i].rect);
    }
    for (std::size_t i = top; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.kind != ItemKind::Text || it.text.empty()) continue;
      if (std::any_of(buttons.begin(), buttons.end(), [&](const Rect& b) { return Inside(it.rect, b); }))
        continue;
      // A wrapped paragraph is drawn a line at a time.
      const auto holds = [&](std::string_view r) { return r.find(it.text) != std::string_view::npos; };
      EXPECT_TRUE(std::any_of(read.begin(), read.end(), holds))
          << where << ": \"" << it.text << "\" is drawn but not read";
    }

    // The controls a front end offers: the view's panels' alone while they
    // show, else the machine's and its panels' with them.
    std::vector<RecallPanels::Target> own;
    panels.Targets(v.run.game, v.advert, own);
    int closing =
        static_cast<int>(std::count_if(own.begin(), own.end(), [](const auto& t) { return t.closes; }));
    if (!panels.Showing(v.run.game, v.advert)) {
      const std::vector<ScreenView::Target> targets = v.Targets();
      closing += static_cast<int>(
          std::count_if(targets.begin(), targets.end(), [](const auto& t) { return t.closes; }));
    }
    EXPECT_EQ(closing, reading.kind == PanelKind::TurnUpright ? 0 : 1) << where;
  }
}

}  // namespace
}  // namespace ft::view
