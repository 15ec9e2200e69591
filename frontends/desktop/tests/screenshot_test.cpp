// The desktop binary run as a player would run it, without a display: the
// pictures it takes, the records and statistics it keeps, and a whole game.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/desktop/sqlite_store.h"
#include "frontends/desktop/tests/store_support.h"
#include "frontends/desktop/tests/support.h"
#include "frontends/desktop/usage_log.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "platform/headless.h"
#include "players/headless_game.h"
#include "shell/screen_layout.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const fs::path& png) : s_(IMG_Load(png.string().c_str())) {
    if (s_ != nullptr) {
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s_, SDL_PIXELFORMAT_RGB888, 0);
      SDL_FreeSurface(s_);
      s_ = rgb;
    }
  }
  ~Picture() { SDL_FreeSurface(s_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  Rgb At(float x, float y) const {
    const auto* row = static_cast<const Uint8*>(s_->pixels) + static_cast<int>(y) * s_->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[static_cast<int>(x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
  }
  // A point of a control's place given as fractions of its width and height.
  Rgb In(const Rect& r, float fx, float fy) const { return At(r.x + r.w * fx, r.y + r.h * fy); }
  // The brightness of a pixel as the eye weighs its channels (Rec. 709 luma
  // of the stored values), 0 for black to 1 for white.
  double Luma(int x, int y) const {
    const Rgb p = At(static_cast<float>(x), static_cast<float>(y));
    return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255;
  }
  // Pixels of the rectangle whose brightest channel is above `level`.
  int Bright(const Rect& r, int level) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        const Rgb p = At(static_cast<float>(x), static_cast<float>(y));
        n += std::max({p.r, p.g, p.b}) > level ? 1 : 0;
      }
    }
    return n;
  }

 private:
  SDL_Surface* s_;
};

class Screenshots : public ::testing::Test {
 protected:
  static fs::path Shot(const char* name) {
    fs::create_directories(fs::path(FT_DESKTOP_TEST_OUTPUT) / "screenshots");
    return fs::path(FT_DESKTOP_TEST_OUTPUT) / "screenshots" / name;
  }
  static std::string Scene(const char* name) { return (fs::path(FT_DESKTOP_SCENES) / name).string(); }
  // Where the view draws a control of the game's layout.
  Rect Place(const void* control) const { return view.RectOf(control); }
  ScreenLayout& layout() { return run.game.layout; }

  script::HeadlessGame run;
  view::ScreenView view{run.game};
};

// The message line shows its text as lit dots on dark glass.
void ExpectAMessageOnTheLcd(const Picture& p, const Rect& lcd) {
  const int lit = p.Bright(lcd, 200);
  EXPECT_GT(lit, 300) << "the message line shows no text";
  EXPECT_LT(lit, static_cast<int>(lcd.w * lcd.h) / 4) << "the message line is lit all over";
  const Rgb glass = p.In(lcd, 0.01f, 0.05f);
  EXPECT_LT(glass.r + glass.g + glass.b, 60);
}

TEST_F(Screenshots, TheStartScreen) {
  const fs::path dir = testing::FreshDir("shot_start");
  const fs::path png = Shot("start.png");
  const testing::Outcome o = testing::RunGame(
      {"--screenshot", png.string(), "--data-dir", dir.string(), "--no-stats", "--seed", "1"}, dir);
  ASSERT_EQ(o.status, 0) << o.err;
  Picture p(png);
  ASSERT_TRUE(p.loaded());
  EXPECT_EQ(p.w(), 1080);
  EXPECT_EQ(p.h(), 1920);
  ExpectAMessageOnTheLcd(p, Place(&layout().LCDText));
  // The exchange buttons are hidden until an offer deals them: their slots
  // stay dark, with nothing of the gold buttons.
  for (const Button* exchange : {&layout().Exchange1[0], &layout().Exchange2[9]}) {
    const Rgb slot = p.In(Place(exchange), 0.5f, 0.5f);
    EXPECT_LT(slot.r, 60);
    EXPECT_LT(slot.g, 60);
  }
}

