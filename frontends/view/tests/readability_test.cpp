// What a player reads off the machine: a hint for every state that waits
// for a press and none for the others, letters large enough and dark or
// light enough against what is behind them, lit lamps unmistakably brighter
// than unlit ones, the held reels tagged, and the machine filling a tall
// phone's screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "frontends/view/hints.h"
#include "frontends/view/lettering.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "frontends/view/tests/viewed_game.h"
#include "players/headless_game.h"
#include "script/script_runner.h"

namespace ft::view {
namespace {

struct ViewedGame : testing::GameWithSettings {
  const Item* Hint() {
    for (const Item& it : Frame()) {
      if (it.kind == ItemKind::Text && it.rect.y == view.HintLine().y) return &it;
    }
    return nullptr;
  }
  std::string HintText() {
    const Item* hint = Hint();
    return hint != nullptr ? std::string(hint->text) : std::string();
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What shows behind a text: the last thing drawn under its middle before it,
// as the eye sees it, or the cabinet part under it.
Color Behind(const ScreenView& view, const std::vector<Item>& items, std::size_t text) {
  const Rect& r = items[text].rect;
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  for (std::size_t i = text; i-- > 0;) {
    const Item& it = items[i];
    if (!it.rect.Contains(x, y)) continue;
    switch (it.kind) {
      case ItemKind::Lamp:
      case ItemKind::Button:
        return FaceOf(it.art, it.color);
      case ItemKind::Card:
        return it.art == Art::AdvertCard ? Color{0.07f, 0.02f, 0.16f, 1} : Color{0.11f, 0.05f, 0.23f, 1};
      case ItemKind::Highlight:
        if (it.color.a > 0.5f) return it.color;
        break;
      default:
        break;
    }
  }
  const std::vector<Item>& backdrop = view.Backdrop();
  for (std::size_t i = backdrop.size(); i-- > 0;) {
    if (!backdrop[i].rect.Contains(x, y)) continue;
    // A shaded part is read at its lighter end, the worse for light letters.
    const Item& b = backdrop[i];
    return Luminance(b.color) > Luminance(b.color2) ? b.color : b.color2;
  }
  return {0, 0, 0, 1};
}

// The draw list checks every screen must pass: letters of 11 CSS px or more
// at 390 px wide that read at 4.5:1 against what is behind them, and
// pressable targets that never overlap.
void ExpectReadable(ViewedGame& v, const std::string& screen) {
  const std::vector<Item>& items = v.Frame();
  const float cssPerUnit = kPhoneCssWidth / kDesignWidth;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.kind != ItemKind::Text) continue;
    EXPECT_GE(it.fontSize * cssPerUnit, kLeastPhoneTextPx) << screen << ": \"" << it.text << "\"";
    // The width it is set at fits its place, so no painter need shrink it.
    if (it.wrapWidth == 0) {
      EXPECT_LE(TextWidth(it.text, it.fontSize), it.rect.w - 10) << screen << ": \"" << it.text << "\"";
    }
    const Color behind = Behind(v.view, items, i);
    EXPECT_GE(Contrast(it.color, behind), 4.5f) << screen << ": \"" << it.text << "\"";
  }
  std::vector<ScreenView::Target> targets;
  v.view.PressableTargets(v.advert, targets);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      EXPECT_FALSE(Overlap(targets[i].rect, targets[j].rect)) << screen << ": targets " << i << " and " << j;
    }
  }
}

struct Waiting {
  const char* state;
  const char* setup;  // runner lines that reach it
};

