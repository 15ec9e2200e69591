// Touch targets: every button of the machine, the panels and the advert
// gets room for a fingertip on a 390 px wide phone, where there is room,
// and no target reaches over another button's.

#include "frontends/view/touch_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontends/view/screen_view.h"
#include "players/headless_game.h"

namespace ft::view {
namespace {

// Checks touch targets at two levels. The first two tests start a headless game, sort the layout's
// buttons into groups and ask the view for each one's target: one checks size, bounds and cover of
// the own button, the other compares each pair within a group. The last two skip the game and give
// EnlargeTouchTargets hand-made rectangles with a least size of 120, so their expected numbers
// don't depend on the layout.
constexpr float kTolerance = 0.01f;

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x + kTolerance && outer.y <= inner.y + kTolerance &&
         outer.x + outer.w >= inner.x + inner.w - kTolerance &&
         outer.y + outer.h >= inner.y + inner.h - kTolerance;
}

// Shared edges don't count: the rectangles must intrude on each other by more than the tolerance
// on both axes, so targets that meet at a halfway line pass.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x + kTolerance < b.x + b.w && b.x + kTolerance < a.x + a.w && a.y + kTolerance < b.y + b.h &&
         b.y + kTolerance < a.y + a.h;
}

struct Group {
  std::string name;
  // Points into the layout's own entries, so a group must not outlive the layout.
  std::vector<const ControlEntry*> buttons;
  Rect bounds;
};

// The buttons of the layout in the groups that can be pressed together.
std::vector<Group> Groups(const ScreenLayout& layout, const ScreenView& view) {
  // The order matters: an entry's panel number is used below as the index into this list.
  std::vector<Group> groups = {{"machine", {}, {0, 0, kDesignWidth, kDesignHeight}},
                               {"credits", {}, view.PanelCard(PanelId::Credits)},
                               {"rate prompt", {}, view.PanelCard(PanelId::RateMyApp)}};
  for (const ControlEntry& e : layout.entries()) {
    if (e.kind == ControlKind::Button) groups[static_cast<std::size_t>(e.panel)].buttons.push_back(&e);
  }
  return groups;
}

TEST(TouchTargets, EveryButtonOfTheGameHasRoomForAFingertip) {
  script::HeadlessGame run;
  const ScreenView view(run.game);
  const float stepPitch =
      std::fabs(view.RectOf(&run.game.layout.Exchange1[1]).y - view.RectOf(&run.game.layout.Exchange1[0]).y);
  int enlarged = 0;
  for (const Group& g : Groups(run.game.layout, view)) {
    // An empty group would let the loops below pass without checking anything.
    ASSERT_FALSE(g.buttons.empty()) << g.name;
    for (const ControlEntry* e : g.buttons) {
      // The cast holds because Groups keeps only entries of kind Button.
      const Rect t = view.TouchTarget(*static_cast<const Button*>(e->control));
      EXPECT_TRUE(Covers(t, view.RectOf(e->control))) << e->name << " is not inside its own target";
      EXPECT_TRUE(Covers(g.bounds, t)) << e->name << "'s target leaves the " << g.name;
      EXPECT_GE(t.w, kLeastTouchTarget - kTolerance) << e->name;
      // The exchange buttons stand one trail step apart: each has that step.
      const bool exchange = e->name.rfind("Exchange", 0) == 0;
      // Neighbours one step apart each grow only to the halfway line, and the two halves with the
      // button between them add up to one step.
      EXPECT_GE(t.h, exchange ? stepPitch - kTolerance : kLeastTouchTarget - kTolerance) << e->name;
      enlarged += t.w > view.RectOf(e->control).w || t.h > view.RectOf(e->control).h ? 1 : 0;
    }
  }
  EXPECT_GT(enlarged, 20) << "the small buttons grow";
  // The advert's two buttons are in none of the groups, so they are checked here.
  const Rect play = view.AdvertPlayTarget(), close = view.AdvertCloseTarget();
  EXPECT_TRUE(Covers(play, view.AdvertPlayButton()) && Covers(close, view.AdvertCloseButton()));
  EXPECT_GE(play.h, kLeastTouchTarget - kTolerance);
  EXPECT_GE(close.h, kLeastTouchTarget - kTolerance);
  EXPECT_FALSE(Overlap(play, close));
}

TEST(TouchTargets, NoTargetReachesAnotherButton) {
  script::HeadlessGame run;
  const ScreenView view(run.game);
  for (const Group& g : Groups(run.game.layout, view)) {
    for (const ControlEntry* a : g.buttons) {
      const Rect ta = view.TouchTarget(*static_cast<const Button*>(a->control));
      for (const ControlEntry* b : g.buttons) {
        // A target does overlap its own button, so the pair with itself is left out.
        if (a == b) continue;
        EXPECT_FALSE(Overlap(ta, view.RectOf(b->control))) << a->name << "'s target covers " << b->name;
        EXPECT_FALSE(Overlap(ta, view.TouchTarget(*static_cast<const Button*>(b->control))))
            << a->name << " and " << b->name;
      }
    }
  }
}

TEST(TouchTargets, ShareTheRoomBetweenCloseButtons) {
  const Rect screen{0, 0, 1000, 1000};
  struct Case {
    const char* what;
    std::vector<Rect> buttons;
    std::vector<Rect> targets;
  };
  for (const Case& c : std::vector<Case>{
           {"a small button alone grows about its centre", {{400, 400, 40, 20}}, {{360, 350, 120, 120}}},
           {"at the edge it grows inwards", {{0, 990, 40, 10}}, {{0, 880, 120, 120}}},
           {"two buttons 6 apart split the gap halfway and grow outwards",
            {{100, 100, 200, 42}, {100, 148, 200, 42}},
            {{100, 25, 200, 120}, {100, 145, 200, 120}}},
           {"one hemmed in by the edge borrows its neighbour's half of the gap, not its button",
            {{100, 790, 200, 100}, {100, 910, 200, 86}},
            {{100, 770, 200, 120}, {100, 890, 200, 110}}},
           {"side by side with room between, they keep apart",
            {{100, 100, 60, 60}, {400, 100, 60, 60}},
            {{70, 70, 120, 120}, {370, 70, 120, 120}}},
       }) {
    const std::vector<Rect> got = EnlargeTouchTargets(c.buttons, screen, 120);
    // Stops here on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(got.size(), c.targets.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Rect &g = got[i], &w = c.targets[i];
      EXPECT_NEAR(g.x, w.x, kTolerance) << c.what << " #" << i;
      EXPECT_NEAR(g.y, w.y, kTolerance) << c.what << " #" << i;
      EXPECT_NEAR(g.w, w.w, kTolerance) << c.what << " #" << i;
      EXPECT_NEAR(g.h, w.h, kTolerance) << c.what << " #" << i;
    }
  }
}

TEST(TouchTargets, DiagonalNeighboursAreCutApart) {
  // Two buttons that would meet corner to corner once both have grown.
  const std::vector<Rect> buttons = {{100, 100, 40, 40}, {190, 190, 40, 40}};
  // Unhindered growth would give 60 to 180 and 150 to 270 on both axes. The halfway line at 165
  // makes them 45 to 165 and 165 to 285, touching at one point.
  const std::vector<Rect> got = EnlargeTouchTargets(buttons, {0, 0, 1000, 1000}, 120);
  EXPECT_FALSE(Overlap(got[0], got[1]));
  // Keeping targets apart must not cost either button any of its own area.
  for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(Covers(got[i], buttons[i])) << i;
}

}  // namespace
}  // namespace ft::view
