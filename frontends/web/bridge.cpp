// The game as the page sees it: plain C functions over the one game the page
// runs. The page starts a game with a seed, hands it real time to step
// through the fixed-step clock, passes presses and keys on, and reads back
// what to paint as flat records in the module's memory (see BRIDGE.md).
// Reading is by pointer into that memory, so painting a frame copies and
// allocates nothing.
//
// Index of this file:
// - Flat records in the module's memory: TextTable, FlatItem, FlatTarget,
//   FlatDisplay
// - The platform and the one game the page runs: WebPlatform, WebGame
// - The C functions the page calls (extern "C"): ft_start, ft_step,
//   presses and keys, the screen, the draw list, the synthesiser

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/announcer.h"
#include "frontends/view/draw_list.h"
#include "frontends/view/fixed_step.h"
#include "frontends/view/haptics.h"
#include "frontends/view/house_advert.h"
#include "frontends/view/keys.h"
#include "frontends/view/panel_reading.h"
#include "frontends/view/recall.h"
#include "frontends/view/replay.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/sound_settings.h"
#include "frontends/view/state_table.h"
#include "frontends/web/page_game.h"
#include "frontends/web/web_platform.h"
#include "frontends/web/web_saved_game.h"
#include "frontends/web/web_store.h"
#include "game/game.h"
#include "platform/headless.h"
#include "platform/text_keys.h"
#include "synth/synth.h"

namespace ft::web {

namespace {

// Texts the page reads by number: each distinct text is decoded once.
class TextTable {
 public:
  static constexpr std::size_t kMaxTexts = 4096;

