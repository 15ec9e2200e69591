// The view's own controls, which the game knows nothing of: the SOUND button
// and its settings panel (mute and volume, for phones that have no keys), the
// HELP button that opens how to play (its panel: how_to_play.cpp), the
// status line for the front end's one-line reports, the names a screen reader
// gives the buttons, and the slower decorative lamps of reduced motion.

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "board/trail_prizes.h"
#include "frontends/view/lettering.h"
#include "frontends/view/screen_view.h"
#include "frontends/view/state_table.h"
#include "frontends/view/touch_targets.h"

namespace ft::view {

namespace {

// Places, in design units: the SOUND button sits in the corner of the title
// plate, the status line in the strip between the gamble row and the reels.
constexpr Rect kSoundButton{904, 13, 150, 44};
// HELP stands in the title plate's other corner, clear of the jackpot title.
constexpr Rect kHowToPlayButton{26, 13, 150, 44};
constexpr float kSoundCaptionSize = kLeastTextSize;
constexpr Rect kStatusStrip{20, 974, 1040, 42};
constexpr Rect kReplayBanner{20, 64, 1040, 140};
constexpr float kStatusSize = kLeastTextSize;
constexpr float kStatusMargins = 40;
// The settings card: its title, then a row for each setting, the volume's
// row a - and a + either side of the figure, and CLOSE last.
constexpr float kSettingsCentreY = 955;
constexpr float kSettingsTitleHeight = 90;
constexpr float kSettingsTitleSize = 56;
constexpr float kSettingsRowTop = 150;  // the first row, from the card's top
constexpr float kSettingsRowPitch = 150;
constexpr float kSettingsButtonW = 680, kSettingsButtonH = 110;
constexpr float kSettingsMargin = 60;  // either side of the buttons, and under the last
constexpr float kSignButtonW = 180;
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
  kFastPlayItem,
  kFastPlayCaptionItem,
  kVibrationItem,
  kVibrationCaptionItem,
  kHowToPlayButtonItem,
  kHowToPlayCaptionItem,
  kOwnItemCount,
};
static_assert(kOwnItemCount <= ScreenView::kOwnItems);

// The settings' rows, top to bottom; the volume's row holds Quieter and Louder.
constexpr Hit::What kSettingsRows[] = {Hit::What::SoundOnOff,     Hit::What::Quieter,
                                       Hit::What::HintsOnOff,     Hit::What::FastPlayOnOff,
                                       Hit::What::VibrationOnOff, Hit::What::CloseSettings};

// The HOW TO PLAY panel's buttons, in reading order.
constexpr Hit::What kHowToPlayButtons[] = {Hit::What::HowToPlayBack, Hit::What::CloseHowToPlay,
                                           Hit::What::HowToPlayNext};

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
    {Hit::What::FastPlayOnOff, "Fast play on or off"},
    {Hit::What::VibrationOnOff, "Vibration on or off"},
    {Hit::What::CloseSettings, "Close the sound settings"},
    {Hit::What::OpenHowToPlay, "How to play"},
    {Hit::What::HowToPlayBack, "Previous page"},
    {Hit::What::HowToPlayNext, "Next page"},
    {Hit::What::CloseHowToPlay, "Close how to play"},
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

}  // namespace

Rect ScreenView::SoundButtonRect() const { return Placed(kSoundButton); }
Rect ScreenView::HowToPlayButtonRect() const { return Placed(kHowToPlayButton); }
Rect ScreenView::ReplayBanner() const { return Placed(kReplayBanner); }