// Every state that waits for a press, reached by play or set up directly.
const Waiting kWaitingStates[] = {
    {"StartScreen", ""},
    {"GameOver", "play GameOver"},
    {"Idle", "play Idle"},
    {"IdleHold", "play IdleHold"},
    {"Trail1",
     "set trail1 8\nset trailPosition 1\nset gameState Trail1\nset featureTrailStarted true\ndraws 7\nframe"},
    {"Trail2", "play Trail2\nframes 20"},
    {"Trail3",
     "set trail3 9\nset trailPosition 3\nset gameState Trail3\nset featureTrailStarted true\ndraws 5\nframe"},
    {"PickATrail", "set trail1 8\nset trail3 9\nset gameState PickATrail\nframe"},
    {"Nudges", "set nudges 4\nset gameState Nudges\nframe"},
    {"HiddenCash", "set gameState HiddenCash\nframe"},
    {"Bonus", "set gameState Bonus\nframe"},
    {"Big Shot", "set gameState \"Big Shot\"\nframe"},
    {"CashFlash", "set gameState CashFlash\nframe"},
    {"StoppaFruit", "set gameState StoppaFruit\nframe"},
    {"SkillShot", "set gameState SkillShot\nframe"},
    {"SkillShotChoose", "set gameState SkillShotChoose\nframe"},
    {"ReelSkill", "set gameState ReelSkill\nframe"},
    {"SuperHold", "set gameState SuperHold\nframe"},
    {"PickAWinChoose", "set gameState PickAWinChoose\nframe"},
    {"WinSeriesRepeat", "set gameState WinSeriesRepeat\nframe"},
    {"ShockwaveRepeat", "set gameState ShockwaveRepeat\nframe"},
    {"VortaneRepeat", "set gameState VortaneRepeat\nframe"},
    {"JackpotRepeat", "set gameState JackpotRepeat\nframe"},
    {"Shockwave", "set gameState Shockwave\nframes 3"},
    {"Vortane", "set gameState Vortane\nframe"},
};

class WaitingState : public ::testing::TestWithParam<Waiting> {};

TEST_P(WaitingState, HasAHintAndReadsWell) {
  for (const bool tall : {false, true}) {
    ViewedGame v;
    if (tall) v.view.SetScreen(390, 844);
    v.Script(GetParam().setup);
    ASSERT_EQ(StateName(v.run.game.shared.gameState), GetParam().state);
    const std::string screen = std::string(GetParam().state) + (tall ? " on a tall phone" : "");
    EXPECT_NE(v.HintText(), "") << screen;
    ExpectReadable(v, screen);
    // Its panels and the advert over it read as well.
    v.run.game.layout.CreditsCanvas.visible = true;
    ExpectReadable(v, screen + " under the credits");
    v.run.game.layout.CreditsCanvas.visible = false;
    v.Tap(Hit::What::OpenSettings);
    ExpectReadable(v, screen + " under the settings");
    v.Tap(Hit::What::SoundOnOff);
    v.Tap(Hit::What::HintsOnOff);
    ExpectReadable(v, screen + " under the settings, all off");
    v.Tap(Hit::What::HintsOnOff);
    v.Tap(Hit::What::CloseSettings);
    ExpectReadable(v, screen + " muted");
    v.view.Report("the records cannot be saved (the disk is full)");
    ExpectReadable(v, screen + " with a report on the status line");
    v.advert.ShowDefault();
    ExpectReadable(v, screen + " under the advert");
  }
}