  int Id(std::string_view text) {
    if (const int* found = ids_.Find(text)) return *found;
    // A very long session meets many bank figures; rather than grow for
    // ever the table starts again and the page is told by the generation.
    if (texts_.size() >= kMaxTexts) Clear();
    const int id = static_cast<int>(texts_.size());
    texts_.emplace_back(text);
    ids_.Set(text, id);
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
  TextMap ids_;
  int generation_ = 0;
};

// The flat records the page reads, each a list of four-byte words in memory
// order, X(type, name): the record's struct and the names the page finds its
// words by (_ft_item_word_name and the rest) are both made from the list.

// One painted item, the same words for every kind.
#define FT_ITEM_WORDS(X)   \
  X(std::int32_t, kind)    \
  X(std::int32_t, art)     \
  X(std::int32_t, lit)     \
  X(std::int32_t, symbol)  \
  X(std::int32_t, reel)    \
  X(std::int32_t, id)      \
  X(float, x)              \
  X(float, y)              \
  X(float, w)              \
  X(float, h)              \
  X(float, clipX)          \
  X(float, clipY)          \
  X(float, clipW)          \
  X(float, clipH)          \
  X(std::uint32_t, color)  \
  X(std::uint32_t, color2) \
  X(float, radius)         \
  X(std::int32_t, text)    \
  X(float, fontSize)       \
  X(float, wrapWidth)      \
  X(std::int32_t, dots)
// One dot-matrix display: where its dots are and which of them are lit
// (dots: the byte address of the lit rows of each column).
#define FT_DISPLAY_WORDS(X) \
  X(float, x)               \
  X(float, y)               \
  X(float, w)               \
  X(float, h)               \
  X(std::int32_t, columns)  \
  X(float, pitch)           \
  X(float, originX)         \
  X(float, originY)         \
  X(std::int32_t, dots)     \
  X(std::int32_t, text)
// A control that can be pressed now, for the page's focusable buttons
// (name: the text id of what a player calls it; live: 0 when a press would
// do nothing now; pressed: a toggle's state, 1 on, 0 off, -1 for a plain
// button; closes: 1 for the control that closes its panel).
#define FT_TARGET_WORDS(X) \
  X(float, x)              \
  X(float, y)              \
  X(float, w)              \
  X(float, h)              \
  X(std::int32_t, name)    \
  X(std::int32_t, live)    \
  X(std::int32_t, pressed) \
  X(std::int32_t, closes)

// What a screen reader is given besides the buttons, made afresh by every
// draw: the line to say now (said, taken once), the hint line, and the panel
// that shows, read as a dialog: its title (-1 for none), `lines` lines and
// then the `cells` cells of a table of `columns` columns, headings first, as
// text ids at the byte address `texts`; `panel` changes when any of these do.
#define FT_READING_WORDS(X) \
  X(std::int32_t, said)     \
  X(std::int32_t, hint)     \
  X(std::int32_t, panel)    \
  X(std::int32_t, title)    \
  X(std::int32_t, lines)    \
  X(std::int32_t, columns)  \
  X(std::int32_t, cells)    \
  X(std::int32_t, texts)

#define FT_WORD_FIELD(type, name) \
  type name;                      \
  static_assert(sizeof(type) == 4);
#define FT_WORD_NAME(type, name) #name,

struct FlatItem {
  FT_ITEM_WORDS(FT_WORD_FIELD)
};
constexpr std::string_view kItemWords[] = {FT_ITEM_WORDS(FT_WORD_NAME)};

struct FlatDisplay {
  FT_DISPLAY_WORDS(FT_WORD_FIELD)
};
constexpr std::string_view kDisplayWords[] = {FT_DISPLAY_WORDS(FT_WORD_NAME)};

struct FlatTarget {
  FT_TARGET_WORDS(FT_WORD_FIELD)
  friend bool operator==(const FlatTarget&, const FlatTarget&) = default;
};
constexpr std::string_view kTargetWords[] = {FT_TARGET_WORDS(FT_WORD_NAME)};

struct FlatReading {
  FT_READING_WORDS(FT_WORD_FIELD)
};
constexpr std::string_view kReadingWords[] = {FT_READING_WORDS(FT_WORD_NAME)};

#undef FT_WORD_FIELD
#undef FT_WORD_NAME

static_assert(sizeof(FlatItem) == std::size(kItemWords) * 4);
static_assert(sizeof(FlatDisplay) == std::size(kDisplayWords) * 4);
static_assert(sizeof(FlatTarget) == std::size(kTargetWords) * 4);
static_assert(sizeof(FlatReading) == std::size(kReadingWords) * 4);

// The names of the kinds and arts of the draw list, in the order of their
// numbers; the page's painter finds its handlers by these names.
constexpr std::string_view kKindNames[] = {
    "Cabinet",       "Board",      "TitlePlate", "GamblePanel", "ReelFrame",    "ReelWindow",
    "WinLineMarker", "LcdBezel",   "Socket",     "Slot",        "DisplayFrame", "CounterWindow",
    "Lamp",          "SymbolLamp", "Button",     "Highlight",   "Text",         "DotDisplay",
    "ReelSymbol",    "ReelMark",   "ReelShade",  "Dim",         "Card",         "Picture"};
constexpr std::string_view kArtNames[] = {"None",   "Lamp",      "Button",    "PanelButton", "Exchange",
                                          "Symbol", "BonusMark", "PanelCard", "AdvertCard",  "AdvertPicture"};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(view::ItemKind::Picture) + 1);
static_assert(std::size(kArtNames) == static_cast<std::size_t>(view::Art::AdvertPicture) + 1);

// Problems the sound bank writes go to the status line too.
class ReportingLog final : public ErrorLog {
 public:
  explicit ReportingLog(Reporter report) : report_(std::move(report)) {}
  void Error(std::string_view message) override { report_(message); }

 private:
  Reporter report_;
};

template <typename Flat>
bool Same(const std::vector<Flat>& a, const std::vector<Flat>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Flat)) == 0;
}

std::uint32_t Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// The services of one game, declared before the game that refers to them.
struct WebPlatform {
  explicit WebPlatform(std::uint64_t seed, const Reporter& report)
      : random(seed), store(storage, report), log(report), links(report), stats(store, PageTime) {
    store.UseRecordsLock(recordsLock);
  }
  Platform View() { return Platform{audio, random, store, log, links, adverts, stats, waiter}; }

  WebAudio audio;
  ScriptedRandom random;
  PageStorage storage;
  PageGameLock gameLock;
  PageRecordsLock recordsLock;
  WebStore store;
  ReportingLog log;
  WebLinks links;
  view::HouseAdvert adverts;
  WebUsageLog stats;
  FrameWaiter waiter;
};

