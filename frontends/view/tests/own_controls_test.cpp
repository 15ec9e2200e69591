// The view's own controls: the sound settings panel, the status line, the
// names of the buttons and the slower decorative lamps of reduced motion.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/lettering.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "frontends/view/tests/viewed_game.h"
#include "frontends/view/touch_targets.h"
#include "players/headless_game.h"

namespace ft::view {
namespace {

using SettingsGame = testing::GameWithSettings;

// First the values a new object takes from the store, then the values each call writes back to it.
TEST(SoundSettings, StartFromTheStoreAndSaveEveryChange) {
  struct Case {
    int storedVolume, storedMuted;
    int volume;
    bool muted;
  };
  for (const Case c :
       {Case{0, 0, 80, false}, Case{30, 1, 30, true}, Case{5, 0, 10, false}, Case{400, 0, 100, false}}) {
    MemoryStore store;
    // A zero leaves the key unset, so the first case starts from an empty setting and must come up
    // at 80. The others show the limits: 5 is raised to 10 and 400 is cut to 100.
    if (c.storedVolume != 0) store.SetInt("Volume", c.storedVolume);
    store.SetInt("Muted", c.storedMuted);
    SoundSettings s(store);
    EXPECT_EQ(s.volume(), c.volume) << c.storedVolume;
    EXPECT_EQ(s.muted(), c.muted) << c.storedVolume;
    // Muting silences what is heard but keeps the volume: the case stored as 30 and muted still
    // reports 30 while audible() is 0.
    EXPECT_EQ(s.audible(), c.muted ? 0 : c.volume);
  }
  MemoryStore store;
  SoundSettings s(store);
  // The volume moves in tens, so five steps from 80 would reach 130, and twenty steps down from
  // there pass the bottom as well. Both loops must stop at the limit and save that limit.
  for (int i = 0; i < 5; ++i) s.Louder();
  EXPECT_EQ(store.GetInt("Volume"), SoundSettings::kMost);
  for (int i = 0; i < 20; ++i) s.Quieter();
  EXPECT_EQ(store.GetInt("Volume"), SoundSettings::kLeast);
  s.ToggleMute();
  EXPECT_EQ(store.GetInt("Muted"), 1);
  EXPECT_EQ(SoundSettings(store).audible(), 0);
  // The saved mute is already on when the mute for this run is added. One toggle must still leave
  // 0 in the store.
  s.MuteForThisRun();
  s.ToggleMute();
  EXPECT_EQ(store.GetInt("Muted"), 0);
}

// The on-or-off settings: each press on the panel flips its setting, is
// saved under its key at once, and a new run starts as it was left.
TEST(SettingsPanel, EachOnOffSettingIsKeptForTheNextRun) {
  struct Case {
    Hit::What button;
    const char* key;
    // Two of the keys are named for the setting being off, so 1 means "not as it starts" for all
    // three: fast play turned on, vibration or hints turned off.
    int storedWhenFlipped;
    // A pointer to the getter, so that one loop can read three different settings.
    bool (SoundSettings::*on)() const;
    const char* flippedCaption;
  };
  for (const Case& c :
       {Case{Hit::What::FastPlayOnOff, "FastPlay", 1, &SoundSettings::fastPlay, "FAST PLAY ON"},
        Case{Hit::What::VibrationOnOff, "NoVibration", 1, &SoundSettings::vibration, "VIBRATION OFF"},
        Case{Hit::What::HintsOnOff, "HideHints", 1, &SoundSettings::hintsShown, "HINTS OFF"}}) {
    SettingsGame g;
    // A front end that can vibrate says so before it attaches the settings.
    g.settings.SetCanVibrate(true);
    g.view.AttachSettings(g.settings);
    // Read rather than assumed, since fast play starts off while the other two start on.
    const bool was = (g.settings.*c.on)();
    g.Tap(Hit::What::OpenSettings);
    g.Tap(c.button);
    EXPECT_NE((g.settings.*c.on)(), was) << c.key;
    EXPECT_TRUE(g.Draws(c.flippedCaption)) << c.key;
    EXPECT_EQ(g.run.platform.store.GetInt(c.key), c.storedWhenFlipped) << c.key;
    // A second object built on the same store stands for the next run. It has had no SetCanVibrate
    // call, so vibration() must give the saved choice without one.
    EXPECT_NE((SoundSettings(g.run.platform.store).*c.on)(), was) << c.key << ": the next run";
    g.Tap(c.button);
    EXPECT_EQ((SoundSettings(g.run.platform.store).*c.on)(), was) << c.key << ": flipped back";
    EXPECT_EQ(g.run.game.shared.gameState, GameState::StartScreen) << "no press reached the machine";
  }
}

TEST(SettingsPanel, OpensByTouchAndSetsTheSound) {
  SettingsGame g;
  EXPECT_TRUE(g.Draws("SOUND"));
  g.Tap(Hit::What::OpenSettings);
  ASSERT_TRUE(g.view.SettingsShowing());
  EXPECT_TRUE(g.Draws("SOUND ON"));
  EXPECT_TRUE(g.Draws("VOLUME 80%"));
  // While the panel shows it takes every press: only its own buttons can be pressed.
  const std::vector<ScreenView::Target> targets = g.Targets();
  ASSERT_EQ(targets.size(), 6u);
  for (const ScreenView::Target& t : targets) {
    // A null button marks a target as the view's own; a control of the machine would carry its
    // Button here.
    EXPECT_EQ(t.button, nullptr);
    // The small allowance is for float rounding in the layout.
    EXPECT_GE(t.rect.h, kLeastTouchTarget - 0.01f);
    std::string name;
    g.view.NameOf(t, name);
    EXPECT_FALSE(name.empty());
  }
  // The Start button still has its touch target under the panel, but a point inside it must hit
  // the card and not the button.
  const Rect start = g.view.TouchTarget(g.run.game.layout.StartButton);
  EXPECT_EQ(g.view.HitAt(start.x + 5, start.y + 5, g.advert).what, Hit::What::SettingsCard);

  g.Tap(Hit::What::Quieter);
  g.Tap(Hit::What::Quieter);
  g.Tap(Hit::What::SoundOnOff);
  // Two steps down from 80 give 60, and muting afterwards leaves that number alone, so the panel
  // can show SOUND OFF and 60% together.
  EXPECT_EQ(g.settings.volume(), 60);
  EXPECT_TRUE(g.settings.muted());
  EXPECT_TRUE(g.Draws("SOUND OFF"));
  EXPECT_TRUE(g.Draws("VOLUME 60%"));
  // Read while the panel is still open: the changes are saved as they are made, not when it
  // closes.
  EXPECT_EQ(g.run.platform.store.GetInt("Volume"), 60);
  EXPECT_EQ(g.run.platform.store.GetInt("Muted"), 1);
  g.Tap(Hit::What::CloseSettings);
  EXPECT_FALSE(g.view.SettingsShowing());
  EXPECT_EQ(g.run.game.shared.gameState, GameState::StartScreen) << "no press reached the machine";

  // Escape closes the panel before anything else.
  g.Tap(Hit::What::OpenSettings);
  EXPECT_TRUE(CloseTopmost(g.view, g.run.game, g.advert));
  EXPECT_FALSE(g.view.SettingsShowing());
}

TEST(SettingsPanel, IsOnlyOfferedWithSettingsAndNoOtherPanel) {
  script::HeadlessGame run;
  HouseAdvert advert;
  ScreenView view(run.game);
  std::vector<ScreenView::Target> targets;
  view.PressableTargets(advert, targets);
  EXPECT_TRUE(std::none_of(targets.begin(), targets.end(),
                           [](const ScreenView::Target& t) { return t.what == Hit::What::OpenSettings; }));
  // The view gives the button's place even without settings attached, so the test can press where
  // it would have been.
  const Rect sound = view.SoundButtonRect();
  EXPECT_EQ(view.HitAt(sound.x + 2, sound.y + 2, advert).what, Hit::What::Nothing);

  SettingsGame g;
  g.run.game.Invoke(Operation::ShowCredits);
  EXPECT_FALSE(g.Draws("SOUND"));
  // The place was measured in the first view, so this check relies on both views laying out the
  // screen alike.
  EXPECT_EQ(g.view.HitAt(sound.x + 2, sound.y + 2, g.advert).what, Hit::What::Nothing);
}

TEST(StatusLine, ShowsTheNewestReport) {
  SettingsGame g;
  EXPECT_TRUE(g.view.Status().empty());
  g.view.Report("the browser's storage cannot be saved (QuotaExceededError)");
  EXPECT_TRUE(g.Draws("the browser's storage cannot be saved (QuotaExceededError)"));
  g.view.Report("a link that is not a web address was not opened");
  EXPECT_FALSE(g.Draws("the browser's storage cannot be saved (QuotaExceededError)"));
  EXPECT_TRUE(g.Draws("a link that is not a web address was not opened"));
}

// The lines a word wrap at `width` makes of a text at `size`.
int WrappedLines(std::string_view text, float size, float width) {
  int lines = 0;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // At the last word find() gives npos, and the minimum turns that into the end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word(text.substr(at, end - at));
    const std::string tried = line.empty() ? word : line + " " + word;
    // A line is closed only when it already holds a word, so a single word wider than the width
    // stays whole on its own line. If "ab cd" fits and "ab cd ef" does not, "ef" starts the second
    // line.
    if (!line.empty() && TextWidth(tried, size) > width) {
      ++lines;
      line = word;
    } else {
      line = tried;
    }
    at = end + 1;
  }
  // The loop counts only the lines it closed; the one still open adds one more, and an empty text
  // gives 0.
  return lines + (line.empty() ? 0 : 1);
}

// A report is read whole at the least letter size on every screen: on one
// line where it fits, else wrapped on two in a strip twice as tall.
TEST(StatusLine, AReportTooLongForOneLineTakesTwoAtTheLeastSize) {
  struct Screen {
    float width, height;
  };
  for (const Screen screen : {Screen{360, 640}, Screen{390, 844}, Screen{1180, 820}, Screen{844, 390}}) {
    for (const std::string_view line :
         {std::string_view("the records cannot be saved"),
          std::string_view(
              "another window is playing this game; this one plays a new game that is not kept")}) {
      SettingsGame g;
      g.view.SetScreen(screen.width, screen.height, Device::Desktop);
      g.view.Report(line);
      const std::vector<Item>& items = g.Frame();
      // The report is one item holding the whole text even when it wraps, so it can be found by
      // its full wording.
      const auto status =
          std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.text == line; });
      ASSERT_NE(status, items.end()) << line;
      const std::string where = std::string(line) + " on " + std::to_string(static_cast<int>(screen.width)) +
                                "x" + std::to_string(static_cast<int>(screen.height));
      EXPECT_GE(status->fontSize, kLeastTextSize) << where;
      // A wrap width of 0 means the text is drawn on one line.
      if (status->wrapWidth == 0) {
        EXPECT_LE(TextWidth(line, status->fontSize), status->rect.w - 10) << where;
      } else {
        EXPECT_LE(status->wrapWidth, status->rect.w - 10) << where;
        EXPECT_LE(WrappedLines(line, status->fontSize, status->wrapWidth), 2) << where;
        // Allows 1.2 times the letter size for each line: at size 15 the strip must be at least 36
        // tall.
        EXPECT_GE(status->rect.h, 2 * 1.2f * status->fontSize) << where;
      }
    }
  }
}

