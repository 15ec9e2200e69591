// Index of this file:
// - The window's status line and the error log: StatusReports, StderrLog
// - Where the files are: FindAssetDir, WritableDirectory, DataDirectory
// - The platform the game runs on here: DesktopPlatform
// - One run of the program, DesktopRun: start-up (Run, StartVideo,
//   StartGame, OpenWindow), the frame (Step, Save, DrawAndPresent), the
//   other ways to run (RunScript, Screenshot, Bench, Play), input
//   (HandleEvent, HandleKey, PressAt) and the sound settings (ApplySound)
// - The entry point: RunDesktopGame

#include "frontends/desktop/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frontends/desktop/headless_games.h"
#include "frontends/desktop/links.h"
#include "frontends/desktop/png_file.h"
#include "frontends/desktop/report.h"
#include "frontends/desktop/saved_game.h"
#include "frontends/desktop/screen_renderer.h"
#include "frontends/desktop/sdl_audio.h"
#include "frontends/desktop/sqlite_store.h"
#include "frontends/desktop/usage_log.h"
#include "frontends/view/fixed_step.h"
#include "frontends/view/house_advert.h"
#include "frontends/view/keys.h"
#include "frontends/view/recall.h"
#include "frontends/view/replay.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "frontends/view/state_table.h"
#include "game/game.h"
#include "platform/headless.h"
#include "players/player.h"
#include "script/script_runner.h"
#include "script/terminal_demo.h"
#include "shell/link_settings.h"
#include "shell/text_format.h"
#include "tools/options/options.h"

namespace ft::desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kTitle = "fruit-trails";

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Every report goes to the terminal and, once the window shows, to the
// view's status line too. Reports come from the records' writer thread as
// well, so the view, which only the main thread may touch, is handed the
// latest line by the main thread (Deliver, before each frame is drawn).
class StatusReports {
 public:
  void Report(std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReportLine(line);
    latest_ = line;
    fresh_ = true;
  }
  void ShowOn(view::ScreenView& view) {
    view_ = &view;
    Deliver();
  }
  void Deliver() {
    std::string line;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!fresh_ || view_ == nullptr) return;
      fresh_ = false;
      line = latest_;
    }
    view_->Report(line);
  }
  void StopShowing() { view_ = nullptr; }
  Reporter reporter() {
    return [this](std::string_view line) { Report(line); };
  }

 private:
  std::mutex mutex_;
  std::string latest_;
  bool fresh_ = false;
  view::ScreenView* view_ = nullptr;  // main thread only
};

class StderrLog final : public ErrorLog {
 public:
  void Error(std::string_view message) override { ReportLine(message); }
};

// The drawings: beside the program when it is installed, else in the tree it
// was built from.
std::string FindAssetDir() {
  std::vector<std::string> places;
  if (const char* env = std::getenv("FT_ASSET_DIR")) places.emplace_back(env);
  if (char* base = SDL_GetBasePath()) {
    places.push_back(std::string(base) + "assets");
    places.push_back(std::string(base) + "../share/fruit-trails/assets");
    SDL_free(base);
  }
  places.emplace_back(FT_SOURCE_ASSET_DIR);
  std::error_code ec;
  for (const std::string& p : places) {
    if (fs::exists(fs::path(p) / "lamp.svg", ec)) return p;
  }
  return places.back();
}

// Creates the directory if need be and proves that a file can be written in it.
bool WritableDirectory(const std::string& dir, std::string& reason) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  const fs::path probe = fs::path(dir) / ".fruit-trails-probe";
  {
    std::ofstream out(probe);
    if (!out) {
      reason = "cannot create a file there";
      return false;
    }
  }
  fs::remove(probe, ec);
  return true;
}

long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The services of one run, declared before the game that refers to them.
struct DesktopPlatform {
  DesktopPlatform(const Options& o, const std::string& dataDir, bool usable, const Reporter& report)
      : audio(std::make_unique<SdlAudio>(report)), random(options::SeedOrFresh(o.seed)), links(report) {
    // A directory that cannot be written may still hold records to read.
    if (!dataDir.empty()) {
      auto sqlite = std::make_unique<SqliteStore>(dataDir, report);
      if (usable) records = sqlite.get();
      store = std::move(sqlite);
    } else {
      store = std::make_unique<MemoryStore>();
    }
    if (o.noStats || !usable) {
      stats = std::make_unique<NoUsageStats>();
    } else {
      stats = std::make_unique<UsageLog>((fs::path(dataDir) / UsageLog::kFileName).string(), report);
    }
  }
  Platform View() { return Platform{*audio, random, *store, log, links, adverts, *stats, waiter}; }