class WebGame {
 public:
  explicit WebGame(std::uint64_t seed)
      : platform_(seed, [this](std::string_view line) { Report(line); }),
        services_(platform_.View()),
        game_(services_.View(), SiteLinks()),
        view_(game_),
        settings_(platform_.store) {
    // The view is there to show it now.
    if (!siteFault_.empty()) Report(siteFault_);
    // The page starts the game once its art has loaded.
    platform_.adverts.ArtLoaded();
    settings_.SetCanVibrate(PageCanVibrate());
    view_.AttachSettings(settings_);
    recall_.SetGameAction("SHARE", "Share the game as a link");
    SendVolume();
    game_.Start();
    saved_ = std::make_unique<WebSavedGame>(
        platform_.storage, [this](std::string_view line) { Report(line); }, PageTime, TabName(),
        &platform_.gameLock);
    saved_->Resume(game_);
    items_.reserve(1024);
    shownItems_.reserve(1024);
    panel_.reserve(256);
    shownPanel_.reserve(256);
    displays_.reserve(view_.Displays().size());
    shownDisplays_.reserve(view_.Displays().size());
    targets_.reserve(64);
    shownTargets_.reserve(64);
    viewTargets_.reserve(64);
    hits_.reserve(64);
    shownHits_.reserve(64);
    panelReading_.lines.reserve(16);
    panelReading_.cells.reserve(64);
    panelTexts_.reserve(80);
    shownPanelTexts_.reserve(80);
    Flatten(view_.Backdrop(), backdrop_);
  }
  ~WebGame() { platform_.audio.StopAll(); }

  int Advance(double seconds) {
    return stepper_.Run(
        seconds,
        [this] {
          return replay_.watching() ? replay_.speed() : view::StepSpeed(game_, settings_.fastPlay());
        },
        [this] { Step(); });
  }
  // One step of the clock: the replay's while one is watched (nothing of it
  // is saved), else the game's.
  void Step() {
    constexpr auto kStep = static_cast<float>(view::FixedStep::kStep);
    if (replay_.watching()) {
      replay_.Step(game_, view_);
      view_.Tick(kStep);
      // A shared game over, the machine is the player's own again.
      if (!replay_.watching() && watchingShared_ && replay_.agreed())
        Report("that was the shared game; START plays a game of your own");
      watchingShared_ = watchingShared_ && replay_.watching();
      return;
    }
    game_.Frame(kStep);
    saved_->AfterFrame(game_);
    // Only a player sees the result card; scripts never meet it.
    recall_.Watch(game_, saved_->recent());
    platform_.adverts.Advance(kStep);
    view_.Tick(kStep);
    sinceRead_ += kStep;
    if (const int pulse = haptics_.After(game_, settings_); pulse > 0) VibratePage(pulse);
  }
  void Resume() { stepper_.Reset(); }

  bool PressAt(float x, float y) {
    if (view_.AsksToTurnUpright()) return false;
    if (replay_.watching()) {
      // The sound stays the player's to set; every other press is the replay's.
      if (view_.PressOwn(view_.HitAt(x, y, platform_.adverts))) {
        SendVolume();
      } else {
        replay_.TakePress(x, y, game_, view_);
      }
      return true;
    }
    if (!view_.OwnPanelShowing() && recall_.TakePress(x, y, game_, platform_.adverts, saved_->recent())) {
      AnswerRecall();
      return true;
    }
    return Press(view_.HitAt(x, y, platform_.adverts));
  }

  // Starts watching a record: a kept game's, or one a shared link brought.
  // The game in progress is saved first, so that a page closed mid-replay
  // comes back to it.
  bool Watch(std::string_view record) {
    saved_->SaveNow(game_);
    std::string line;
    if (replay_.Begin(record, game_, services_, settings_.fastPlay(), line)) return true;
    Report(line);
    return false;
  }
  // The record a SHARE press asked for, once; null when none.
  const std::string* TakeShare() {
    if (!shareAsked_) return nullptr;
    shareAsked_ = false;
    return &share_;
  }
  int ShareLength() const { return static_cast<int>(share_.size()); }
  // Where the page puts a text for the game: a shared link's record to
  // watch, a line for the status line.
  char* PageText(int size) {
    pageText_.assign(static_cast<std::size_t>(std::max(0, size)), '\0');
    return pageText_.data();
  }
  bool WatchPageText() {
    watchingShared_ = Watch(pageText_);
    return watchingShared_;
  }
  void ReportPageText() { Report(pageText_); }
  void Report(std::string_view line) { view_.Report(line); }