// How to play stands over the machine like the other panels: its gold
// title and its words drawn on the card where the view placed them.
TEST_F(Screenshots, HowToPlayStandsOverTheMachine) {
  const fs::path dir = testing::FreshDir("shot_how_to_play");
  const fs::path plain = Shot("how_to_play_under.png"), open = Shot("how_to_play.png");
  for (const fs::path& png : {plain, open}) {
    std::vector<std::string> args = {"--screenshot", png.string(), "--data-dir", dir.string(), "--no-stats"};
    if (png == open) args.push_back("--how-to-play");
    const testing::Outcome o = testing::RunGame(args, dir);
    ASSERT_EQ(o.status, 0) << o.err;
  }
  Picture under(plain), over(open);
  ASSERT_TRUE(under.loaded() && over.loaded());
  // Where the desktop's view drew the title, as this one draws it.
  MemoryStore store;
  view::SoundSettings settings(store);
  view.AttachSettings(settings);
  view::HouseAdvert advert;
  ASSERT_TRUE(view.ToggleHowToPlay());
  const std::vector<view::Item>& items = view.Frame(advert);
  const auto title =
      std::find_if(items.begin(), items.end(), [](const view::Item& i) { return i.text == "HOW TO PLAY"; });
  ASSERT_NE(title, items.end());
  // Gold: red and green well over blue, somewhere in the title's letters.
  int gold = 0;
  for (float fx = 0.3f; fx < 0.7f; fx += 0.01f) {
    const Rgb c = over.In(title->rect, fx, 0.5f);
    gold += c.r > 180 && c.g > 140 && c.b < 120 ? 1 : 0;
  }
  EXPECT_GT(gold, 3);
  // The panel's words in white letters where the view put them, over what
  // the machine shows there without it.
  int lines = 0;
  for (const view::Item& it : items) {
    if (it.kind != view::ItemKind::Text || it.color.b < 0.99f || it.rect.y < title->rect.y + 100) continue;
    if (++lines > 8) break;
    const Rect letters{it.rect.x, it.rect.y + it.rect.h * 0.3f, it.rect.w, it.rect.h * 0.4f};
    EXPECT_GT(over.Bright(letters, 230), 40) << "\"" << it.text << "\"";
  }
  EXPECT_GT(lines, 8);
  EXPECT_NE(over.Bright(title->rect, 230), under.Bright(title->rect, 230));
}

// A window wider than tall shows the machine side by side, filling it: the
// board on the left, the reels, message line and buttons on the right; and
// the same game in a tall window upright again.
TEST_F(Screenshots, AWideWindowShowsTheMachineSideBySide) {
  const fs::path dir = testing::FreshDir("shot_wide");
  const fs::path png = Shot("start_wide.png");
  const testing::Outcome o = testing::RunGame({"--screenshot", png.string(), "--size", "1920x1080",
                                               "--data-dir", dir.string(), "--no-stats", "--seed", "1"},
                                              dir);
  ASSERT_EQ(o.status, 0) << o.err;
  Picture p(png);
  ASSERT_TRUE(p.loaded());
  ASSERT_EQ(p.w(), 1920);
  ASSERT_EQ(p.h(), 1080);
  view.SetScreen(1920, 1080);
  ASSERT_TRUE(view.Landscape());
  // A 16:9 window takes the design whole: design units to pixels, no bars.
  const float scale = 1920 / view.DesignWidth();
  EXPECT_NEAR(view.DesignHeight() * scale, 1080, 1);
  const auto onShot = [&](const Rect& r) { return Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale}; };
  const Rect lcd = onShot(Place(&layout().LCDText));
  EXPECT_GT(lcd.x, 1920 / 2);
  ExpectAMessageOnTheLcd(p, lcd);
  // The title's letters on the left, the paper of the reels on the right.
  const Rect title = onShot(Place(&layout().VortaneText));
  EXPECT_LT(title.x + title.w, 1920 / 2);
  EXPECT_GT(p.Bright(title, 200), 1000) << "no title on the board";
  const Rgb paper = p.In(onShot(view.ReelWindow(2)), 0.04f, 0.5f);
  EXPECT_GT(paper.r + paper.g + paper.b, 450) << "no reel window on the right";

  const testing::Outcome tall = testing::RunGame({"--screenshot", png.string(), "--size", "900x1600",
                                                  "--data-dir", dir.string(), "--no-stats", "--seed", "1"},
                                                 dir);
  ASSERT_EQ(tall.status, 0) << tall.err;
  Picture upright(png);
  ASSERT_TRUE(upright.loaded());
  view.SetScreen(900, 1600);
  ASSERT_FALSE(view.Landscape());
  const float tallScale = 900 / view.DesignWidth();
  ExpectAMessageOnTheLcd(
      upright, Rect{Place(&layout().LCDText).x * tallScale, Place(&layout().LCDText).y * tallScale,
                    Place(&layout().LCDText).w * tallScale, Place(&layout().LCDText).h * tallScale});
}