TEST(ButtonNames, SayWhatEachButtonDoesNow) {
  SettingsGame g;
  ScreenLayout& l = g.run.game.layout;
  const auto nameOf = [&](const Button& b) {
    std::string name;
    g.view.NameOf({&b, g.view.TouchTarget(b)}, name);
    return name;
  };
  EXPECT_EQ(nameOf(l.StartButton), "Start");
  EXPECT_EQ(nameOf(l.Hold2Button), "Hold 2");
  // The name gives the step on the trails, not the array index: entry 3 is step 9.
  EXPECT_EQ(nameOf(l.Exchange2[3]), "Exchange at step 9 between trails 2 and 3");
  l.Hold2ButtonText.text = "NUDGE";
  EXPECT_EQ(nameOf(l.Hold2Button), "Hold 2, NUDGE");
  std::vector<std::string> names;
  for (const ScreenView::Target& t : g.Targets()) {
    std::string name;
    g.view.NameOf(t, name);
    EXPECT_FALSE(name.empty());
    // Counted before the name is added to the list, so a name never matches itself.
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name << " twice";
    names.push_back(name);
  }
}

TEST(PressGlow, LightsThePressedButtonForAMoment) {
  SettingsGame g;
  const Button& start = g.run.game.layout.StartButton;
  const Rect drawn = g.view.RectOf(&start);
  // Every call draws a new frame, but the view's time moves only with Tick, so calling this does
  // not age the glow.
  const auto glows = [&] {
    for (const Item& it : g.view.Frame(g.advert)) {
      if (it.kind == ItemKind::Highlight && it.rect.x == drawn.x && it.rect.y == drawn.y &&
          it.rect.w == drawn.w) {
        return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(glows());
  const Rect t = g.view.TouchTarget(start);
  Press(g.view.HitAt(t.x + 1, t.y + 1, g.advert), g.view, g.run.game, g.advert, g.run.platform.links);
  EXPECT_TRUE(glows()) << "the press shows in the very next frame";
  // Twelve ticks are 0.2 seconds, by which time the glow must be gone.
  for (int i = 0; i < 12; ++i) g.view.Tick(1.0f / 60);
  EXPECT_FALSE(glows());
}

TEST(ReducedMotion, DecorativeLampsChangeAtMostTwiceASecond) {
  SettingsGame g;
  g.view.SetReducedMotion(true);
  // The start-screen chase moves ten steps a second; the view shows it
  // twice a second.
  int drawn = 0;
  for (int frame = 0; frame < 120; ++frame) {
    g.run.game.Frame(1.0f / 60);
    g.view.Tick(1.0f / 60);
    g.view.Frame(g.advert);
    // A held frame repeats the earlier picture, so only the frames that were drawn anew are
    // counted.
    drawn += g.view.FrameHeld() ? 0 : 1;
  }
  // 120 frames are two seconds, which at twice a second makes about 4 drawings; one either way is
  // allowed. Following the chase itself would take about 20.
  EXPECT_LE(drawn, 5);
  EXPECT_GE(drawn, 3);
  // A press that changes what the player can do shows at once.
  g.run.game.Invoke(Operation::ShowCredits);
  // No Tick comes between the operation and this frame, so it is the change that causes the
  // drawing and not the passing of time.
  g.view.Frame(g.advert);
  EXPECT_FALSE(g.view.FrameHeld());
  // In play every frame is drawn.
  g.run.game.Invoke(Operation::HideCredits);
  g.run.game.Invoke(Operation::SpinReels);
  for (int frame = 0; frame < 10; ++frame) {
    g.run.game.Frame(1.0f / 60);
    g.view.Tick(1.0f / 60);
    g.view.Frame(g.advert);
    EXPECT_FALSE(g.view.FrameHeld());
  }
}

}  // namespace
}  // namespace ft::view