  // The desktop's keys, by the character the key types.
  bool Key(int code) {
    if (view_.AsksToTurnUpright()) return false;
    if (replay_.watching()) {
      if (code == 27 && !view_.OwnPanelShowing()) {
        replay_.Stop(game_);
      } else if (code == 27) {
        view::CloseTopmost(view_, game_, platform_.adverts);
      } else if (code == 'f') {
        replay_.Faster();
      } else {
        SoundKey(code);
      }
      return true;
    }
    if (code == 27) {
      if (!platform_.adverts.showing() && !view_.OwnPanelShowing() && recall_.Close(game_, platform_.adverts))
        return true;
      const bool closed = view::CloseTopmost(view_, game_, platform_.adverts);
      saved_->SaveNow(game_);
      return closed;
    }
    if (SoundKey(code)) return true;
    if (view::kHowToPlayShown && code == view::kHowToPlayKey && !platform_.adverts.showing())
      return view_.ToggleHowToPlay();
    // The advert and the settings take no presses of the machine's keys while they show.
    if (platform_.adverts.showing() || view_.OwnPanelShowing()) return false;
    if (recall_.recallShowing() && RecallKey(code)) {
      AnswerRecall();
      return true;
    }
    if (code == 'r') {
      if (!recall_.Close(game_, platform_.adverts)) recall_.OpenRecall(saved_->recent());
      return true;
    }
    // Any of the machine's keys closes the result card, and goes no further.
    if (recall_.Showing(game_, platform_.adverts)) {
      if (!recall_.recallShowing()) recall_.Close(game_, platform_.adverts);
      return true;
    }
    const Button* b = KeyButton(code);
    if (b == nullptr) return false;
    game_.Press(*b);
    saved_->SaveNow(game_);
    return true;
  }

  int Draw() {
    const std::vector<view::Item>& items = view_.Frame(platform_.adverts);
    // A frame the view repeats (reduced motion) is painted as it was.
    if (!view_.FrameHeld()) {
      shownItems_.swap(items_);
      shownDisplays_.swap(displays_);
      Flatten(items, items_);
      FlattenDisplays();
      panelCount_ = 0;
    }
    // The view's own panels over the machine (the sound settings over them),
    // laid afresh over a held frame too.
    items_.resize(items_.size() - panelCount_);
    panelItems_.clear();
    // The card asking to turn the phone stands over everything.
    if (!view_.OwnPanelShowing() && !view_.AsksToTurnUpright())
      recall_.AddItems(game_, platform_.adverts, panelItems_);
    if (!view_.AsksToTurnUpright()) replay_.AddItems(view_, panelItems_);
    Append(panelItems_, items_);
    panelCount_ = panelItems_.size();
    if (view_.FrameHeld()) {
      // Only the panels laid over it can have changed.
      shownPanel_.swap(panel_);
      panel_.assign(items_.end() - static_cast<std::ptrdiff_t>(panelCount_), items_.end());
      changed_ = !Same(panel_, shownPanel_);
    } else {
      panel_.assign(items_.end() - static_cast<std::ptrdiff_t>(panelCount_), items_.end());
      changed_ = !Same(items_, shownItems_) || !Same(displays_, shownDisplays_);
    }
    FindTargets();
    ReadAloud();
    return static_cast<int>(items_.size());
  }
  const FlatReading& Reading() const { return reading_; }
  const FlatItem* items() const { return items_.data(); }
  // False when this frame's list is the last one's, word for word: the
  // page need not paint it again.
  bool changed() const { return changed_; }
  const std::vector<FlatItem>& Backdrop() const { return backdrop_; }
  const FlatDisplay* displays() const { return displays_.data(); }
  TextTable& texts() { return texts_; }

  const std::vector<FlatTarget>& Targets() const { return shownTargets_; }
  int TargetSerial() const { return targetSerial_; }
  bool PressTarget(int index) {
    if (index < 0 || index >= static_cast<int>(shownHits_.size())) return false;
    const auto i = static_cast<std::size_t>(index);
    // The view's own panels are pressed where their buttons are.
    if (shownHits_[i].what == view::Hit::What::Nothing) {
      const FlatTarget& t = shownTargets_[i];
      return PressAt(t.x + t.w / 2, t.y + t.h / 2);
    }
    return Press(shownHits_[i]);
  }
  void SetReducedMotion(bool reduced) { view_.SetReducedMotion(reduced); }