  std::unique_ptr<SdlAudio> audio;
  ScriptedRandom random;
  std::unique_ptr<IntStore> store;
  SqliteStore* records = nullptr;  // the store, when it is the records' file
  StderrLog log;
  SdlLinks links;
  view::HouseAdvert adverts;
  std::unique_ptr<UsageStats> stats;
  FrameWaiter waiter;
};

// The character the view knows a key by: the keypad's digits and Enter read
// as the main keyboard's.
char MachineKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_ENTER:
      return '\r';
    case SDLK_KP_1:
      return '1';
    case SDLK_KP_2:
      return '2';
    case SDLK_KP_3:
      return '3';
    default:
      return key > 0 && key < 128 ? static_cast<char>(key) : '\0';
  }
}

}  // namespace

class DesktopRun {
 public:
  DesktopRun(const Options& o, Clock::time_point started) : o_(o), started_(started) {}
  ~DesktopRun() {
    // The store may still report as it closes, after the window has gone.
    status_.StopShowing();
    renderer_.reset();
    if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  DesktopRun(const DesktopRun&) = delete;
  DesktopRun& operator=(const DesktopRun&) = delete;

  int Run() {
    const bool offscreen = !o_.screenshot.empty() || o_.benchFrames > 0;
    if (!StartVideo(offscreen)) return NoDisplay(offscreen);
    std::string error;
    if (!Open(offscreen, error)) return Fail(error);
    if (o_.benchFrames > 0) return Bench();
    const int status = RunGame();
    // Closing the game keeps it for the next run: the game in progress, not
    // a replay being watched.
    replay_.Stop(*game_);
    if (saved_) saved_->SaveNow(*game_);
    return status;
  }

  // The game in an offscreen window, for its events to be handled one batch
  // at a time instead of by the window's loop.
  bool OpenOffscreen(std::string& error) {
    if (!StartVideo(true)) {
      error = std::string("cannot start SDL's offscreen video (") + SDL_GetError() + ")";
      return false;
    }
    return Open(true, error);
  }

  // Everything SDL has queued for the window, as the window's loop takes it.
  void HandleQueuedEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }

  const view::ScreenView& view() const { return *view_; }
  SDL_Window* window() const { return window_; }

