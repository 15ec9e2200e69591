// The game as the page sees it: plain C functions over the one game the page
// runs. The page starts a game with a seed, hands it real time to step
// through the fixed-step clock, passes presses and keys on, and reads back
// what to paint as flat records in the module's memory (see BRIDGE.md).
// Reading is by pointer into that memory, so painting a frame copies and
// allocates nothing.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/desktop/fixed_step.h"
#include "frontends/web/web_platform.h"
#include "frontends/web/web_store.h"
#include "platform/headless.h"
#include "platform/synth.h"
#include "shell/game.h"

namespace ft::web {

namespace {

// The reel lamps flash every flashTimerMax / 50 s and the board's every
// flashTimerMax / 200 s: half a second each, as on the desktop.
constexpr float kReelFlashTimerMax = 25;
constexpr float kBoardFlashTimerMax = 100;

// Texts the page reads by number: each distinct text is decoded once.
class TextTable {
 public:
  static constexpr std::size_t kMaxTexts = 4096;

  int Id(std::string_view text) {
    const auto found = ids_.find(text);
    if (found != ids_.end()) return found->second;
    // A very long session meets many bank figures; rather than grow for
    // ever the table starts again and the page is told by the generation.
    if (texts_.size() >= kMaxTexts) Clear();
    const int id = static_cast<int>(texts_.size());
    texts_.emplace_back(text);
    ids_.emplace(std::string(text), id);
    return id;
  }
  void Clear() {
    texts_.clear();
    ids_.clear();
    ++generation_;
  }
  int count() const { return static_cast<int>(texts_.size()); }
  const std::string& at(int id) const { return texts_[static_cast<std::size_t>(id)]; }
  int generation() const { return generation_; }

 private:
  std::vector<std::string> texts_;
  std::map<std::string, int, std::less<>> ids_;
  int generation_ = 0;
};

// One painted item: 21 four-byte words, the same for every kind.
struct FlatItem {
  std::int32_t kind, art, lit, symbol, reel, id;
  float x, y, w, h;
  float clipX, clipY, clipW, clipH;
  std::uint32_t color, color2;
  float radius;
  std::int32_t text;
  float fontSize, wrapWidth;
  std::int32_t dots;
};
static_assert(sizeof(FlatItem) == 21 * 4);

// A control that can be pressed now, for the page's focusable buttons.
struct FlatTarget {
  float x, y, w, h;
  std::int32_t name;
  friend bool operator==(const FlatTarget&, const FlatTarget&) = default;
};

// The names of the kinds and arts of the draw list, in the order of their
// numbers; the page's painter finds its handlers by these names.
constexpr std::string_view kKindNames[] = {
    "Cabinet",       "Board",      "TitlePlate", "GamblePanel", "ReelFrame",    "ReelWindow",
    "WinLineMarker", "LcdBezel",   "Socket",     "Slot",        "DisplayFrame", "CounterWindow",
    "Lamp",          "SymbolLamp", "Button",     "Highlight",   "Text",         "DotDisplay",
    "ReelSymbol",    "ReelMark",   "ReelShade",  "Dim",         "Card",         "Picture"};
constexpr std::string_view kArtNames[] = {"None",   "Lamp",      "Button",    "PanelButton", "Exchange",
                                          "Symbol", "BonusMark", "PanelCard", "AdvertCard",  "AdvertPicture"};

int KindNumber(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
    if (kKindNames[i] == name) return static_cast<int>(i);
  }
  return 0;
}

std::uint32_t Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// The services of one game, declared before the game that refers to them.
struct WebPlatform {
  explicit WebPlatform(std::uint64_t seed, Reporter report)
      : random(seed), store(storage, report), links(report), stats(store, PageTime) {}
  Platform View() { return Platform{audio, clock, random, store, log, links, adverts, stats, waiter}; }

  WebAudio audio;
  StepClock clock;
  ScriptedRandom random;
  PageStorage storage;
  WebStore store;
  RecordingLog log;
  WebLinks links;
  HeadlessAdverts adverts;
  WebUsageLog stats;
  FrameWaiter waiter;
};

class WebGame {
 public:
  explicit WebGame(std::uint64_t seed)
      : platform_(seed, [this](std::string_view line) { Report(line); }), game_(platform_.View()) {
    platform_.adverts.initialized = false;
    platform_.adverts.ready = false;
    game_.layout.values.reelFlashTimerMax = kReelFlashTimerMax;
    game_.layout.values.boardFlashTimerMax = kBoardFlashTimerMax;
    game_.Start();
    items_.reserve(512);
    targets_.reserve(64);
    shownTargets_.reserve(64);
    targetButtons_.reserve(64);
    shownButtons_.reserve(64);
  }
  ~WebGame() { platform_.audio.StopAll(); }

  int Advance(double seconds) {
    const int steps = stepper_.Advance(seconds);
    for (int i = 0; i < steps; ++i) Step();
    return steps;
  }
  void Step() {
    platform_.clock.seconds = static_cast<float>(desktop::FixedStep::kStep);
    game_.Frame();
  }
  void Resume() { stepper_.Reset(); }