  // The page's safe area, in CSS pixels, and what the page runs on: a tall
  // phone gets a taller design, a wide screen the side-by-side one, and the
  // cabinet, the controls and the view's own panels are placed anew.
  void SetScreen(float width, float height, view::Device device) {
    view_.SetScreen(width, height, device);
    recall_.SetDesign(view_.DesignWidth(), view_.DesignHeight());
    Flatten(view_.Backdrop(), backdrop_);
  }
  float DesignWidth() const { return view_.DesignWidth(); }
  float DesignHeight() const { return view_.DesignHeight(); }
  bool AsksToTurnUpright() const { return view_.AsksToTurnUpright(); }
  int Placement() const { return view_.placement(); }

  // What the message line shows, which names a feature the game has not
  // written the display for yet.
  int MessageText() { return texts_.Id(view_.MessageShown()); }
  int PlaysText() { return TextOf(game_.game.playsText); }
  int BankText() { return TextOf(game_.game.bankText); }
  int StatusText() { return view_.Status().empty() ? -1 : texts_.Id(view_.Status()); }

  // The page is hidden: this may be the last chance to save (the game in
  // progress, saved as a replay began, not the replay).
  void Flush() {
    if (!replay_.watching()) saved_->SaveNow(game_);
    platform_.store.WriteSoon();
  }
  void WriteRecords() { platform_.store.WriteUnderLock(); }
  void Back() { saved_->Rejoin(); }
  // The page goes away (reload, closed tab): the next page takes the game.
  void Gone() {
    replay_.Stop(game_);
    saved_->Release(game_);
    platform_.store.Flush();
  }

  PageGameParts Parts() {
    return {&game_,
            &platform_.random,
            &platform_.store,
            [this](float seconds) {
              game_.Frame(seconds);
              saved_->AfterFrame(game_);
              platform_.adverts.Advance(seconds);
            },
            &view_,
            saved_.get()};
  }

 private:
  const Button* KeyButton(int code) const {
    return code > 0 && code < 128 ? view::ButtonForKey(game_.layout, static_cast<char>(code)) : nullptr;
  }

  void Flatten(const std::vector<view::Item>& from, std::vector<FlatItem>& to) {
    to.clear();
    Append(from, to);
  }

  void Append(const std::vector<view::Item>& from, std::vector<FlatItem>& to) {
    for (const view::Item& it : from) {
      to.push_back(FlatItem{static_cast<std::int32_t>(it.kind),
                            static_cast<std::int32_t>(it.art),
                            it.lit ? 1 : 0,
                            it.symbol,
                            it.reel,
                            it.id,
                            it.rect.x,
                            it.rect.y,
                            it.rect.w,
                            it.rect.h,
                            it.clip.x,
                            it.clip.y,
                            it.clip.w,
                            it.clip.h,
                            Pack(it.color),
                            Pack(it.color2),
                            it.radius,
                            it.text.empty() ? -1 : texts_.Id(it.text),
                            it.fontSize,
                            it.wrapWidth,
                            it.dots});
    }
  }