INSTANTIATE_TEST_SUITE_P(AllWaitingStates, WaitingState, ::testing::ValuesIn(kWaitingStates),
                         [](const ::testing::TestParamInfo<Waiting>& param) {
                           std::string name = param.param.state;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

TEST(Hints, StatesThatWaitForNoPressShowNone) {
  for (const char* state : {"Spinning", "AddingToTrail", "AddToBank", "Nudging2", "JackpotAnim", "GoToBonus",
                            "HiLoSpinning", "Stepper", "SpinAWin", "PickAWin", "WinSeries", "GoToGameOver"}) {
    ViewedGame v;
    v.run.game.shared.gameState = *ParseState(state);
    EXPECT_EQ(HintFor(v.run.game), "") << state;
    EXPECT_EQ(v.Hint(), nullptr) << state;
  }
}

// A hint names only the presses that would do something now.
TEST(Hints, NameOnlyThePressesThatWouldDoSomething) {
  ViewedGame v;
  v.Script(
      "set trail2 7\nset trailPosition 2\nset gameState Trail2\nset featureTrailStarted true\ndraws "
      "5\nframe");
  Game& g = v.run.game;
  auto offerHint = [&](int steps, bool exchange) {
    g.shared.steps = steps;
    g.board.canExchange1.fill(false);
    g.board.canExchange2.fill(false);
    g.board.canExchange1[1] = exchange;  // the button at the offer's step 7
    return std::string(HintFor(g));
  };
  EXPECT_EQ(offerHint(0, false).find("STEP"), std::string::npos);
  EXPECT_EQ(offerHint(0, false).find("EXCHANGE"), std::string::npos);
  EXPECT_NE(offerHint(2, false).find("STEP"), std::string::npos);
  EXPECT_EQ(offerHint(2, false).find("EXCHANGE"), std::string::npos);
  EXPECT_EQ(offerHint(0, true).find("STEP"), std::string::npos);
  EXPECT_NE(offerHint(0, true).find("EXCHANGE"), std::string::npos);
  EXPECT_NE(offerHint(3, true).find("STEP OR EXCHANGE"), std::string::npos);

  // With every reel held there is nothing left to hold.
  g.shared.gameState = GameState::IdleHold;
  g.reel.hold1 = g.reel.hold2 = true;
  EXPECT_NE(std::string(HintFor(g)).find("HOLD ANY"), std::string::npos);
  g.reel.hold3 = true;
  EXPECT_EQ(std::string(HintFor(g)).find("HOLD ANY"), std::string::npos);

  // The Shockwave cannot be collected in its first two frames.
  g.shared.gameState = GameState::Shockwave;
  g.board.shockwaveStartTimer = 1;
  EXPECT_EQ(HintFor(g), "");
  g.board.shockwaveStartTimer = 2;
  EXPECT_NE(HintFor(g), "");
}

// The settings panel turns the hints off, and the next run remembers.
TEST(Hints, TheSettingsPanelHidesThemForGood) {
  MemoryStore kept;
  {
    ViewedGame v;
    EXPECT_EQ(v.HintText(), "PRESS START TO PLAY");
    v.Tap(Hit::What::OpenSettings);
    v.Tap(Hit::What::HintsOnOff);
    v.Tap(Hit::What::CloseSettings);
    EXPECT_EQ(v.Hint(), nullptr);
    EXPECT_EQ(v.run.platform.store.GetInt("HideHints"), 1);
    kept.SetInt("HideHints", v.run.platform.store.GetInt("HideHints"));
  }
  script::HeadlessGame again(1, &kept);
  SoundSettings settings(again.platform.store);
  ScreenView view(again.game);
  view.AttachSettings(settings);
  HouseAdvert advert;
  for (const Item& it : view.Frame(advert)) EXPECT_NE(it.rect.y, view.HintLine().y) << it.text;
  // Without settings a front end may still choose.
  ViewedGame plain;
  plain.view.SetShowHints(false);
  EXPECT_EQ(plain.HintText(), "PRESS START TO PLAY") << "the attached settings decide";
}

// --- Lit and unlit --------------------------------------------------------------

// Each lamp's two looks, as the view colours them, differ at a glance: the
// lit face is at least two and a half times as bright as the unlit one.
TEST(LitAndUnlit, TheLitFaceIsMuchBrighterThanTheUnlit) {
  script::HeadlessGame run;
  for (const Palette p : {Palette::ReelButton, Palette::BoardButton, Palette::Trail1, Palette::Trail2,
                          Palette::Trail3, Palette::GambleStep, Palette::SymbolLamp, Palette::Exchange}) {
    const ColourPair pair = ColoursOf(p, run.game);
    const Appearance lit = AppearanceOf(p, *pair.lit, run.game);
    const Appearance unlit = AppearanceOf(p, *pair.unlit, run.game);
    EXPECT_TRUE(lit.lit);
    EXPECT_FALSE(unlit.lit);
    EXPECT_GE(Luminance(lit.fill), 2.5f * Luminance(unlit.fill)) << "palette " << static_cast<int>(p);
  }
}

// A colour the controller never gives a lamp shows as it is.
TEST(LitAndUnlit, AColourOfNoNameShowsAsItIs) {
  script::HeadlessGame run;
  const Color white{1, 1, 1, 1};
  const Appearance a = AppearanceOf(Palette::Trail2, white, run.game);
  EXPECT_EQ(a.fill, white);
  EXPECT_FALSE(a.lit);
}

// --- Held reels -----------------------------------------------------------------

TEST(HeldReels, AHeldReelIsTaggedInItsWindow) {
  ViewedGame v;
  v.Script("play IdleHold\npress Hold2Button\nframe");
  ASSERT_TRUE(v.run.game.reel.hold2);
  int tags = 0;
  for (const Item& it : v.Frame()) {
    if (it.kind != ItemKind::Text || it.text != "HELD") continue;
    ++tags;
    const Rect tag = v.view.HeldTag(2);
    EXPECT_EQ(it.rect.x, tag.x);
    EXPECT_TRUE(v.view.ReelWindow(2).Contains(tag.x, tag.y));
  }
  EXPECT_EQ(tags, 1);
}

TEST(HeldReels, SuperHoldsAreTaggedOnlyInSuperHold) {
  ViewedGame v;
  Game& g = v.run.game;
  g.reel.superHoldHold3 = true;
  g.shared.gameState = GameState::SuperHold;
  EXPECT_FALSE(v.view.ReelHeld(1));
  EXPECT_TRUE(v.view.ReelHeld(3));
  g.shared.gameState = GameState::Idle;
  EXPECT_FALSE(v.view.ReelHeld(3));
}

// --- Screens --------------------------------------------------------------------

struct ScreenCase {
  const char* what;
  float width, height;
};

TEST(Screens, ATallPhoneIsFilledAndATabletKeepsTheMachinesProportions) {
  const ScreenCase cases[] = {{"a 390 x 844 phone", 390, 844},
                              {"a 360 x 800 phone", 360, 800},
                              {"an 820 x 1180 tablet", 820, 1180},
                              {"the desktop's window", 1080, 1920}};
  for (const ScreenCase& c : cases) {
    ViewedGame v;
    v.view.SetScreen(c.width, c.height);
    const float height = v.view.DesignHeight();
    const bool tall = c.height / c.width > kDesignHeight / kDesignWidth;
    EXPECT_NEAR(height, tall ? kDesignWidth * c.height / c.width : kDesignHeight, 0.5f) << c.what;
    // The machine's parts, from the board's top to the buttons' bottom.
    float top = height, bottom = 0, left = kDesignWidth, right = 0;
    for (const Item& b : v.view.Backdrop()) {
      if (b.kind == ItemKind::Cabinet) continue;
      top = std::min(top, b.rect.y);
      bottom = std::max(bottom, b.rect.y + b.rect.h);
      left = std::min(left, b.rect.x);
      right = std::max(right, b.rect.x + b.rect.w);
    }
    EXPECT_GE(bottom - top, 0.9f * height) << c.what;
    EXPECT_GE(right - left, 0.9f * kDesignWidth) << c.what;
    for (const ControlEntry& e : v.run.game.layout.entries()) {
      if (e.kind == ControlKind::SymbolImage) continue;
      const Rect r = v.view.RectOf(e.control);
      EXPECT_TRUE(r.y >= 0 && r.y + r.h <= height + 0.01f && r.h > 0) << c.what << ": " << e.name;
    }
    ExpectReadable(v, c.what);
  }
}

// The view places the machine for the screen; what the game reads of its
// layout stays as it is.
TEST(Screens, PlacingForAScreenChangesNothingTheGameReads) {
  ViewedGame v;
  std::vector<Rect> before;
  for (const ControlEntry& e : v.run.game.layout.entries()) before.push_back(e.rect);
  const Rect window = v.run.game.layout.ReelWindow(2);
  v.view.SetScreen(390, 844);
  std::size_t i = 0;
  for (const ControlEntry& e : v.run.game.layout.entries()) {
    const Rect& was = before[i++];
    EXPECT_TRUE(e.rect.x == was.x && e.rect.y == was.y && e.rect.w == was.w && e.rect.h == was.h) << e.name;
  }
  const Rect now = v.run.game.layout.ReelWindow(2);
  EXPECT_EQ(now.h, window.h);
  // The view's reels are taller there, and their symbols with them.
  EXPECT_GT(v.view.ReelWindow(2).h, window.h);
}

TEST(Screens, APressLandsWhereTheButtonShowsOnEveryScreen) {
  for (const ScreenCase& c : {ScreenCase{"phone", 390, 844}, ScreenCase{"tablet", 820, 1180}}) {
    ViewedGame v;
    v.view.SetScreen(c.width, c.height);
    const Rect start = v.view.RectOf(&v.run.game.layout.StartButton);
    const Hit hit = v.view.HitAt(start.x + start.w / 2, start.y + start.h / 2, v.advert);
    EXPECT_EQ(hit.button, &v.run.game.layout.StartButton) << c.what;
    v.advert.ShowDefault();
    const Rect close = v.view.AdvertCloseButton();
    EXPECT_TRUE(v.view.AdvertCard().Contains(close.x, close.y)) << c.what;
    EXPECT_EQ(v.view.HitAt(close.x + 5, close.y + 5, v.advert).what, Hit::What::AdvertClose) << c.what;
  }
}

// The sound settings float over the machine as the game's panels do:
// centred on every screen, each button pressed where it is drawn.
TEST(Screens, TheSettingsPanelStandsCentredAndTakesPressesWhereItShows) {
  for (const ScreenCase& c : {ScreenCase{"phone", 390, 844}, ScreenCase{"tablet", 820, 1180}}) {
    ViewedGame v;
    v.view.SetScreen(c.width, c.height);
    const Rect sound = v.view.SoundButtonRect();
    ASSERT_EQ(v.view.HitAt(sound.x + sound.w / 2, sound.y + sound.h / 2, v.advert).what,
              Hit::What::OpenSettings)
        << c.what;
    v.Tap(Hit::What::OpenSettings);
    ASSERT_TRUE(v.view.SettingsShowing()) << c.what;
    const std::vector<Item>& items = v.view.Frame(v.advert);
    const auto card =
        std::find_if(items.begin(), items.end(), [](const Item& it) { return it.kind == ItemKind::Card; });
    ASSERT_NE(card, items.end()) << c.what;
    EXPECT_NEAR(card->rect.y + card->rect.h / 2 - v.view.DesignHeight() / 2, 955 - kDesignHeight / 2, 0.01f)
        << c.what;
    std::vector<ScreenView::Target> targets;
    v.view.PressableTargets(v.advert, targets);
    int buttons = 0;
    // The panel's buttons, drawn over its card.
    for (auto item = card; item != items.end(); ++item) {
      const Item& it = *item;
      if (it.kind != ItemKind::Button) continue;
      ++buttons;
      EXPECT_TRUE(card->rect.Contains(it.rect.x, it.rect.y)) << c.what << ": a button off the card";
      const float x = it.rect.x + it.rect.w / 2, y = it.rect.y + it.rect.h / 2;
      const Hit hit = v.view.HitAt(x, y, v.advert);
      EXPECT_NE(hit.what, Hit::What::SettingsCard)
          << c.what << ": a drawn button at " << y << " presses nothing";
      EXPECT_TRUE(std::any_of(
          targets.begin(), targets.end(),
          [&](const ScreenView::Target& t) { return t.what == hit.what && t.rect.Contains(x, y); }))
          << c.what << ": no target over the button at " << y;
    }
    EXPECT_EQ(buttons, 6) << c.what;
  }
}

}  // namespace
}  // namespace ft::view