  bool PressAt(float x, float y) {
    const ScreenLayout& l = game_.layout;
    for (const ControlEntry& e : l.entries()) {
      if (e.kind != ControlKind::Button || !e.rect.Contains(x, y)) continue;
      if (e.panel != PanelId::None && !l.PanelShowing(e.panel)) continue;
      const auto* b = static_cast<const Button*>(e.control);
      if (!b->image.visible) continue;
      game_.Press(*b);
      return true;
    }
    return false;
  }

  // The desktop's keys, by the character the key types.
  bool Key(int code) {
    ScreenLayout& l = game_.layout;
    const Button* b = nullptr;
    switch (code) {
      case ' ':
      case '\r':
        b = &l.StartButton;
        break;
      case '1':
        b = &l.Hold1Button;
        break;
      case '2':
        b = &l.Hold2Button;
        break;
      case '3':
        b = &l.Hold3Button;
        break;
      case 'c':
        b = &l.CollectButton;
        break;
      case 'x':
        b = &l.BoardCollectButton;
        break;
      case 'h':
        b = &l.HiButton;
        break;
      case 'l':
        b = &l.LoButton;
        break;
      case 's':
        b = &l.StepButton;
        break;
      default:
        return false;
    }
    game_.Press(*b);
    return true;
  }

  // The draw list of this moment: until the screen's own painter is in, the
  // buttons and lamps as plain lamps and the labels as text.
  int Draw() {
    items_.clear();
    targets_.clear();
    const ScreenLayout& l = game_.layout;
    for (const ControlEntry& e : l.entries()) {
      if (e.panel != PanelId::None && !l.PanelShowing(e.panel)) continue;
      FlatItem item = Blank(static_cast<int>(items_.size()), e.rect);
      if (e.kind == ControlKind::Label) {
        const auto* label = static_cast<const Label*>(e.control);
        if (!label->visible || label->text.empty()) continue;
        item.kind = KindNumber("Text");
        item.color = Pack(label->color);
        item.text = texts_.Id(label->text.view());
        item.fontSize = e.rect.h * 0.5f;
      } else if (e.kind == ControlKind::Button) {
        const auto* button = static_cast<const Button*>(e.control);
        if (!button->image.visible) continue;
        item.kind = KindNumber("Button");
        item.art = 2;
        item.color = Pack(button->image.color);
        targets_.push_back({e.rect.x, e.rect.y, e.rect.w, e.rect.h, texts_.Id(e.name)});
        targetButtons_.push_back(button);
      } else if (e.kind == ControlKind::Image && e.reel == 0) {
        const auto* image = static_cast<const Image*>(e.control);
        if (!image->visible) continue;
        item.kind = KindNumber("Lamp");
        item.art = 1;
        item.color = Pack(image->color);
      } else {
        continue;
      }
      items_.push_back(item);
    }
    if (targets_ != shownTargets_) {
      shownTargets_ = targets_;
      shownButtons_.swap(targetButtons_);
      ++targetSerial_;
    }
    targetButtons_.clear();
    return static_cast<int>(items_.size());
  }

  FlatItem Blank(int id, const Rect& r) const {
    FlatItem item{};
    item.id = id;
    item.text = -1;
    item.dots = -1;
    item.x = r.x;
    item.y = r.y;
    item.w = r.w;
    item.h = r.h;
    return item;
  }

  const std::vector<FlatItem>& Backdrop() {
    if (backdrop_.empty()) {
      FlatItem cabinet = Blank(0, {0, 0, 1080, 1920});
      cabinet.kind = KindNumber("Cabinet");
      cabinet.color = 0x3b1055ff;
      cabinet.color2 = 0x12041dff;
      backdrop_.push_back(cabinet);
    }
    return backdrop_;
  }

  const std::vector<FlatTarget>& Targets() const { return shownTargets_; }
  int TargetSerial() const { return targetSerial_; }
  bool PressTarget(int index) {
    if (index < 0 || index >= static_cast<int>(shownButtons_.size())) return false;
    game_.Press(*shownButtons_[static_cast<std::size_t>(index)]);
    return true;
  }
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }

  const FlatItem* items() const { return items_.data(); }
  TextTable& texts() { return texts_; }

  int MessageText() { return TextOf(game_.reel.lcdText); }
  int PlaysText() { return TextOf(game_.game.playsText); }
  int BankText() { return TextOf(game_.game.bankText); }
  int StatusText() { return status_.empty() ? -1 : texts_.Id(status_); }

  void Flush() { platform_.store.Flush(); }

 private:
  int TextOf(const Label* label) { return label != nullptr ? texts_.Id(label->text.view()) : -1; }
  // The one line of the page's status, the newest report.
  void Report(std::string_view line) { status_ = line; }

  WebPlatform platform_;
  Game game_;
  desktop::FixedStep stepper_;
  std::vector<FlatItem> items_;
  std::vector<FlatItem> backdrop_;
  std::vector<FlatTarget> targets_, shownTargets_;
  std::vector<const Button*> targetButtons_, shownButtons_;
  int targetSerial_ = 0;
  bool reducedMotion_ = false;
  TextTable texts_;
  std::string status_;
};