 private:
  // Everything before the first frame once SDL's video runs: the game, the
  // window, the view placed for it and the art.
  bool Open(bool offscreen, std::string& error) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start SDL_ttf (") + TTF_GetError() + ")";
      return false;
    }
    StartGame();
    if (!OpenWindow(offscreen, error)) return false;
    view_ = std::make_unique<view::ScreenView>(*game_);
    view_->AttachSettings(*sound_);
    recall_.SetGameAction("EXPORT", "Export the game as a record file");
    status_.ShowOn(*view_);
    renderer_ = std::make_unique<ScreenRenderer>(sdlRenderer_, *view_);
    FitToWindow();
    if (!renderer_->Load(FindAssetDir(), kFontPath, error)) return false;
    platform_->adverts.ArtLoaded();
    if (SDL_Surface* icon = renderer_->Icon()) SDL_SetWindowIcon(window_, icon);
    return true;
  }

  bool StartVideo(bool offscreen) {
    if (offscreen) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // Draw straight into the window's pixels: presenting them through a
      // GL texture would start a whole software GL for nothing.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Touches are handled as touches; SDL must not also report them as clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#ifdef __linux__
    // Without X11 or Wayland only the console's own display is left to try;
    // asking SDL for the others would just print their complaints.
    if (!offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "KMSDRM", 1);
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // SDL falls back to drawing nowhere when it finds no display; a game in
    // an invisible window is no use to a player.
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("SDL found only its %s video driver", std::string(driver).c_str());
      return false;
    }
    return true;
  }

  int RunGame() {
    if (!o_.script.empty()) {
      const int status = RunScript();
      if (status != script::kExitOk) return status;
    }
    if (!o_.screenshot.empty()) return Screenshot();
    return Play();
  }

  int NoDisplay(bool offscreen) {
    const std::string why = SDL_GetError();
    if (offscreen) return Fail("cannot start SDL's offscreen video (" + why + ")");
    // A script asked for is work to do, not to skip in favour of the demo.
    if (!o_.script.empty()) {
      ReportLine("no display to play " + o_.script + " on (" + why +
                 "); --screenshot FILE plays a script without one");
      return 2;
    }
    ReportLine("no display (" + why + "); playing the headless demo instead");
    return script::PlayTerminalDemo(options::SeedOrFresh(o_.seed), stdout);
  }

  int Fail(const std::string& reason) {
    ReportLine(reason);
    return 1;
  }

  void StartGame() {
    std::string dataDir = DataDirectory(o_);
    std::string reason = "no home directory";
    const bool usable = !dataDir.empty() && WritableDirectory(dataDir, reason);
    if (!usable) {
      ReportLine("cannot keep usage statistics in " +
                 (dataDir.empty() ? std::string("a data directory") : dataDir) + " (" + reason +
                 "); none are kept" + (dataDir.empty() ? "; this run's records stay in memory" : ""));
    }
    platform_ = std::make_unique<DesktopPlatform>(o_, dataDir, usable, status_.reporter());
    sound_ = std::make_unique<view::SoundSettings>(*platform_->store);
    if (o_.mute) sound_->MuteForThisRun();
    ApplySound();

    replayServices_ = std::make_unique<view::ReplayServices>(platform_->View());
    game_ = std::make_unique<Game>(replayServices_->View(), ReadLinksFile(dataDir, status_.reporter()));
    game_->Start();
    // A benchmark plays its own game and keeps none; a script sets up its
    // own game but keeps it like a played one.
    if (o_.benchFrames > 0) return;
    saved_ = std::make_unique<SavedGame>(dataDir, platform_->records, status_.reporter());
    if (o_.script.empty()) saved_->Resume(*game_);
  }

  bool OpenWindow(bool offscreen, std::string& error) {
    int w = ScreenRenderer::kWidth, h = ScreenRenderer::kHeight;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o_.width > 0) {
      w = o_.width;
      h = o_.height;
    } else if (!offscreen) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = usable.h * 92 / 100;
        w = h * 9 / 16;
        if (w > usable.w * 92 / 100) {
          w = usable.w * 92 / 100;
          h = w * 16 / 9;
        }
      }
    }
    if (!offscreen && o_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ == nullptr) {
      error = std::string("cannot open the window (") + SDL_GetError() + ")";
      return false;
    }
    // Upright or on its side: no narrower or lower than this.
    SDL_SetWindowMinimumSize(window_, 270, 270);
    if (!offscreen) {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      vsync_ = sdlRenderer_ != nullptr;
    }
    if (sdlRenderer_ == nullptr) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_ == nullptr) {
      error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
      return false;
    }
    SDL_RenderSetLogicalSize(sdlRenderer_, ScreenRenderer::kWidth, ScreenRenderer::kHeight);
    return true;
  }

  // The view places the machine for the window's shape (side by side when
  // it is wider than tall), the recall and result card with it, and the
  // renderer draws that design letterboxed into the window.
  void FitToWindow() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    view_->SetScreen(static_cast<float>(w), static_cast<float>(h), view::Device::Desktop);
    recall_.SetDesign(view_->DesignWidth(), view_->DesignHeight());
    SDL_RenderSetLogicalSize(sdlRenderer_, renderer_->width(), renderer_->height());
  }

  // One frame of the game.
  void Step(float seconds) {
    if (saved_) saved_->BeforeFrame(*game_);
    game_->Frame(seconds);
    if (saved_) saved_->AfterFrame(*game_);
    platform_->adverts.Advance(seconds);
  }

  // A replay is never saved: the saved game stays the game in progress.
  void Save() {
    if (saved_ && !replay_.watching()) saved_->SaveNow(*game_);
  }

  // One step of the clock: the replay's while one is watched, else the game's.
  void ClockStep() {
    if (replay_.watching()) {
      replay_.Step(*game_, *view_);
      view_->Tick(static_cast<float>(view::FixedStep::kStep));
      return;
    }
    Step(static_cast<float>(view::FixedStep::kStep));
    // Only a player sees the result card; scripts never meet it.
    recall_.Watch(*game_, Recent());
  }
  double ClockSpeed() const {
    return replay_.watching() ? replay_.speed() : view::StepSpeed(*game_, sound_->fastPlay());
  }

  // Starts watching the n-th kept game (0: the last) again; the game in
  // progress is saved first, so that a run killed mid-replay resumes it.
  void Watch(std::size_t n) {
    const std::vector<view::FinishedGame>& recent = Recent();
    if (n >= recent.size()) {
      status_.Report("the recall holds " + std::to_string(recent.size()) +
                     " finished games; there is no game " + std::to_string(n + 1) + " to watch");
      return;
    }
    Save();
    std::string line;
    if (!replay_.Begin(recent[n].record, *game_, *replayServices_, sound_->fastPlay(), line))
      status_.Report(line);
  }

  // Writes the n-th kept game's record into the data directory.
  void Export(std::size_t n) {
    const std::vector<view::FinishedGame>& recent = Recent();
    if (n < recent.size()) status_.Report(ExportRecalledGame(DataDirectory(o_), recent[n]));
  }

  // What a press or key in the recall asked for.
  void AnswerRecall() {
    const std::optional<view::RecallRequest> r = recall_.TakeRequest();
    if (!r) return;
    if (r->what == view::RecallRequest::What::Watch) {
      Watch(r->game);
    } else {
      Export(r->game);
    }
  }

  void DrawAndPresent() {
    panelItems_.clear();
    // The sound settings stand over the view's other panels.
    if (!view_->OwnPanelShowing()) recall_.AddItems(*game_, platform_->adverts, panelItems_);
    replay_.AddItems(*view_, panelItems_);
    status_.Deliver();
    renderer_->Draw(platform_->adverts, panelItems_);
    SDL_RenderPresent(sdlRenderer_);
  }

  // The runner's scripts, played on this machine at its own frame rate. The
  // desktop keeps no record of sounds, events, log lines or links, and a run
  // cannot restart itself; the adverts are the house advert's.
  int RunScript() {
    view::HouseAdvert& advert = platform_->adverts;
    script::ScriptHost host(*game_, platform_->random, *platform_->store);
    host.featureMusic = platform_->audio->FindMusic("FeatureMusic");
    host.nudgeMusic = platform_->audio->FindMusic("NudgeMusic");
    host.frame = [this](float seconds) { Step(seconds); };
    host.frameSeconds = static_cast<float>(view::FixedStep::kStep);
    host.observations.advertsShown = [&advert] { return advert.timesShown(); };
    host.beforePlayerFrame = [&advert] { advert.Close(); };
    std::stringstream error;
    const int status = script::RunScriptFile(o_.script, host, std::cout, error);
    for (std::string line; std::getline(error, line);) ReportLine(line);
    return status;
  }

  int Screenshot() {
    if (o_.watchRecent > 0) {
      Watch(static_cast<std::size_t>(o_.watchRecent - 1));
      if (replay_.watching()) std::printf("watching game %d of the recall again\n", o_.watchRecent);
      std::fflush(stdout);
    }
    if (o_.howToPlay) view_->ToggleHowToPlay();
    for (int i = 0; i < o_.frames; ++i) ClockStep();
    panelItems_.clear();
    replay_.AddItems(*view_, panelItems_);
    status_.Deliver();
    renderer_->Draw(platform_->adverts, panelItems_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    Surface shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot ||
        SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
      return Fail(std::string("cannot read the screen (") + SDL_GetError() + ")");
    }
    std::string error;
    if (!SavePng(shot.get(), o_.screenshot, error))
      return Fail("cannot save " + o_.screenshot + " (" + error + ")");
    std::printf("saved %s in state %s\n", o_.screenshot.c_str(),
                std::string(StateName(game_->shared.gameState)).c_str());
    return 0;
  }

  int Bench() {
    Step(static_cast<float>(view::FixedStep::kStep));
    DrawAndPresent();
    const double firstFrame = MillisecondsSince(started_);
    script::DemoPlayer player;
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(o_.benchFrames));
    script::PlayGoal goal;
    goal.until = std::nullopt;
    goal.maxFrames = o_.benchFrames;
    script::PlayUntil(*game_, player, goal, [&] {
      const auto t = Clock::now();
      platform_->adverts.Close();
      Step(static_cast<float>(view::FixedStep::kStep));
      DrawAndPresent();
      frames.push_back(MillisecondsSince(t));
    });
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2),
                     frames.end());
    const double median = frames[frames.size() / 2];
    platform_->audio->WaitUntilReady();
    std::printf("first frame: %.1f ms\n", firstFrame);
    std::printf("median frame: %.2f ms (logic and drawing, %d frames at %dx%d)\n", median, o_.benchFrames,
                renderer_->width(), renderer_->height());
    std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakResidentKilobytes()) / 1024);
    return 0;
  }

  int Play() {
    view::FixedStep stepper;
    auto last = Clock::now();
    running_ = true;
    if (o_.watchRecent > 0) Watch(static_cast<std::size_t>(o_.watchRecent - 1));
    if (o_.howToPlay) view_->ToggleHowToPlay();
    while (running_) {
      HandleQueuedEvents();
      if (paused_ && running_) {
        // Minimised: wait for the window to come back without stepping.
        if (SDL_Event e; SDL_WaitEvent(&e)) HandleEvent(e);
        stepper.Reset();
        last = Clock::now();
        continue;
      }
      const auto now = Clock::now();
      stepper.Run(
          std::chrono::duration<double>(now - last).count(), [this] { return ClockSpeed(); },
          [this] { ClockStep(); });
      last = now;
      DrawAndPresent();
      // Without vsync, rest until the next step is due instead of spinning.
      if (!vsync_)
        SDL_Delay(static_cast<Uint32>(std::max(1.0, (view::FixedStep::kStep - stepper.held()) * 1000)));
    }
    return 0;
  }

  void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        running_ = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) Save();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitToWindow();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          SetPaused(false);
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat == 0) HandleKey(e.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The window's logical size makes these screen units already.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          PressAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_FINGERDOWN: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        float x = 0, y = 0;
        SDL_RenderWindowToLogical(sdlRenderer_, static_cast<int>(e.tfinger.x * static_cast<float>(w)),
                                  static_cast<int>(e.tfinger.y * static_cast<float>(h)), &x, &y);
        PressAt(x, y);
        break;
      }
      default:
        break;
    }
  }

  void SetPaused(bool paused) {
    if (paused) Save();
    paused_ = paused;
    platform_->audio->Pause(paused);
  }

  void HandleKey(SDL_Keycode key) {
    switch (key) {
      case SDLK_ESCAPE:
        CloseSomethingOrQuit();
        return;
      case SDLK_F11:
        SDL_SetWindowFullscreen(window_, (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0
                                             ? 0
                                             : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      case SDLK_m:
        sound_->ToggleMute();
        ApplySound();
        return;
      case SDLK_F1:
        sound_->ToggleHints();
        return;
      case SDLK_F2:
        sound_->ToggleFastPlay();
        return;
      case SDLK_MINUS:
      case SDLK_KP_MINUS:
        sound_->Quieter();
        ApplySound();
        return;
      case SDLK_EQUALS:
      case SDLK_PLUS:
      case SDLK_KP_PLUS:
        sound_->Louder();
        ApplySound();
        return;
      default:
        break;
    }
    if (HowToPlayKey(key)) return;
    // A replay takes the machine's keys: F speeds it up.
    if (replay_.watching()) {
      if (key == SDLK_f) replay_.Faster();
      return;
    }
    // The advert and the sound settings take no presses of the machine's keys while they show.
    if (platform_->adverts.showing() || view_->OwnPanelShowing()) return;
    if (recall_.recallShowing() && RecallKey(key)) {
      AnswerRecall();
      return;
    }
    if (key == SDLK_r) {
      if (!recall_.Close(*game_, platform_->adverts)) recall_.OpenRecall(Recent());
      return;
    }
    // A panel of the view's own takes the machine's keys: any of them closes
    // the result card, and the game never sees that press.
    if (recall_.Showing(*game_, platform_->adverts)) {
      if (!recall_.recallShowing()) recall_.Close(*game_, platform_->adverts);
      return;
    }
    const Button* b = view::ButtonForKey(game_->layout, MachineKey(key));
    if (b == nullptr) return;
    game_->Press(*b);
    Save();
  }

  // I opens and closes how to play (not while the advert shows); while it shows, Right and Left (or Page Down
  // and Page Up) turn its pages and it takes every other key.
  bool HowToPlayKey(SDL_Keycode key) {
    if (MachineKey(key) == view::kHowToPlayKey && !platform_->adverts.showing()) {
      view_->ToggleHowToPlay();
      return true;
    }
    if (!view_->HowToPlayShowing()) return false;
    if (key == SDLK_RIGHT || key == SDLK_PAGEDOWN) view_->TurnHowToPlayPage(1);
    if (key == SDLK_LEFT || key == SDLK_PAGEUP) view_->TurnHowToPlayPage(-1);
    return true;
  }

  // The recall's own keys: Up and Down choose a game, W (or Enter) watches
  // it, E exports it.
  bool RecallKey(SDL_Keycode key) {
    switch (key) {
      case SDLK_UP:
      case SDLK_DOWN:
        recall_.Choose(key == SDLK_UP ? -1 : 1);
        return true;
      case SDLK_w:
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        recall_.AskWatch();
        return true;
      case SDLK_e:
        recall_.AskAction();
        return true;
      default:
        return false;
    }
  }

  void CloseSomethingOrQuit() {
    if (replay_.watching() && !view_->OwnPanelShowing()) {
      replay_.Stop(*game_);
      return;
    }
    if (!platform_->adverts.showing() && !view_->OwnPanelShowing() &&
        recall_.Close(*game_, platform_->adverts))
      return;
    if (!view::CloseTopmost(*view_, *game_, platform_->adverts)) running_ = false;
    Save();
  }

  void PressAt(float x, float y) {
    if (replay_.watching()) {
      // The sound stays the player's to set; every other press is the replay's.
      if (view_->PressOwn(view_->HitAt(x, y, platform_->adverts))) {
        ApplySound();
      } else {
        replay_.TakePress(x, y, *game_, *view_);
      }
      return;
    }
    if (!view_->OwnPanelShowing() && recall_.TakePress(x, y, *game_, platform_->adverts, Recent())) {
      AnswerRecall();
      return;
    }
    view::Press(view_->HitAt(x, y, platform_->adverts), *view_, *game_, platform_->adverts, platform_->links);
    ApplySound();
    Save();
  }

  const std::vector<view::FinishedGame>& Recent() const { return saved_ ? saved_->recent() : noGames_; }

  // The sound settings, as the settings panel or the keys left them.
  void ApplySound() {
    platform_->audio->SetVolume(sound_->volume());
    platform_->audio->SetMuted(sound_->muted());
  }

  const Options& o_;
  Clock::time_point started_;
  StatusReports status_;
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<view::SoundSettings> sound_;
  std::unique_ptr<view::ReplayServices> replayServices_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<SavedGame> saved_;
  view::RecallPanels recall_;
  view::Replay replay_;
  std::vector<view::Item> panelItems_;
  const std::vector<view::FinishedGame> noGames_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<view::ScreenView> view_;
  std::unique_ptr<ScreenRenderer> renderer_;
  bool vsync_ = false;
  bool running_ = false;
  bool paused_ = false;
};

std::string DataDirectory(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  char* pref = SDL_GetPrefPath("", "fruit-trails");
  if (pref == nullptr) return {};
  std::string dir(pref);
  SDL_free(pref);
  return dir;
}

OffscreenDesktop::OffscreenDesktop(const Options& options)
    : options_(options), run_(std::make_unique<DesktopRun>(options_, Clock::now())) {}

OffscreenDesktop::~OffscreenDesktop() {
  run_.reset();
  TTF_Quit();
  SDL_Quit();
}

bool OffscreenDesktop::Open(std::string& error) { return run_->OpenOffscreen(error); }
void OffscreenDesktop::HandleQueuedEvents() { run_->HandleQueuedEvents(); }
const view::ScreenView& OffscreenDesktop::view() const { return run_->view(); }
SDL_Window* OffscreenDesktop::window() const { return run_->window(); }

int RunDesktopGame(const Options& options, Clock::time_point started) {
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("fruit-trails %s\n", FT_VERSION);
    return 0;
  }
  int status = 0;
  {
    DesktopRun run(options, started);
    status = run.Run();
  }
  TTF_Quit();
  SDL_Quit();
  return status;
}

}  // namespace ft::desktop