// The settings card for this placement: a column of rows, centred; side by
// side, two columns, so that the card stays within the screen's height.
void ScreenView::PlaceSettings() {
  SettingsPlaces& p = settingsPlaces_;
  p.buttons.clear();
  std::vector<Hit::What> rows;
  for (const Hit::What row : kSettingsRows) {
    if (row != Hit::What::VibrationOnOff || (settings_ != nullptr && settings_->canVibrate()))
      rows.push_back(row);
  }
  const std::size_t columns = landscape_ ? 2 : 1;
  const std::size_t perColumn = (rows.size() + columns - 1) / columns;
  const auto across = static_cast<float>(columns);
  const float width = across * kSettingsButtonW + (across + 1) * kSettingsMargin;
  const float height = kSettingsRowTop + static_cast<float>(perColumn - 1) * kSettingsRowPitch +
                       kSettingsButtonH + kSettingsMargin;
  p.card = landscape_
               ? Rect{(designWidth_ - width) / 2, (designHeight_ - height) / 2, width, height}
               : OverMachine({(kDesignWidth - width) / 2, kSettingsCentreY - height / 2, width, height});
  p.title = {p.card.x, p.card.y + 30, p.card.w, kSettingsTitleHeight};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto column = static_cast<float>(i / perColumn), line = static_cast<float>(i % perColumn);
    const Rect row{p.card.x + kSettingsMargin + column * (kSettingsButtonW + kSettingsMargin),
                   p.card.y + kSettingsRowTop + line * kSettingsRowPitch, kSettingsButtonW, kSettingsButtonH};
    if (rows[i] != Hit::What::Quieter) {
      p.buttons.push_back({rows[i], row});
      continue;
    }
    p.buttons.push_back({Hit::What::Quieter, {row.x, row.y, kSignButtonW, row.h}});
    p.volume = {row.x + kSignButtonW, row.y, row.w - 2 * kSignButtonW, row.h};
    p.buttons.push_back({Hit::What::Louder, {row.x + row.w - kSignButtonW, row.y, kSignButtonW, row.h}});
  }
}

Rect ScreenView::SettingsButton(Hit::What what) const {
  for (const auto& [w, rect] : settingsPlaces_.buttons) {
    if (w == what) return rect;
  }
  return {};
}

void ScreenView::PlaceSettingsTargets() {
  PlaceSettings();
  std::vector<Rect> buttons;
  for (const auto& b : settingsPlaces_.buttons) buttons.push_back(b.second);
  const std::vector<Rect> targets = EnlargeTouchTargets(buttons, settingsPlaces_.card);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ownTargets_[static_cast<int>(settingsPlaces_.buttons[i].first)] = targets[i];
  }
  // Each button's caption: the label drawn in the button's own place.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].entry->kind != ControlKind::Button) continue;
    for (const Control& c : controls_) {
      const Rect &a = controls_[i].entry->rect, &b = c.entry->rect;
      if (c.entry->kind == ControlKind::Label && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) {
        if (controls_[i].caption == nullptr)
          controls_[i].caption = static_cast<const Label*>(c.entry->control);
      }
    }
  }
  volumeText_.reserve(32);
  PlaceHowToPlay();
}

// --- Drawing --------------------------------------------------------------------

// With reduced motion the start screen, the game-over screen and the jackpot
// animation, whose lamps only decorate, repeat their last frame for half a
// second; anything that changes what the player can do draws at once.
bool ScreenView::HoldFrame(const HouseAdvert& advert) {
  const auto flag = [](bool b, int bit) { return static_cast<std::uint32_t>(b ? 1 : 0) << bit; };
  const std::uint64_t look =
      static_cast<std::uint32_t>(game_.shared.gameState) | flag(game_.layout.CreditsCanvas.visible, 8) |
      flag(game_.layout.RateMyAppCanvas.visible, 9) | flag(advert.showing(), 10) |
      flag(advert.closable(), 11) | flag(settingsShowing_, 12) | flag(pressShownFor_ > 0, 13) |
      flag(howToPlayShowing_, 14) | static_cast<std::uint32_t>(status_.size() & 0xff) << 16 |
      static_cast<std::uint32_t>(settings_ != nullptr ? settings_->audible() : 0) << 24 |
      static_cast<std::uint64_t>(howToPlayPage_) << 32;
  held_ = reducedMotion_ && TraitsOf(game_.shared.gameState).decorative && look == drawnLook_ &&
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
    at = hit.what == Hit::What::OpenSettings ? SoundButtonRect() : SettingsButton(hit.what);
    if (kHowToPlayShown && at.w <= 0) at = HowToPlayButton(hit.what);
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
    Rect strip = Placed(kStatusStrip);
    // Its letters are already the least size: a report too long for one
    // line takes two, the strip growing down over the top of the reels.
    float wrap = 0;
    if (TextWidth(status_, kStatusSize) > strip.w - kStatusMargins) {
      wrap = strip.w - kStatusMargins;
      strip.h *= 2;
    }
    Add(ItemKind::Highlight, OwnId(kStatusBackItem), strip).color = kStatusBack;
    AddText(OwnId(kStatusItem), strip, status_, kStatusInk, kStatusSize, wrap);
  }
  if (settings_ == nullptr) return;
  if (settingsShowing_) {
    AddSettingsPanel();
  } else if (kHowToPlayShown && howToPlayShowing_) {
    AddHowToPlayPanel();
  } else if (!PanelShows(PanelId::Credits) && !PanelShows(PanelId::RateMyApp)) {
    AddOwnButton(OwnId(kSoundButtonItem), SoundButtonRect(), "SOUND", kSoundCaptionSize, !settings_->muted());
    if (kHowToPlayShown)
      AddOwnButton(OwnId(kHowToPlayButtonItem), HowToPlayButtonRect(), "HELP", kSoundCaptionSize, true);
  }
}