TEST_F(Screenshots, ATrailOnOfferLightsItsLamps) {
  const fs::path dir = testing::FreshDir("shot_offer");
  const fs::path png = Shot("trail_offer.png");
  const testing::Outcome o =
      testing::RunGame({"--screenshot", png.string(), "--script", Scene("trail_offer.ft"), "--data-dir",
                        dir.string(), "--no-stats"},
                       dir);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("in state Trail2"), std::string::npos) << o.out;
  Picture p(png);
  ASSERT_TRUE(p.loaded());
  // Step 1 of the cash trail is lit bright red; the jackpot at its top is not.
  const Rgb lit = p.In(Place(&layout().TrailStepImage(2, 1)), 0.12f, 0.5f);
  const Rgb unlit = p.In(Place(&layout().TrailStepLabel(2, 16)), 0.12f, 0.5f);
  EXPECT_GT(lit.r, 170);
  EXPECT_LT(lit.g, 130);
  EXPECT_LT(unlit.r, 110);
  EXPECT_GT(lit.r - unlit.r, 80);
  ExpectAMessageOnTheLcd(p, Place(&layout().LCDText));
}

// Skill Shot just collected from the features trail: the game's display
// still holds the offer's last words, yet the message line shows the
// feature's name, dot for dot as the game's own "SKILL SHOT" looks between
// spins, and not the offer's words it shows before the collect.
TEST_F(Screenshots, AFeatureJustCollectedShowsItsNameOnTheMessageLine) {
  const fs::path dir = testing::FreshDir("shot_feature_name");
  const std::string offer =
      "seed 1\nset trail1 13\nset trailPosition 1\nset steps 1\nset featureTrailStarted true\n"
      "set gameState Trail1\nframes 40\nexpect reel.lcdText.text \"GAMBLE HI OR LO\"\n";
  struct Shown {
    const char* name;
    std::string script;
  };
  const Shown shown[] = {
      {"collected", offer + "press CollectTrail\nframes 2\nexpect gameState SkillShot\n"
                            "expect reel.lcdText.text \"GAMBLE HI OR LO\"\n"},
      {"written",
       "seed 1\nset gameState Idle\nset reel.lcdText.text \"SKILL SHOT\"\nframes 2\n"
       "expect reel.lcdText.text \"SKILL SHOT\"\n"},
      {"offered", offer},
  };
  std::vector<std::vector<int>> lcds;
  const Rect lcd = Place(&layout().LCDText);
  for (const Shown& s : shown) {
    const fs::path script = dir / (std::string(s.name) + ".ft"),
                   png = Shot((std::string("feature_") + s.name + ".png").c_str());
    std::ofstream(script) << s.script;
    const testing::Outcome o = testing::RunGame(
        {"--screenshot", png.string(), "--script", script.string(), "--data-dir", dir.string(), "--no-stats"},
        dir);
    ASSERT_EQ(o.status, 0) << s.name << ": " << o.err;
    Picture p(png);
    ASSERT_TRUE(p.loaded());
    ExpectAMessageOnTheLcd(p, lcd);
    std::vector<int>& dots = lcds.emplace_back();
    for (int y = static_cast<int>(lcd.y); y < static_cast<int>(lcd.y + lcd.h); ++y) {
      for (int x = static_cast<int>(lcd.x); x < static_cast<int>(lcd.x + lcd.w); ++x) {
        const Rgb px = p.At(static_cast<float>(x), static_cast<float>(y));
        dots.push_back(std::max({px.r, px.g, px.b}) > 200 ? 1 : 0);
      }
    }
  }
  EXPECT_EQ(lcds[0], lcds[1]) << "the message line does not show SKILL SHOT";
  EXPECT_NE(lcds[0], lcds[2]) << "the message line shows the offer's words";
}

