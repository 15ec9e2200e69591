// The view's own controls, which the game knows nothing of: the SOUND button
// and its settings panel (mute and volume, for phones that have no keys), the
// status line for the front end's one-line reports, the names a screen reader
// gives the buttons, and the slower decorative lamps of reduced motion.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontends/view/lettering.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/touch_targets.h"

namespace ft::view {

namespace {

// Places, in design units: the SOUND button sits in the corner of the title
// plate, the status line in the strip between the gamble row and the reels.
constexpr Rect kSoundButton{904, 13, 150, 44};
constexpr float kSoundCaptionSize = kLeastTextSize;
constexpr Rect kStatusStrip{20, 974, 1040, 42};
constexpr float kStatusSize = kLeastTextSize;
constexpr Rect kSettingsCard{140, 560, 800, 790};
constexpr Rect kSettingsTitle{140, 590, 800, 90};
constexpr float kSettingsTitleSize = 56;
constexpr Rect kSoundOnOff{200, 720, 680, 110};
constexpr Rect kQuieter{200, 870, 180, 110};
constexpr Rect kVolumeText{380, 870, 320, 110};
constexpr Rect kLouder{700, 870, 180, 110};
constexpr Rect kHintsOnOff{200, 1030, 680, 110};
constexpr Rect kCloseSettings{200, 1180, 680, 110};
constexpr float kPanelCaptionSize = 44;
constexpr float kSignSize = 64;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kIdle{0.44f, 0.44f, 0.5f, 1};
// Words on the card for a setting that is off: grey, but readable.
constexpr Color kIdleInk{0.62f, 0.62f, 0.68f, 1};
constexpr Color kShade{0, 0, 0, 150.0f / 255};
constexpr Color kStatusInk{1, 0.82f, 0.3f, 1};
constexpr Color kStatusBack{0, 0, 0, 0.7f};
// A press lights its button with this for a moment.
constexpr Color kPressGlow{1, 1, 1, 0.3f};
constexpr float kPressSeconds = 0.12f;

// Decorative lamp shows are drawn anew at most this often with reduced
// motion: twice a second.
constexpr float kReducedMotionSeconds = 0.5f;

enum OwnItem : int {
  kSoundButtonItem,
  kSoundCaptionItem,
  kStatusBackItem,
  kStatusItem,
  kSettingsDimItem,
  kSettingsCardItem,
  kSettingsTitleItem,
  kOnOffItem,
  kOnOffCaptionItem,
  kQuieterItem,
  kQuieterCaptionItem,
  kVolumeItem,
  kLouderItem,
  kLouderCaptionItem,
  kCloseItem,
  kCloseCaptionItem,
  kHintsItem,
  kHintsCaptionItem,
  kPressItem,
  kOwnItemCount,
};
static_assert(kOwnItemCount <= ScreenView::kOwnItems);

struct OwnButton {
  Hit::What what;
  Rect rect;
};
constexpr OwnButton kSettingsButtons[] = {{Hit::What::SoundOnOff, kSoundOnOff},
                                          {Hit::What::Quieter, kQuieter},
                                          {Hit::What::Louder, kLouder},
                                          {Hit::What::HintsOnOff, kHintsOnOff},
                                          {Hit::What::CloseSettings, kCloseSettings}};

// What a player calls each button of the layout; its caption follows where
// it says more (a hold button that nudges).
struct ButtonName {
  std::string_view field;
  std::string_view name;
};
constexpr ButtonName kButtonNames[] = {
    {"StartButton", "Start"},
    {"CollectButton", "Collect"},
    {"Hold1Button", "Hold 1"},
    {"Hold2Button", "Hold 2"},
    {"Hold3Button", "Hold 3"},
    {"HiButton", "Hi"},
    {"LoButton", "Lo"},
    {"StepButton", "Step"},
    {"BoardCollectButton", "Board collect"},
    {"PrivacyPolicyButton", "Privacy policy"},
    {"DeveloperPageButton", "Developer page"},
    {"CreditsCloseButton", "Close the credits"},
    {"RateButton", "Rate the game"},
    {"OtherGameButton", "The maker's other game"},
    {"RateCloseButton", "Close the rate prompt"},
};

// The names of the view's own controls and the advert's buttons.
struct OwnName {
  Hit::What what;
  std::string_view name;
};
constexpr OwnName kOwnNames[] = {
    {Hit::What::OpenSettings, "Sound settings"},
    {Hit::What::Quieter, "Quieter"},
    {Hit::What::Louder, "Louder"},
    {Hit::What::HintsOnOff, "Hints on or off"},
    {Hit::What::CloseSettings, "Close the sound settings"},
    {Hit::What::AdvertPlay, "Play Vortane"},
    {Hit::What::AdvertClose, "Close the advert"},
};

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < part.size() && lower(text[at + i]) == lower(part[i])) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

bool Decorative(GameState state) {
  return state == GameState::StartScreen || state == GameState::GameOver || state == GameState::JackpotAnim;
}

}  // namespace