void ScreenView::AddSettingsPanel() {
  const SettingsPlaces& p = settingsPlaces_;
  Add(ItemKind::Dim, OwnId(kSettingsDimItem), {0, 0, designWidth_, designHeight_}).color = kShade;
  Add(ItemKind::Card, OwnId(kSettingsCardItem), p.card).art = Art::PanelCard;
  AddText(OwnId(kSettingsTitleItem), p.title, PanelTitle(PanelKind::Settings), kWhite, kSettingsTitleSize);
  const bool on = !settings_->muted();
  const auto onOff = [&](int item, Hit::What what, bool lit) {
    AddOwnButton(OwnId(item), SettingsButton(what), SettingCaption(what), kPanelCaptionSize, lit);
  };
  onOff(kOnOffItem, Hit::What::SoundOnOff, on);
  AddOwnButton(OwnId(kQuieterItem), SettingsButton(Hit::What::Quieter), "-", kSignSize,
               settings_->volume() > SoundSettings::kLeast);
  // Written by hand into the text's own storage: the browser's build carries
  // no printf, and a warm frame allocates nothing.
  char number[16];
  const char* end = std::to_chars(number, number + sizeof number, settings_->volume()).ptr;
  volumeText_.assign("VOLUME ");
  volumeText_.append(number, static_cast<std::size_t>(end - number));
  volumeText_ += '%';
  AddText(OwnId(kVolumeItem), p.volume, volumeText_, on ? kWhite : kIdleInk,
          FittedSize(volumeText_, p.volume.w, kPanelCaptionSize));
  AddOwnButton(OwnId(kLouderItem), SettingsButton(Hit::What::Louder), "+", kSignSize,
               settings_->volume() < SoundSettings::kMost);
  onOff(kHintsItem, Hit::What::HintsOnOff, settings_->hintsShown());
  onOff(kFastPlayItem, Hit::What::FastPlayOnOff, settings_->fastPlay());
  if (settings_->canVibrate()) onOff(kVibrationItem, Hit::What::VibrationOnOff, settings_->vibration());
  AddOwnButton(OwnId(kCloseItem), SettingsButton(Hit::What::CloseSettings), "CLOSE", kPanelCaptionSize, true);
}

// The caption of a setting's button: the setting and whether it is on.
std::string_view ScreenView::SettingCaption(Hit::What what) const {
  switch (what) {
    case Hit::What::SoundOnOff:
      return settings_->muted() ? "SOUND OFF" : "SOUND ON";
    case Hit::What::HintsOnOff:
      return settings_->hintsShown() ? "HINTS ON" : "HINTS OFF";
    case Hit::What::FastPlayOnOff:
      return settings_->fastPlay() ? "FAST PLAY ON" : "FAST PLAY OFF";
    case Hit::What::VibrationOnOff:
      return settings_->vibration() ? "VIBRATION ON" : "VIBRATION OFF";
    case Hit::What::Quieter:
      return volumeText_;
    default:
      return {};
  }
}

// The settings as they stand, row by row.
void ScreenView::ReadSettings(PanelReading& out) const {
  out.Start(PanelKind::Settings);
  for (const auto& [what, rect] : settingsPlaces_.buttons) {
    if (const std::string_view caption = SettingCaption(what); !caption.empty()) out.lines.push_back(caption);
  }
}