  void FlattenDisplays() {
    displays_.clear();
    for (const view::DotDisplay& d : view_.Displays()) {
      const Rect& r = d.rect();
      displays_.push_back(
          FlatDisplay{r.x, r.y, r.w, r.h, d.columns(), d.pitch(), d.DotX(0) - r.x - d.pitch() / 2,
                      d.DotY(0) - r.y - d.pitch() / 2,
                      static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(d.columnDots().data())),
                      texts_.Id(d.text())});
    }
  }

  // The recall's own keys: the arrows choose a game, W (or Enter) watches
  // it, S shares it.
  bool RecallKey(int code) {
    switch (code) {
      case kArrowUp:
      case kArrowDown:
        recall_.Choose(code == kArrowUp ? -1 : 1);
        return true;
      case 'w':
      case 13:
        recall_.AskWatch();
        return true;
      case 's':
        recall_.AskAction();
        return true;
      default:
        return false;
    }
  }

  // What a press or key in the recall or on the result card asked for.
  void AnswerRecall() {
    const std::optional<view::RecallRequest> r = recall_.TakeRequest();
    const std::vector<view::FinishedGame>& recent = saved_->recent();
    if (!r || r->game >= recent.size()) return;
    if (r->what == view::RecallRequest::What::Watch) {
      Watch(recent[r->game].record);
    } else {
      share_ = recent[r->game].record;
      shareAsked_ = true;
    }
  }

  // Carries out a press; the page's sound follows the settings it may change.
  bool Press(const view::Hit& hit) {
    view::Press(hit, view_, game_, platform_.adverts, platform_.links);
    saved_->SaveNow(game_);
    SendVolume();
    return hit.what != view::Hit::What::Nothing;
  }

  // The desktop's sound keys: M mutes, - and = (or +) set the volume.
  bool SoundKey(int code) {
    switch (code) {
      case 'm':
        settings_.ToggleMute();
        break;
      case '-':
        settings_.Quieter();
        break;
      case '=':
      case '+':
        settings_.Louder();
        break;
      default:
        return false;
    }
    SendVolume();
    return true;
  }

  void SendVolume() {
    if (settings_.audible() == sentVolume_) return;
    sentVolume_ = settings_.audible();
    SetPageVolume(sentVolume_);
  }

  // The controls that can be pressed now; the page is told when they change.
  void FindTargets() {
    targets_.clear();
    hits_.clear();
    view_.PressableTargets(platform_.adverts, viewTargets_);
    if (view_.OwnPanelShowing() || view_.AsksToTurnUpright()) {
      panelTargets_.clear();
    } else if (replay_.watching()) {
      // Only the replay's banner and the view's own controls while watching.
      replay_.Targets(view_, panelTargets_);
      std::erase_if(viewTargets_, [](const view::ScreenView::Target& t) { return t.button != nullptr; });
    } else {
      recall_.Targets(game_, platform_.adverts, panelTargets_);
    }
    // While the recall or the result card shows, nothing under it can be pressed.
    if (!recall_.Showing(game_, platform_.adverts) || view_.OwnPanelShowing()) {
      for (const view::ScreenView::Target& t : viewTargets_) {
        view_.NameOf(t, name_);
        targets_.push_back({t.rect.x, t.rect.y, t.rect.w, t.rect.h, texts_.Id(name_), t.live ? 1 : 0,
                            t.toggles ? (t.pressed ? 1 : 0) : -1, t.closes ? 1 : 0});
        hits_.push_back({t.what, t.button});
      }
    }
    for (const view::RecallPanels::Target& t : panelTargets_) {
      targets_.push_back(
          {t.rect.x, t.rect.y, t.rect.w, t.rect.h, texts_.Id(t.name), 1, -1, t.closes ? 1 : 0});
      hits_.push_back({view::Hit::What::Nothing, nullptr});
    }
    if (targets_ == shownTargets_) return;
    shownTargets_.swap(targets_);
    shownHits_.swap(hits_);
    ++targetSerial_;
  }

  // The screen reader's words for this moment; the page is told by the
  // panel's serial when the panel's words change.
  void ReadAloud() {
    announcer_.Step(game_, view_, sinceRead_);
    sinceRead_ = 0;
    const std::string_view said = announcer_.Take();
    reading_.said = said.empty() ? -1 : texts_.Id(said);
    reading_.hint = view_.HintShown().empty() ? -1 : texts_.Id(view_.HintShown());
    view::ReadShownPanel(view_, recall_, game_, platform_.adverts, panelReading_);
    const view::PanelReading& p = panelReading_;
    panelTexts_.clear();
    panelTexts_.push_back(p.kind == view::PanelKind::None ? -1 : texts_.Id(p.title()));
    for (std::string_view line : p.lines) panelTexts_.push_back(texts_.Id(line));
    for (std::string_view cell : p.cells) panelTexts_.push_back(texts_.Id(cell));
    panelTexts_.push_back(p.columns);
    panelTexts_.push_back(texts_.generation());
    if (panelTexts_ == shownPanelTexts_) return;
    shownPanelTexts_.swap(panelTexts_);
    ++reading_.panel;
    reading_.title = shownPanelTexts_.front();
    reading_.lines = static_cast<std::int32_t>(p.lines.size());
    reading_.columns = p.columns;
    reading_.cells = static_cast<std::int32_t>(p.cells.size());
    reading_.texts = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(shownPanelTexts_.data() + 1));
  }

  int TextOf(const Label* label) { return label != nullptr ? texts_.Id(label->text.view()) : -1; }

  // A name for this tab that no other tab has, the same for every game the
  // page starts.
  static const std::string& TabName() {
    static const std::string name = [] {
      const std::uint32_t high = PageRandom();
      return std::to_string(high) + "-" + std::to_string(PageRandom());
    }();
    return name;
  }

  // The site's link addresses, read before the game that opens them.
  LinkSettings SiteLinks() {
    std::string text;
    return ReadSiteSettings(PageSiteSettings(text), [this](std::string_view line) { siteFault_ = line; });
  }

  // The page's arrow keys, by the arrows' code points (no character types them).
  static constexpr int kArrowUp = 0x2191;
  static constexpr int kArrowDown = 0x2193;

  WebPlatform platform_;
  std::string siteFault_;  // what was wrong with the site's settings, reported once the view is up
  view::ReplayServices services_;
  Game game_;
  std::unique_ptr<WebSavedGame> saved_;
  view::RecallPanels recall_;
  std::vector<view::Item> panelItems_;
  std::size_t panelCount_ = 0;
  std::vector<view::RecallPanels::Target> panelTargets_;  // the panels' items at the end of items_
  view::ScreenView view_;
  view::SoundSettings settings_;
  view::Haptics haptics_;
  int sentVolume_ = -1;
  view::FixedStep stepper_;
  view::Replay replay_;
  std::string share_, pageText_;
  bool shareAsked_ = false;
  bool watchingShared_ = false;
  std::string name_;
  TextTable texts_;
  std::vector<FlatItem> items_, shownItems_, backdrop_;
  std::vector<FlatDisplay> displays_, shownDisplays_;
  bool changed_ = true;
  // The panels' items at the end of the list, this frame's and the last.
  std::vector<FlatItem> panel_, shownPanel_;
  std::vector<view::ScreenView::Target> viewTargets_;
  std::vector<FlatTarget> targets_, shownTargets_;
  std::vector<view::Hit> hits_, shownHits_;
  int targetSerial_ = 0;
  view::Announcer announcer_;
  float sinceRead_ = 0;
  view::PanelReading panelReading_;
  // The panel's texts as ids: its title, lines and cells, then its columns
  // and the texts' generation, so that a renumbering counts as a change.
  std::vector<std::int32_t> panelTexts_, shownPanelTexts_;
  FlatReading reading_{-1, -1, 0, -1, 0, 0, 0, 0};
};

