/*
 * Plays a finished game's record inside the host's live game and puts the live game back
 * afterwards. Begin sets the game aside as a snapshot, turns its recorder off, moves the services
 * to a scratch store and loads the record. Step then runs one frame a call until the record is
 * over or the game differs from it, and End shows the outcome until Restore undoes all that Begin
 * changed. The service wrappers share one flag, replaying_, which decides call by call whether the
 * host hears of it. AddItems, Targets and TakePress work the banner from the same phase and button
 * places.
 */
#include "frontends/view/replay.h"

#include <algorithm>
#include <iterator>

#include "frontends/view/lettering.h"
#include "frontends/view/recall.h"
#include "game/snapshot.h"

namespace ft::view {

namespace {

// Ids of the banner's items, clear of the screen view's and the recall's.
constexpr int kFirstId = (1 << 20) + (1 << 12);
// AddButton gives its caption the button's id plus one, so each text id must directly follow its
// button's.
enum : int { kBack, kWords, kFaster, kFasterText, kStop, kStopText };

constexpr Color kBannerBack{0.55f, 0, 0, 0.92f};
constexpr Color kInk{1, 1, 1, 1};
constexpr Color kButtonLamp{0.8f, 0, 0, 1};
constexpr float kWordsSize = 48;
constexpr float kCaptionSize = 40;
constexpr float kButtonW = 200;
constexpr float kGap = 12;

Item& Add(std::vector<Item>& items, ItemKind kind, int id, const Rect& rect) {
  Item& it = items.emplace_back();
  it.kind = kind;
  it.id = kFirstId + id;
  it.rect = rect;
  return it;
}

void AddText(std::vector<Item>& items, int id, const Rect& rect, std::string_view text, float size) {
  Item& t = Add(items, ItemKind::Text, id, rect);
  t.text = text;
  t.color = kInk;
  // A gap is kept free at both ends: a 200 wide button leaves its caption 176.
  t.fontSize = FittedSize(text, rect.w - 2 * kGap, size);
}

void AddButton(std::vector<Item>& items, int id, const Rect& rect, std::string_view caption) {
  Item& b = Add(items, ItemKind::Button, id, rect);
  b.art = Art::PanelButton;
  b.color = kButtonLamp;
  b.lit = true;
  AddText(items, id + 1, rect, caption, kCaptionSize);
}

// The fraction is cut off, so a speed of 1.5 would read "1x"; the speeds must stay whole numbers.
std::string SpeedCaption(double speed) { return std::to_string(static_cast<int>(speed)) + "x"; }

// The button a press of the operation comes from, to show it on: the first
// binding that calls it; null for an operation no button calls.
const Button* ButtonFor(const Game& game, Operation op) {
  for (const Binding& b : game.layout.bindings()) {
    if (std::find(b.operations.begin(), b.operations.end(), op) != b.operations.end()) return b.button;
  }
  return nullptr;
}

}  // namespace

// --- The services ------------------------------------------------------------

ReplayServices::ReplayServices(const Platform& host) : host_(host) {}

// The wrappers handed out are members of this object, so it must outlive the game built on them.
Platform ReplayServices::View() {
  return Platform{host_.audio, host_.random, store_, host_.log, links_, adverts_, stats_, host_.waiter};
}

void ReplayServices::SetReplaying(bool replaying) {
  replaying_ = replaying;
  // Cleared at the start and at the end, so nothing one replay stored is read by the next.
  scratch_.clear();
}

int ReplayServices::Store::GetInt(std::string_view key) {
  if (!s_.replaying_) return s_.host_.store.GetInt(key);
  const int* value = s_.scratch_.Find(key);
  return value == nullptr ? 0 : *value;
}

void ReplayServices::Store::SetInt(std::string_view key, int value) {
  if (!s_.replaying_) return s_.host_.store.SetInt(key, value);
  s_.scratch_.Set(key, value);
}

// The host's store does these in one step of its own (copies of the game
// may share it); the scratch store in two, as any store may.
int ReplayServices::Store::AddToInt(std::string_view key, int delta) {
  // The base class is named outright: a plain AddToInt here would call this override again without
  // end.
  return s_.replaying_ ? IntStore::AddToInt(key, delta) : s_.host_.store.AddToInt(key, delta);
}

int ReplayServices::Store::RaiseInt(std::string_view key, int value) {
  return s_.replaying_ ? IntStore::RaiseInt(key, value) : s_.host_.store.RaiseInt(key, value);
}

void ReplayServices::Store::BeginChanges() {
  if (!s_.replaying_) s_.host_.store.BeginChanges();
}

void ReplayServices::Store::EndChanges() {
  if (!s_.replaying_) s_.host_.store.EndChanges();
}

void ReplayServices::Adverts::ShowDefault() {
  if (!s_.replaying_) s_.host_.adverts.ShowDefault();
}

void ReplayServices::Links::Open(std::string_view address) {
  if (!s_.replaying_) s_.host_.links.Open(address);
}

void ReplayServices::Stats::StartRecording() {
  if (!s_.replaying_) s_.host_.stats.StartRecording();
}

void ReplayServices::Stats::Event(std::string_view category, std::string_view action, std::string_view label,
                                  std::int64_t value) {
  if (!s_.replaying_) s_.host_.stats.Event(category, action, label, value);
}

// --- The replay --------------------------------------------------------------

bool Replay::Begin(std::string_view record, Game& game, ReplayServices& services, bool fastPlay,
                   std::string& line) {
  // A replay still running is ended first, or the snapshot below would hold its game instead of
  // the player's.
  if (watching()) Stop(game);
  std::string reason;
  record_ = ParsedRecord{};
  // Nothing of the game has been touched yet, so an unreadable record needs no Restore.
  if (!ReadRecord(record, record_, reason)) {
    line = "cannot replay this game: " + reason;
    return false;
  }
  services_ = &services;
  WriteSnapshot(game, aside_);
  recorderWasOn_ = game.recorder.enabled;
  game.recorder.enabled = false;
  // Switched before the record's start state goes in, so that whatever the game stores from then
  // on lands in the scratch store.
  services.SetReplaying(true);
  if (!replay_.Begin(record_, game, reason)) {
    Restore(game);
    line = "cannot replay this game: " + reason;
    return false;
  }
  phase_ = Phase::Playing;
  speedIndex_ = fastPlay ? 1 : 0;
  nextShown_ = 0;
  pressSteps_ = 0;
  endSteps_ = 0;
  agreed_ = false;
  // Restore leaves agreed_ and result_ alone, so they can still be read after the game is back,
  // until the next Begin.
  result_.reset();
  pressName_.clear();
  WriteLine();
  return true;
}

void Replay::Step(Game& game, ScreenView& view) {
  if (phase_ == Phase::Ended) {
    if (++endSteps_ >= kEndSteps) Restore(game);
    return;
  }
  if (phase_ != Phase::Playing) return;
  bool named = ShowPressesDue(game, view);
  replay_.Step(game);
  // Counts replay steps, this one included, so at 4x the 30 steps pass in an eighth of a second.
  if (pressSteps_ > 0 && --pressSteps_ == 0) {
    pressName_.clear();
    named = true;
  }
  // A replay that has left its record stops at the first difference: what
  // follows would be some other game.
  if (replay_.over() || replay_.difference()) {
    End(game, view);
  } else if (named) {
    WriteLine();
  }
}

// Moves nextShown_ past every entry due, so each is handled once, and this relies on entries being
// in frame order. With entries at frames 10, 10 and 14 and frames() at 10, the first two are taken
// and the loop stops at the third. When several presses fall due together, the last one's name
// stays on the banner.
bool Replay::ShowPressesDue(Game& game, ScreenView& view) {
  bool shown = false;
  const std::vector<RecordEntry>& entries = record_.entries;
  for (; nextShown_ < entries.size() && entries[nextShown_].frame <= replay_.frames(); ++nextShown_) {
    const RecordEntry& e = entries[nextShown_];
    if (e.kind != RecordEntry::Kind::Press) continue;
    const Button* button = ButtonFor(game, e.op);
    if (button == nullptr) continue;
    view.ShowPress(Hit{Hit::What::Button, button});
    view.NameOf(ScreenView::Target{button, view.RectOf(button)}, pressName_);
    pressSteps_ = kPressSteps;
    shown = true;
  }
  return shown;
}

// The replayed game stays in place here, so the bank in the line is the replay's own.
void Replay::End(Game& game, ScreenView& view) {
  phase_ = Phase::Ended;
  endSteps_ = 0;
  agreed_ = replay_.Agrees(game);
  result_ = replay_.result(game);
  if (agreed_) {
    line_ = "REPLAY OVER: BANK " + Pounds(game.shared.bank) + ", AS RECORDED";
  } else {
    line_ = "THE REPLAY DIFFERS FROM ITS RECORD";
    view.Report("the replay differs from its record: " + replay_.Disagreement(game));
  }
}

void Replay::Stop(Game& game) {
  // Without the check, a call with no replay on would load an old or empty snapshot over the
  // player's game.
  if (watching()) Restore(game);
}

void Replay::Restore(Game& game) {
  std::string why;
  // The snapshot was written by this game a moment ago; it reads back.
  ReadSnapshot(aside_, game, why);
  game.recorder.enabled = recorderWasOn_;
  if (services_ != nullptr) services_->SetReplaying(false);
  phase_ = Phase::Off;
  pressName_.clear();
  line_.clear();
}

void Replay::Faster() {
  if (phase_ != Phase::Playing) return;
  speedIndex_ = (speedIndex_ + 1) % std::size(kSpeeds);
  WriteLine();
}

void Replay::WriteLine() {
  line_ = "REPLAY ";
  line_ += SpeedCaption(kSpeeds[speedIndex_]);
  if (!pressName_.empty()) {
    line_ += ": ";
    line_ += pressName_;
  }
  // The button shows the speed a press will bring, not the present one: at 4x it reads "1x".
  speedCaption_ = SpeedCaption(kSpeeds[(speedIndex_ + 1) % std::size(kSpeeds)]);
}

Rect Replay::StopButton(const ScreenView& view) const {
  const Rect b = view.ReplayBanner();
  // Measured from the banner's right end: on a banner 1080 wide starting at 0, STOP begins at 868
  // and FASTER at 656.
  return {b.x + b.w - kButtonW - kGap, b.y + kGap, kButtonW, b.h - 2 * kGap};
}

Rect Replay::FasterButton(const ScreenView& view) const {
  const Rect stop = StopButton(view);
  return {stop.x - kButtonW - kGap, stop.y, kButtonW, stop.h};
}

void Replay::TakePress(float x, float y, Game& game, const ScreenView& view) {
  // The ended phase is asked first, so a press anywhere then brings the game back, even one where
  // FASTER stood.
  if (phase_ == Phase::Ended || StopButton(view).Contains(x, y)) {
    Restore(game);
  } else if (FasterButton(view).Contains(x, y)) {
    Faster();
  }
}

void Replay::Targets(const ScreenView& view, std::vector<Target>& out) const {
  out.clear();
  if (phase_ == Phase::Playing) {
    out.push_back({FasterButton(view), "Replay faster"});
    out.push_back({StopButton(view), "Stop the replay"});
  } else if (phase_ == Phase::Ended) {
    out.push_back({view.ReplayBanner(), "Back to the game"});
  }
}

void Replay::AddItems(const ScreenView& view, std::vector<Item>& items) {
  if (!watching()) return;
  const Rect banner = view.ReplayBanner();
  Add(items, ItemKind::Highlight, kBack, banner).color = kBannerBack;
  Rect words = banner;
  if (phase_ == Phase::Playing) {
    // The words end where FASTER begins, so a long press name is fitted to that room instead of
    // running under the buttons.
    words.w = FasterButton(view).x - banner.x;
    AddText(items, kWords, words, line_, kWordsSize);
    AddButton(items, kFaster, FasterButton(view), speedCaption_);
    AddButton(items, kStop, StopButton(view), "STOP");
  } else {
    AddText(items, kWords, words, line_, kWordsSize);
  }
}

}  // namespace ft::view