TEST_F(Screenshots, AWholeGameKeepsItsRecordsAndStatistics) {
  const fs::path dir = testing::FreshDir("shot_whole_game");
  const fs::path png = Shot("whole_game.png");
  for (int game = 1; game <= 2; ++game) {
    const testing::Outcome o = testing::RunGame(
        {"--screenshot", png.string(), "--script", Scene("whole_game.ft"), "--data-dir", dir.string()}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
  }
  SqliteStore records(dir.string(), [](std::string_view) {});
  EXPECT_EQ(records.GetInt("GamesPlayed"), 2);
  const std::string stats = testing::ReadFile(dir / UsageLog::kFileName);
  EXPECT_NE(stats.find("\"label\":\"Game Started\",\"value\":1}"), std::string::npos);
  EXPECT_NE(stats.find("\"label\":\"Total Games PLayed\",\"value\":2}"), std::string::npos);
}

// A game of the recall watched again: the REPLAY banner shows over the
// machine while it plays, and at its end the game in progress is back, with
// nothing said against the replay and nothing added to the recall.
TEST_F(Screenshots, AGameOfTheRecallWatchedAgain) {
  const fs::path dir = testing::FreshDir("shot_watch");
  const fs::path png = Shot("watching.png");
  ASSERT_EQ(testing::RunGame({"--screenshot", png.string(), "--script", Scene("whole_game.ft"), "--data-dir",
                              dir.string(), "--no-stats"},
                             dir)
                .status,
            0);
  const std::string recall = testing::Query(dir, "SELECT id, bank, record FROM recent_games");
  const testing::Outcome watching =
      testing::RunGame({"--screenshot", png.string(), "--watch-recent", "1", "--frames", "200", "--data-dir",
                        dir.string(), "--no-stats"},
                       dir);
  ASSERT_EQ(watching.status, 0) << watching.err;
  EXPECT_EQ(watching.out.rfind("watching game 1 of the recall again\n", 0), 0u) << watching.out;
  EXPECT_EQ(watching.err, "");
  Picture p(png);
  ASSERT_TRUE(p.loaded());
  const Rect banner = view.ReplayBanner();
  const Rgb back = p.In(banner, 0.02f, 0.5f);
  EXPECT_GT(back.r, 100) << "no red REPLAY banner";
  EXPECT_LT(back.g, 40);
  EXPECT_GT(p.Bright({banner.x, banner.y, banner.w * 0.6f, banner.h}, 200), 500) << "no words on the banner";

  const testing::Outcome whole =
      testing::RunGame({"--screenshot", png.string(), "--watch-recent", "1", "--frames", "200000",
                        "--data-dir", dir.string(), "--no-stats"},
                       dir);
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.err, "") << "the replay did not come out as recorded";
  EXPECT_NE(whole.out.find("in state StartScreen"), std::string::npos) << whole.out;
  EXPECT_EQ(testing::Query(dir, "SELECT id, bank, record FROM recent_games"), recall);
  const Rgb after = Picture(png).In(banner, 0.02f, 0.5f);
  EXPECT_FALSE(after.r > 100 && after.g < 40) << "the banner stayed after the replay";
}