// A word's name, zero-terminated; empty past the end.
template <std::size_t N>
const char* WordName(const std::string_view (&words)[N], int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? words[static_cast<std::size_t>(i)].data() : "";
}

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

PageGameParts RunningGameParts() { return Running() ? Running()->Parts() : PageGameParts{}; }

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

// Sharing: the record a SHARE press asked for (null when none, else its
// length in ft_share_length). The page hands texts in ft_page_text(size):
// a shared link's record, watched by ft_watch_page_text (which says on the
// status line why it cannot be), or a line for the status line.
EMSCRIPTEN_KEEPALIVE const char* ft_take_share() {
  const std::string* share = Running() ? Running()->TakeShare() : nullptr;
  return share != nullptr ? share->data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int ft_share_length() { return Running() ? Running()->ShareLength() : 0; }
EMSCRIPTEN_KEEPALIVE char* ft_page_text(int size) { return Running() ? Running()->PageText(size) : nullptr; }
EMSCRIPTEN_KEEPALIVE int ft_watch_page_text() { return Running() && Running()->WatchPageText() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void ft_report_page_text() {
  if (Running()) Running()->ReportPageText();
}

EMSCRIPTEN_KEEPALIVE int ft_draw() { return Running() ? Running()->Draw() : 0; }
EMSCRIPTEN_KEEPALIVE const void* ft_items() { return Running() ? Running()->items() : nullptr; }
EMSCRIPTEN_KEEPALIVE int ft_frame_changed() { return Running() && Running()->changed() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int ft_backdrop_count() {
  return Running() ? static_cast<int>(Running()->Backdrop().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const void* ft_backdrop() { return Running() ? Running()->Backdrop().data() : nullptr; }
EMSCRIPTEN_KEEPALIVE const void* ft_displays() { return Running() ? Running()->displays() : nullptr; }

EMSCRIPTEN_KEEPALIVE int ft_kind_count() { return static_cast<int>(std::size(ft::web::kKindNames)); }
EMSCRIPTEN_KEEPALIVE const char* ft_kind_name(int i) { return ft::web::kKindNames[i].data(); }
// The words of the flat records, by name in memory order (a word's number
// is its place in the record), and the counts of the sounds.
EMSCRIPTEN_KEEPALIVE int ft_item_word_count() { return static_cast<int>(std::size(ft::web::kItemWords)); }
EMSCRIPTEN_KEEPALIVE const char* ft_item_word_name(int i) {
  return ft::web::WordName(ft::web::kItemWords, i);
}
EMSCRIPTEN_KEEPALIVE int ft_display_word_count() {
  return static_cast<int>(std::size(ft::web::kDisplayWords));
}
EMSCRIPTEN_KEEPALIVE const char* ft_display_word_name(int i) {
  return ft::web::WordName(ft::web::kDisplayWords, i);
}
EMSCRIPTEN_KEEPALIVE int ft_target_word_count() { return static_cast<int>(std::size(ft::web::kTargetWords)); }
EMSCRIPTEN_KEEPALIVE const char* ft_target_word_name(int i) {
  return ft::web::WordName(ft::web::kTargetWords, i);
}
EMSCRIPTEN_KEEPALIVE int ft_reading_word_count() {
  return static_cast<int>(std::size(ft::web::kReadingWords));
}
EMSCRIPTEN_KEEPALIVE const char* ft_reading_word_name(int i) {
  return ft::web::WordName(ft::web::kReadingWords, i);
}
EMSCRIPTEN_KEEPALIVE const void* ft_reading() { return Running() ? &Running()->Reading() : nullptr; }
EMSCRIPTEN_KEEPALIVE int ft_clip_count() { return ft::kClipCount; }
EMSCRIPTEN_KEEPALIVE int ft_music_count() { return static_cast<int>(ft::kMusicNames.size()); }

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
// device: 0 a desktop, 1 a tablet, 2 a phone.
EMSCRIPTEN_KEEPALIVE void ft_set_screen(float width, float height, int device) {
  const auto kind = device == 2   ? ft::view::Device::Phone
                    : device == 1 ? ft::view::Device::Tablet
                                  : ft::view::Device::Desktop;
  if (Running()) Running()->SetScreen(width, height, kind);
}
EMSCRIPTEN_KEEPALIVE float ft_design_width() {
  return Running() ? Running()->DesignWidth() : ft::view::kDesignWidth;
}
EMSCRIPTEN_KEEPALIVE int ft_asks_upright() { return Running() && Running()->AsksToTurnUpright() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE float ft_design_height() {
  return Running() ? Running()->DesignHeight() : ft::view::kDesignHeight;
}
EMSCRIPTEN_KEEPALIVE int ft_placement() { return Running() ? Running()->Placement() : 0; }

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
EMSCRIPTEN_KEEPALIVE void ft_page_gone() {
  if (Running()) Running()->Gone();
}
EMSCRIPTEN_KEEPALIVE void ft_page_back() {
  if (Running()) Running()->Back();
}
// The page holds the records' lock.
EMSCRIPTEN_KEEPALIVE void ft_records_write() {
  if (Running()) Running()->WriteRecords();
}

EMSCRIPTEN_KEEPALIVE const float* ft_synth_clip(int clip, int sampleRate) {
  if (clip < 0 || clip >= ft::kClipCount) return nullptr;
  ft::web::SynthBuffer() = ft::SynthesiseClip(static_cast<ft::Clip>(clip), sampleRate);
  return ft::web::SynthBuffer().data();
}
EMSCRIPTEN_KEEPALIVE const float* ft_synth_music(int index, int sampleRate) {
  if (index < 0 || index >= static_cast<int>(ft::kMusicNames.size())) return nullptr;
  ft::web::SynthBuffer() = ft::SynthesiseMusic(ft::kMusicNames[static_cast<std::size_t>(index)], sampleRate);
  return ft::web::SynthBuffer().data();
}
EMSCRIPTEN_KEEPALIVE int ft_synth_length() { return static_cast<int>(ft::web::SynthBuffer().size()); }
EMSCRIPTEN_KEEPALIVE void ft_synth_release() { std::vector<float>().swap(ft::web::SynthBuffer()); }
}