// --- Presses --------------------------------------------------------------------

Hit ScreenView::OwnHitAt(float x, float y) const {
  if (settings_ == nullptr) return {};
  if (settingsShowing_) {
    for (const auto& b : settingsPlaces_.buttons) {
      if (ownTargets_.at(static_cast<int>(b.first)).Contains(x, y)) return {b.first};
    }
    // The panel takes every press while it shows.
    return {Hit::What::SettingsCard};
  }
  if (kHowToPlayShown && howToPlayShowing_) {
    for (const Hit::What what : kHowToPlayButtons) {
      if (ownTargets_.at(static_cast<int>(what)).Contains(x, y)) return {what};
    }
    return {Hit::What::HowToPlayCard};
  }
  if (PanelShows(PanelId::Credits) || PanelShows(PanelId::RateMyApp)) return {};
  if (ownTargets_.at(static_cast<int>(Hit::What::OpenSettings)).Contains(x, y))
    return {Hit::What::OpenSettings};
  if (kHowToPlayShown && ownTargets_.at(static_cast<int>(Hit::What::OpenHowToPlay)).Contains(x, y))
    return {Hit::What::OpenHowToPlay};
  return {};
}

bool ScreenView::AddOwnTargets(std::vector<Target>& out) const {
  if (kHowToPlayShown && settings_ != nullptr && howToPlayShowing_) {
    for (const Hit::What what : kHowToPlayButtons) {
      const bool live =
          what == Hit::What::CloseHowToPlay ||
          (what == Hit::What::HowToPlayBack ? howToPlayPage_ > 0 : howToPlayPage_ < HowToPlayPages() - 1);
      Target& t = out.emplace_back(Target{nullptr, ownTargets_.at(static_cast<int>(what)), what, live});
      t.closes = what == Hit::What::CloseHowToPlay;
    }
    return true;
  }
  if (settings_ == nullptr || !settingsShowing_) return false;
  for (const auto& [what, rect] : settingsPlaces_.buttons) {
    Target& t = out.emplace_back(Target{nullptr, ownTargets_.at(static_cast<int>(what)), what});
    // The volume's ends: one more step that way does nothing.
    if (what == Hit::What::Quieter) t.live = settings_->volume() > SoundSettings::kLeast;
    if (what == Hit::What::Louder) t.live = settings_->volume() < SoundSettings::kMost;
    t.closes = what == Hit::What::CloseSettings;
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
    case Hit::What::FastPlayOnOff:
      settings_->ToggleFastPlay();
      return true;
    case Hit::What::VibrationOnOff:
      settings_->ToggleVibration();
      return true;
    case Hit::What::CloseSettings:
      settingsShowing_ = false;
      return true;
    case Hit::What::SettingsCard:
      return true;
    case Hit::What::OpenHowToPlay:
      howToPlayShowing_ = kHowToPlayShown;
      TurnHowToPlayPage(-howToPlayPage_);
      return kHowToPlayShown;
    case Hit::What::HowToPlayBack:
      TurnHowToPlayPage(-1);
      return true;
    case Hit::What::HowToPlayNext:
      TurnHowToPlayPage(1);
      return true;
    case Hit::What::CloseHowToPlay:
      howToPlayShowing_ = false;
      return true;
    case Hit::What::HowToPlayCard:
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
  // The exchange buttons, Exchange1[k] and Exchange2[k], stand beside the
  // k-th offered step, between trails 1 and 2 and between trails 2 and 3.
  if (out.empty() && field.rfind("Exchange", 0) == 0 && field.size() > 10) {
    const bool left = field[8] == '1';
    out = "Exchange at step " + std::to_string(kFirstOfferStep + std::atoi(field.data() + 10)) +
          " between trails " + (left ? "1 and 2" : "2 and 3");
  }
  if (out.empty()) out = field;
  const Label* caption = controls_[static_cast<std::size_t>(index->second)].caption;
  if (caption == nullptr) return;
  const std::string_view words = caption->text.view();
  if (!words.empty() && !ContainsIgnoringCase(out, words)) out.append(", ").append(words);
}

}  // namespace ft::view