Rect ScreenView::SoundButtonRect() const { return Placed(kSoundButton); }

void ScreenView::PlaceSettingsTargets() {
  std::vector<Rect> buttons;
  for (const OwnButton& b : kSettingsButtons) buttons.push_back(OverMachine(b.rect));
  const std::vector<Rect> targets = EnlargeTouchTargets(buttons, OverMachine(kSettingsCard));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ownTargets_[static_cast<int>(kSettingsButtons[i].what)] = targets[i];
  }
  // Each button's caption: the label drawn in the button's own place.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].entry->kind != ControlKind::Button) continue;
    for (const Control& c : controls_) {
      const Rect &a = controls_[i].entry->rect, &b = c.entry->rect;
      if (c.entry->kind == ControlKind::Label && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) {
        captionOf_.emplace(controls_[i].entry->control, static_cast<const Label*>(c.entry->control));
      }
    }
  }
  volumeText_.reserve(32);
}

// --- Drawing --------------------------------------------------------------------

// With reduced motion the start screen, the game-over screen and the jackpot
// animation, whose lamps only decorate, repeat their last frame for half a
// second; anything that changes what the player can do draws at once.
bool ScreenView::HoldFrame(const HouseAdvert& advert) {
  const auto flag = [](bool b, int bit) { return static_cast<std::uint32_t>(b ? 1 : 0) << bit; };
  const std::uint32_t look =
      static_cast<std::uint32_t>(game_.shared.gameState) | flag(game_.layout.CreditsCanvas.visible, 8) |
      flag(game_.layout.RateMyAppCanvas.visible, 9) | flag(advert.showing(), 10) |
      flag(advert.closable(), 11) | flag(settingsShowing_, 12) | flag(pressShownFor_ > 0, 13) |
      static_cast<std::uint32_t>(status_.size() & 0xff) << 16 |
      static_cast<std::uint32_t>(settings_ != nullptr ? settings_->audible() : 0) << 24;
  held_ = reducedMotion_ && Decorative(game_.shared.gameState) && look == drawnLook_ &&
          sinceDrawn_ < kReducedMotionSeconds && !items_.empty();
  if (held_) return true;
  sinceDrawn_ = 0;
  drawnLook_ = look;
  return false;
}

void ScreenView::AddOwnButton(int id, const Rect& rect, std::string_view caption, float fontSize, bool lit) {
  Item& b = Add(ItemKind::Button, id, rect);
  b.art = Art::PanelButton;
  b.color = lit ? kWhite : kIdle;
  b.lit = lit;
  AddText(id + 1, rect, caption, InkOn(FaceOf(Art::PanelButton, b.color), !lit), fontSize);
}

void ScreenView::ShowPress(const Hit& hit) {
  Rect at;
  if (hit.what == Hit::What::Button) {
    at = RectOf(hit.button);
  } else if (hit.what == Hit::What::AdvertPlay) {
    at = AdvertPlayButton();
  } else if (hit.what == Hit::What::AdvertClose) {
    at = AdvertCloseButton();
  } else {
    for (const OwnButton& b : kSettingsButtons) {
      if (b.what == hit.what) at = OverMachine(b.rect);
    }
    if (hit.what == Hit::What::OpenSettings) at = kSoundButton;
  }
  if (at.w <= 0) return;
  pressed_ = at;
  pressShownFor_ = kPressSeconds;
}

// Over everything, the place just pressed.
void ScreenView::AddPressGlow() {
  if (pressShownFor_ > 0) Add(ItemKind::Highlight, OwnId(kPressItem), pressed_).color = kPressGlow;
}

void ScreenView::AddOwnControls() {
  if (!status_.empty()) {
    const Rect strip = Placed(kStatusStrip);
    Add(ItemKind::Highlight, OwnId(kStatusBackItem), strip).color = kStatusBack;
    AddText(OwnId(kStatusItem), strip, status_, kStatusInk, FittedSize(status_, strip.w, kStatusSize));
  }
  if (settings_ == nullptr) return;
  if (settingsShowing_) {
    AddSettingsPanel();
  } else if (!PanelShows(PanelId::Credits) && !PanelShows(PanelId::RateMyApp)) {
    AddOwnButton(OwnId(kSoundButtonItem), SoundButtonRect(), "SOUND", kSoundCaptionSize, !settings_->muted());
  }
}