// The records and the statistics each say once that they cannot be kept, and
// the end of the run names the records the game could not save.
TEST_F(Screenshots, AnUnwritableDataDirectoryIsReportedAndTheGamePlaysOn) {
  const fs::path dir = testing::FreshDir("shot_unwritable");
  std::ofstream(dir / "a-file") << "in the way";
  const fs::path data = dir / "a-file" / "data";
  const testing::Outcome o = testing::RunGame({"--screenshot", (dir / "shot.png").string(), "--script",
                                               Scene("whole_game.ft"), "--data-dir", data.string()},
                                              dir);
  EXPECT_EQ(o.status, 0);
  const std::vector<std::string> lines = testing::Lines(o.err);
  ASSERT_EQ(lines.size(), 3u) << o.err;
  for (const std::string& line : lines) EXPECT_NE(line.find(data.string()), std::string::npos) << line;
  EXPECT_NE(lines[0].find("usage statistics"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("cannot keep records"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("could not save"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("GamesPlayed +1"), std::string::npos) << lines[2];
}

// A picture that cannot be written is a failure, never "saved".
TEST_F(Screenshots, AFullDiskIsReportedAndFails) {
  const fs::path dir = testing::FreshDir("shot_full_disk");
  const testing::Outcome o = testing::RunGame({"--screenshot", "/dev/full", "--data-dir", dir.string()}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "fruit-trails: cannot save /dev/full (" + std::string(std::strerror(ENOSPC)) + ")\n");
}

// A script asked for without a display is refused, not skipped for the demo.
TEST_F(Screenshots, AScriptWithNoDisplayIsRefused) {
  const fs::path dir = testing::FreshDir("shot_script_no_display");
  const testing::Outcome o =
      testing::RunGame({"--script", Scene("whole_game.ft"), "--data-dir", dir.string()}, dir);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  const std::vector<std::string> lines = testing::Lines(o.err);
  ASSERT_EQ(lines.size(), 1u) << o.err;
  EXPECT_NE(lines[0].find("no display to play " + Scene("whole_game.ft")), std::string::npos) << lines[0];
  EXPECT_FALSE(fs::exists(dir / SqliteStore::kFileName)) << "no game was played";
}

TEST_F(Screenshots, AScriptErrorNamesItsLineAndStopsTheRun) {
  const fs::path dir = testing::FreshDir("shot_bad_script");
  const fs::path script = dir / "bad.ft";
  std::ofstream(script) << "seed 2\nexpect gameState Idle\n";
  const testing::Outcome o = testing::RunGame(
      {"--screenshot", (dir / "shot.png").string(), "--script", script.string(), "--data-dir", dir.string()},
      dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "fruit-trails: " + script.string() + ":2: gameState: expected Idle, got StartScreen\n");
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// --- Lit and unlit ------------------------------------------------------------

// The mean luma of a control lit over that of the same control unlit,
// over the pixels of its place that differ between the two pictures.
double LitOverUnlit(const Picture& lit, const Picture& unlit, const Rect& place) {
  double litSum = 0, unlitSum = 0;
  int changed = 0;
  for (int y = static_cast<int>(place.y); y < static_cast<int>(place.y + place.h); ++y) {
    for (int x = static_cast<int>(place.x); x < static_cast<int>(place.x + place.w); ++x) {
      const Rgb a = lit.At(static_cast<float>(x), static_cast<float>(y));
      const Rgb b = unlit.At(static_cast<float>(x), static_cast<float>(y));
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 10) continue;
      litSum += lit.Luma(x, y);
      unlitSum += unlit.Luma(x, y);
      ++changed;
    }
  }
  return changed == 0 || unlitSum == 0 ? 0 : litSum / unlitSum;
}

// The pictures of the three screens a player meets first (the start, a
// trail on offer, nudges with a reel held) and of the board lit up, each
// taken once.
class ReadableScreens : public Screenshots {
 protected:
  enum Screen { kStart, kTrailOffer, kNudgesHeld, kBoardLit, kOfferButtonsLit, kScreens };

  static void SetUpTestSuite() {
    const char* scenes[kScreens] = {nullptr, "trail_offer.ft", "nudges_held.ft", "board_lit.ft",
                                    "offer_lit.ft"};
    const char* names[kScreens] = {"readable_start.png", "readable_trail_offer.png",
                                   "readable_nudges_held.png", "readable_board_lit.png",
                                   "readable_offer_lit.png"};
    // ctest runs each test in a process of its own, side by side: each
    // takes its pictures in places of its own.
    const std::string own = std::to_string(getpid());
    for (int s = 0; s < kScreens; ++s) {
      const fs::path dir = testing::FreshDir("shot_readable_" + own + "_" + std::to_string(s));
      const fs::path png = Shot((own + "_" + names[s]).c_str());
      std::vector<std::string> args = {"--screenshot", png.string(), "--data-dir", dir.string(),
                                       "--no-stats"};
      if (scenes[s] != nullptr) {
        args.push_back("--script");
        args.push_back(Scene(scenes[s]));
      }
      const testing::Outcome o = testing::RunGame(args, dir);
      ASSERT_EQ(o.status, 0) << names[s] << ": " << o.err;
      pictures_[s] = std::make_unique<Picture>(png);
      ASSERT_TRUE(pictures_[s]->loaded()) << names[s];
      // One copy of each picture stays for a person to look at.
      std::error_code ignored;
      fs::rename(png, Shot(names[s]), ignored);
      fs::remove_all(dir, ignored);
    }
  }
  static void TearDownTestSuite() {
    for (auto& p : pictures_) p.reset();
  }
  static const Picture& Of(Screen s) { return *pictures_[s]; }

  static inline std::unique_ptr<Picture> pictures_[kScreens];
};

// Every kind of lamp and button is at least two and a half times as bright
// lit as unlit, over the pixels that change: the same control in a picture
// where its controller lights it and in one where it does not.
TEST_F(ReadableScreens, ALitControlIsMuchBrighterThanTheSameControlUnlit) {
  ScreenLayout& l = layout();
  struct Case {
    const char* kind;
    const void* control;
    Screen lit, unlit;
  };
  const Case cases[] = {
      {"trail 1 lamp 3", &l.TrailStepImage(1, 3), kBoardLit, kStart},
      {"trail 1 lamp 7", &l.TrailStepLabel(1, 7), kBoardLit, kStart},
      {"trail 2 lamp 3", &l.TrailStepImage(2, 3), kTrailOffer, kStart},
      {"trail 2 lamp 7", &l.TrailStepLabel(2, 7), kTrailOffer, kStart},
      {"trail 3 lamp 3", &l.TrailStepImage(3, 3), kBoardLit, kStart},
      {"trail 3 lamp 7", &l.TrailStepLabel(3, 7), kBoardLit, kStart},
      {"symbol lamp", &l.SymbolLamps[0][1], kTrailOffer, kStart},
      {"step lamp", &l.Step1Text, kTrailOffer, kStart},
      {"machine button", &l.Hold1Button, kNudgesHeld, kStart},
      {"machine button", &l.Hold3Button, kNudgesHeld, kStart},
      {"board button", &l.HiButton, kOfferButtonsLit, kStart},
      {"board button", &l.LoButton, kOfferButtonsLit, kStart},
  };
  for (const Case& c : cases) {
    EXPECT_GE(LitOverUnlit(Of(c.lit), Of(c.unlit), Place(c.control)), 2.5) << c.kind;
  }
}

// A held reel says so in its window; the others do not.
TEST_F(ReadableScreens, AHeldReelShowsItsTag) {
  auto amber = [](const Picture& p, const Rect& r) {
    int n = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2) {
        const Rgb c = p.At(static_cast<float>(x), static_cast<float>(y));
        n += c.r > 200 && c.g > 150 && c.b < 90 ? 1 : 0;
        ++all;
      }
    }
    return static_cast<double>(n) / all;
  };
  const Picture& held = Of(kNudgesHeld);
  EXPECT_GT(amber(held, view.HeldTag(2)), 0.5);
  EXPECT_LT(amber(held, view.HeldTag(1)), 0.2);
  EXPECT_LT(amber(held, view.HeldTag(3)), 0.2);
  EXPECT_LT(amber(Of(kStart), view.HeldTag(2)), 0.2);
}

}  // namespace
}  // namespace ft::desktop