// The page runs one game at a time; this is where it lives between calls.
std::unique_ptr<WebGame>& Running() {
  static std::unique_ptr<WebGame> game;
  return game;
}

std::vector<float>& SynthBuffer() {
  static std::vector<float> samples;
  return samples;
}

}  // namespace

}  // namespace ft::web

using ft::web::Running;

extern "C" {

EMSCRIPTEN_KEEPALIVE void ft_start(std::uint32_t seedHigh, std::uint32_t seedLow) {
  Running().reset();
  Running() = std::make_unique<ft::web::WebGame>(static_cast<std::uint64_t>(seedHigh) << 32 | seedLow);
}

EMSCRIPTEN_KEEPALIVE int ft_advance(double seconds) { return Running() ? Running()->Advance(seconds) : 0; }
EMSCRIPTEN_KEEPALIVE void ft_step(int frames) {
  for (int i = 0; Running() && i < frames; ++i) Running()->Step();
}
EMSCRIPTEN_KEEPALIVE void ft_resume() {
  if (Running()) Running()->Resume();
}
EMSCRIPTEN_KEEPALIVE int ft_press_at(float x, float y) {
  return Running() && Running()->PressAt(x, y) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int ft_key(int code) { return Running() && Running()->Key(code) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int ft_draw() { return Running() ? Running()->Draw() : 0; }
EMSCRIPTEN_KEEPALIVE const void* ft_items() { return Running() ? Running()->items() : nullptr; }

EMSCRIPTEN_KEEPALIVE int ft_backdrop_count() {
  return Running() ? static_cast<int>(Running()->Backdrop().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const void* ft_backdrop() { return Running() ? Running()->Backdrop().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE const void* ft_displays() { return nullptr; }

EMSCRIPTEN_KEEPALIVE int ft_kind_count() { return static_cast<int>(std::size(ft::web::kKindNames)); }
EMSCRIPTEN_KEEPALIVE const char* ft_kind_name(int i) { return ft::web::kKindNames[i].data(); }
EMSCRIPTEN_KEEPALIVE int ft_art_count() { return static_cast<int>(std::size(ft::web::kArtNames)); }
EMSCRIPTEN_KEEPALIVE const char* ft_art_name(int i) { return ft::web::kArtNames[i].data(); }

EMSCRIPTEN_KEEPALIVE int ft_target_count() {
  return Running() ? static_cast<int>(Running()->Targets().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const void* ft_targets() { return Running() ? Running()->Targets().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int ft_target_serial() { return Running() ? Running()->TargetSerial() : 0; }
EMSCRIPTEN_KEEPALIVE int ft_press_target(int index) {
  return Running() && Running()->PressTarget(index) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ft_set_reduced_motion(int reduced) {
  if (Running()) Running()->SetReducedMotion(reduced != 0);
}

EMSCRIPTEN_KEEPALIVE int ft_text_count() { return Running() ? Running()->texts().count() : 0; }
EMSCRIPTEN_KEEPALIVE int ft_text_generation() { return Running() ? Running()->texts().generation() : 0; }
EMSCRIPTEN_KEEPALIVE const char* ft_text(int id) { return Running()->texts().at(id).c_str(); }
EMSCRIPTEN_KEEPALIVE int ft_text_length(int id) { return static_cast<int>(Running()->texts().at(id).size()); }
EMSCRIPTEN_KEEPALIVE int ft_message_text() { return Running() ? Running()->MessageText() : -1; }
EMSCRIPTEN_KEEPALIVE int ft_plays_text() { return Running() ? Running()->PlaysText() : -1; }
EMSCRIPTEN_KEEPALIVE int ft_bank_text() { return Running() ? Running()->BankText() : -1; }
EMSCRIPTEN_KEEPALIVE int ft_status_text() { return Running() ? Running()->StatusText() : -1; }

EMSCRIPTEN_KEEPALIVE void ft_flush() {
  if (Running()) Running()->Flush();
}

EMSCRIPTEN_KEEPALIVE const float* ft_synth_clip(int clip, int sampleRate) {
  if (clip < 0 || clip >= ft::kClipCount) return nullptr;
  ft::web::SynthBuffer() = ft::SynthesiseClip(static_cast<ft::Clip>(clip), sampleRate);
  return ft::web::SynthBuffer().data();
}
EMSCRIPTEN_KEEPALIVE const float* ft_synth_music(int index, int sampleRate) {
  if (index < 0 || index >= static_cast<int>(ft::web::WebAudio::kMusicNames.size())) return nullptr;
  ft::web::SynthBuffer() =
      ft::SynthesiseMusic(ft::web::WebAudio::kMusicNames[static_cast<std::size_t>(index)], sampleRate);
  return ft::web::SynthBuffer().data();
}
EMSCRIPTEN_KEEPALIVE int ft_synth_length() { return static_cast<int>(ft::web::SynthBuffer().size()); }
EMSCRIPTEN_KEEPALIVE void ft_synth_release() { std::vector<float>().swap(ft::web::SynthBuffer()); }
}