void ScreenView::AddSettingsPanel() {
  Add(ItemKind::Dim, OwnId(kSettingsDimItem), {0, 0, kDesignWidth, designHeight_}).color = kShade;
  Add(ItemKind::Card, OwnId(kSettingsCardItem), OverMachine(kSettingsCard)).art = Art::PanelCard;
  AddText(OwnId(kSettingsTitleItem), OverMachine(kSettingsTitle), "SOUND", kWhite, kSettingsTitleSize);
  const bool on = !settings_->muted();
  AddOwnButton(OwnId(kOnOffItem), OverMachine(kSoundOnOff), on ? "SOUND ON" : "SOUND OFF", kPanelCaptionSize,
               on);
  AddOwnButton(OwnId(kQuieterItem), OverMachine(kQuieter), "-", kSignSize,
               settings_->volume() > SoundSettings::kLeast);
  char volume[32];
  std::snprintf(volume, sizeof volume, "VOLUME %d%%", settings_->volume());
  volumeText_.assign(volume);
  AddText(OwnId(kVolumeItem), OverMachine(kVolumeText), volumeText_, on ? kWhite : kIdleInk,
          FittedSize(volumeText_, kVolumeText.w, kPanelCaptionSize));
  AddOwnButton(OwnId(kLouderItem), OverMachine(kLouder), "+", kSignSize,
               settings_->volume() < SoundSettings::kMost);
  const bool hints = settings_->hintsShown();
  AddOwnButton(OwnId(kHintsItem), OverMachine(kHintsOnOff), hints ? "HINTS ON" : "HINTS OFF",
               kPanelCaptionSize, hints);
  AddOwnButton(OwnId(kCloseItem), OverMachine(kCloseSettings), "CLOSE", kPanelCaptionSize, true);
}

// --- Presses --------------------------------------------------------------------

Hit ScreenView::OwnHitAt(float x, float y) const {
  if (settings_ == nullptr) return {};
  if (settingsShowing_) {
    for (const OwnButton& b : kSettingsButtons) {
      if (ownTargets_.at(static_cast<int>(b.what)).Contains(x, y)) return {b.what};
    }
    // The panel takes every press while it shows.
    return {Hit::What::SettingsCard};
  }
  if (PanelShows(PanelId::Credits) || PanelShows(PanelId::RateMyApp)) return {};
  if (ownTargets_.at(static_cast<int>(Hit::What::OpenSettings)).Contains(x, y))
    return {Hit::What::OpenSettings};
  return {};
}

bool ScreenView::AddOwnTargets(std::vector<Target>& out) const {
  if (settings_ == nullptr || !settingsShowing_) return false;
  for (const OwnButton& b : kSettingsButtons) {
    out.push_back({nullptr, ownTargets_.at(static_cast<int>(b.what)), b.what});
  }
  return true;
}

bool ScreenView::PressOwn(const Hit& hit) {
  if (settings_ == nullptr) return false;
  switch (hit.what) {
    case Hit::What::OpenSettings:
      settingsShowing_ = true;
      return true;
    case Hit::What::SoundOnOff:
      settings_->ToggleMute();
      return true;
    case Hit::What::Quieter:
      settings_->Quieter();
      return true;
    case Hit::What::Louder:
      settings_->Louder();
      return true;
    case Hit::What::HintsOnOff:
      settings_->ToggleHints();
      return true;
    case Hit::What::CloseSettings:
      settingsShowing_ = false;
      return true;
    case Hit::What::SettingsCard:
      return true;
    default:
      return false;
  }
}

void ScreenView::Report(std::string_view line) { status_.assign(line); }

// --- Names ------------------------------------------------------------------------

void ScreenView::NameOf(const Target& target, std::string& out) const {
  out.clear();
  if (target.what == Hit::What::SoundOnOff) {
    out =
        settings_ != nullptr && settings_->muted() ? "Sound is off; turn it on" : "Sound is on; turn it off";
    return;
  }
  for (const OwnName& n : kOwnNames) {
    if (n.what == target.what) {
      out = n.name;
      return;
    }
  }
  if (target.button == nullptr) return;
  const auto index = indexOf_.find(target.button);
  if (index == indexOf_.end()) return;
  const std::string_view field = controls_[static_cast<std::size_t>(index->second)].entry->name;
  for (const ButtonName& n : kButtonNames) {
    if (n.field == field) out = n.name;
  }
  // The exchange buttons, Exchange1[k] and Exchange2[k], stand beside step
  // 6 + k, between trails 1 and 2 and between trails 2 and 3.
  if (out.empty() && field.rfind("Exchange", 0) == 0 && field.size() > 10) {
    const bool left = field[8] == '1';
    char name[64];
    std::snprintf(name, sizeof name, "Exchange at step %d between trails %s",
                  6 + std::atoi(field.data() + 10), left ? "1 and 2" : "2 and 3");
    out = name;
  }
  if (out.empty()) out = field;
  const auto caption = captionOf_.find(target.button);
  if (caption == captionOf_.end()) return;
  const std::string_view words = caption->second->text.view();
  if (!words.empty() && !ContainsIgnoringCase(out, words)) out.append(", ").append(words);
}

}  // namespace ft::view
