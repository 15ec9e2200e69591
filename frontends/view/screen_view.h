#pragma once
// The picture of the machine that every front end paints, and what a point
// of it presses. It reads the layout and the game's values and writes, each
// frame, the list of things to draw (draw_list.h) into storage it keeps, so
// a warm frame allocates nothing. A front end paints the list, turns its own
// input into design-unit points, and plays the sound.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/view/control_table.h"
#include "frontends/view/dot_matrix.h"
#include "frontends/view/draw_list.h"
#include "frontends/view/house_advert.h"
#include "frontends/view/how_to_play.h"
#include "frontends/view/panel_reading.h"
#include "frontends/view/placement.h"
#include "frontends/view/sorted_map.h"
#include "frontends/view/sound_settings.h"
#include "game/game.h"
#include "platform/platform.h"

namespace ft::view {

// What a press lands on, in the order they take presses: the house advert's
// two buttons over everything, then a shown panel (which swallows presses
// that miss its buttons), then the machine's visible buttons.
// How to play shows on every front end. A build short of room for it may
// set this false: everything of the panel is then left out of it.
inline constexpr bool kHowToPlayShown = true;

struct Hit {
  enum class What : std::uint8_t {
    Nothing,
    Button,
    AdvertPlay,
    AdvertClose,
    PanelCard,
    // The view's own controls: the button that opens the sound settings and
    // the settings panel's buttons and card.
    OpenSettings,
    SoundOnOff,
    Quieter,
    Louder,
    CloseSettings,
    SettingsCard,
    HintsOnOff,
    FastPlayOnOff,
    VibrationOnOff,
    // The button beside SOUND that opens how to play, and that panel's
    // buttons and card.
    OpenHowToPlay,
    HowToPlayBack,
    HowToPlayNext,
    CloseHowToPlay,
    HowToPlayCard,
  };
  What what = What::Nothing;
  const Button* button = nullptr;  // What::Button only
  friend bool operator==(const Hit&, const Hit&) = default;
};

class ScreenView {
 public:
  static constexpr float kReelSymbolSize = 124;
  static constexpr float kMarkSize = 46;
  // Items the view's own controls may add to a frame.
  static constexpr int kOwnItems = 26;
  // Items the HOW TO PLAY panel may add for one page.
  static constexpr int kHowToPlayItems = 200;
  // Where the button that opens the sound settings is drawn, and the one
  // beside it that opens how to play.
  Rect SoundButtonRect() const;
  Rect HowToPlayButtonRect() const;

  explicit ScreenView(const Game& game);
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // --- The screen ---
  // The size of the screen's safe area, in any unit (CSS pixels, say), and
  // what the front end runs on. A screen as tall as wide or taller gets the
  // upright design, 1080 units wide; one taller than 9:16 makes it taller
  // too, and the machine's parts share the extra height, so a phone's screen
  // is filled. A screen wider than tall gets the side-by-side design
  // (placement.h): the board on the left, the reels, display, counters and
  // buttons on the right, each column's parts sharing the screen's height.
  // A phone on its side too small for that pauses under a card asking to be
  // turned upright. Everything the view gives is placed anew.
  void SetScreen(float width, float height, Device device = Device::Desktop);
  float DesignWidth() const { return designWidth_; }
  float DesignHeight() const { return designHeight_; }
  bool Landscape() const { return landscape_; }
  // True while the card asking to turn the phone upright shows: the front
  // end then runs no game frames and plays no sound, and no press lands.
  bool AsksToTurnUpright() const { return upright_; }
  // Counts the placements, so a painter knows when to draw the backdrop again.
  int placement() const { return placement_; }
  // Whether the hint line under the message display is shown: the
  // attached settings say, or, without them, this.
  void SetShowHints(bool show) { showHints_ = show; }
  bool showHints() const;

  // The cabinet: the same in every frame, so a painter may draw it once.
  const std::vector<Item>& Backdrop() const { return backdrop_; }
  // This frame's items over the cabinet, in drawing order. The list and the
  // texts it points to stay valid until the next call.
  const std::vector<Item>& Frame(const HouseAdvert& advert);
  const std::vector<Item>& items() const { return items_; }
  // The dot-matrix displays that DotDisplay items refer to, by index.
  const std::vector<DotDisplay>& Displays() const { return displays_; }

  // --- Places, in design units ---
  // Where a control of the layout is drawn; an empty rectangle for something
  // that is not a control of this game's layout.
  Rect RectOf(const void* control) const;
  // The area that presses a button: the button, enlarged where it is too
  // small for a fingertip on a phone (touch_targets.h).
  Rect TouchTarget(const Button& button) const;
  // The areas that press the house advert's two buttons.
  Rect AdvertPlayTarget() const { return advertTargets_[0]; }
  Rect AdvertCloseTarget() const { return advertTargets_[1]; }
  // The card of a panel.
  Rect PanelCard(PanelId panel) const;
  Rect AdvertCard() const { return advert_.card; }
  Rect AdvertPlayButton() const { return advert_.play; }
  Rect AdvertCloseButton() const { return advert_.close; }
  Rect ReelWindow(int reel) const;
  // The hint line, under the message display.
  Rect HintLine() const;
  // The banner over the machine while a finished game is watched again
  // (replay.h), under the SOUND button so that the sound can be set.
  Rect ReplayBanner() const;
  // What the message display shows: the game's text, except that while a
  // feature runs and the game has not written the display since it began
  // (a resumed game: since the view first saw it), the feature's name, so
  // the offer's old words never stand over it. Read after Frame.
  std::string_view MessageShown() const;
  // The hint line's words as drawn, the feature or offer named first; empty
  // when the game waits for no press or hints are off. Read after Frame.
  std::string_view HintShown() const { return hint_.view(); }
  // Where a held reel's tag shows, at the top of its window.
  Rect HeldTag(int reel) const;
  // True when reel n (1-3) is held: by its hold button, or in Super Hold.
  bool ReelHeld(int reel) const;
  // The colour of reel n's number marks: that of the trail they climb.
  static Color MarkInk(int reel);
  // Every control's place and look, in the layout's order.
  struct Place {
    const void* control;
    Rect rect;
    Look look;
    PanelId panel;
  };
  const std::vector<Place>& Places() const { return places_; }
  // The colour a button is drawn in: the game's, except that a button the
  // game lights shows unlit while a press on it would do nothing (a lamp no
  // step has put out keeps its colour after its offer has gone). A held
  // reel's Hold button and the jackpot's light show keep the game's colour:
  // they show a state, not an invitation.
  Color ShownColor(const Button& button, Palette palette) const;
  // The role the control table gives an entry of the layout.
  const ControlRole* RoleOf(const void* control) const;

  // --- Presses ---
  Hit HitAt(float x, float y, const HouseAdvert& advert) const;
  // The buttons that can be pressed now, with their touch targets.
  struct Target {
    const Button* button;  // null for the view's own controls
    Rect rect;
    Hit::What what = Hit::What::Button;
    // False when a press would do nothing now (a screen reader hears it
    // as disabled); pressed for a Hold button while its reel is held.
    bool live = true;
    bool pressed = false;
    // A Hold button shows a state, held or not, as a toggle does.
    bool toggles = false;
    // The control that closes the panel it is on (or goes on from it):
    // where the keyboard's focus goes when the panel opens.
    bool closes = false;
  };
  // Fills out with the pressable targets (reusing its storage): the house
  // advert's two buttons while it shows, else the settings panel's, else a
  // shown panel's, else the machine's.
  void PressableTargets(const HouseAdvert& advert, std::vector<Target>& out) const;
  // What a player calls a target ("Start", "Hold 2, NUDGE"), for screen
  // readers; written into out, reusing its storage.
  void NameOf(const Target& target, std::string& out) const;

  // --- Panels as read aloud (panel_reading.h), after Frame ---
  // The card that asks for the phone to be turned upright, the house advert
  // or the settings panel, which lie over everything: false when none shows.
  bool ReadOverlay(const HouseAdvert& advert, PanelReading& out) const;
  // The game's own panel that shows (the credits over the rate prompt):
  // false when none does.
  bool ReadGamePanel(PanelReading& out) const;

  // --- The view's own controls (own_controls.cpp) ---
  // A front end that plays sound hands over its settings: the machine then
  // shows the SOUND button, which opens a panel to set them by touch.
  void AttachSettings(SoundSettings& settings) {
    settings_ = &settings;
    PlaceSettingsTargets();
  }
  bool SettingsShowing() const { return settingsShowing_; }
  // The HOW TO PLAY panel: the rules in the game's own figures, in pages
  // (how_to_play.h). Like the settings it belongs to the view: the game runs
  // on beneath it and never sees it, and no press reaches the machine while
  // it shows.
  bool HowToPlayShowing() const { return howToPlayShowing_; }
  int HowToPlayPage() const { return howToPlayPage_; }
  int HowToPlayPages() const { return howToPlay_.pages(); }
  // The HOW TO PLAY key: opens the panel, or closes it while it shows;
  // false when another panel stands in the way.
  bool ToggleHowToPlay();
  // Turns the shown page by `pages` (the keys' Right and Left), kept within the panel.
  void TurnHowToPlayPage(int pages);
  // The shown page's words as a screen reader reads them: one paragraph or
  // table row a line. Empty while the panel is closed.
  std::string_view HowToPlayText() const;
  // True while one of the view's own panels (settings, how to play) shows:
  // it takes the machine's presses and keys.
  bool OwnPanelShowing() const { return settingsShowing_ || howToPlayShowing_; }
  // Carries out a hit on one of the view's own controls; false for others.
  bool PressOwn(const Hit& hit);
  // The status line: the newest one-line report of the front end (storage
  // trouble, a refused link), shown over the machine until another comes.
  void Report(std::string_view line);
  std::string_view Status() const { return status_; }
  // With reduced motion the purely decorative lamp shows (the start-screen
  // chase, the jackpot lights) are drawn at most twice a second; the
  // displays the player stops keep their pace. Tick gives the view each
  // step's seconds.
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  void Tick(float seconds) {
    sinceDrawn_ += seconds;
    pressShownFor_ -= seconds;
  }
  // Lights the place of a press for a moment, so that a touch shows at once
  // whatever the machine does with it.
  void ShowPress(const Hit& hit);
  // True when the last Frame repeated the one before (reduced motion); its
  // items and displays are then those of that frame.
  bool FrameHeld() const { return held_; }

 private:
  struct Control {
    const ControlEntry* entry;
    bool known;
    ControlRole role;
    Rect placed;  // where it shows on this screen
    float fontSize = 0;
    float wrapWidth = 0;
    int display = -1;                // dot displays: index in displays_
    int strip = -1;                  // reel symbols: the strip position the image shows (0-25)
    Rect target{};                   // buttons: the area that presses it
    const Label* caption = nullptr;  // buttons: the label drawn in its place
  };

  void ReadControls();
  void PlaceBands();
  void PlaceAdvert();
  void PlaceControls();
  void PlaceTouchTargets();
  // The view's own controls (own_controls.cpp).
  void PlaceSettingsTargets();
  void PlaceSettings();
  void PlaceHowToPlay();
  void AddHowToPlayPanel();
  Rect HowToPlayButton(Hit::What what) const;
  Rect SettingsButton(Hit::What what) const;
  bool HoldFrame(const HouseAdvert& advert);
  void AddOwnControls();
  void AddPressGlow();
  void AddSettingsPanel();
  std::string_view SettingCaption(Hit::What what) const;
  void ReadSettings(PanelReading& out) const;
  void AddOwnButton(int id, const Rect& rect, std::string_view caption, float fontSize, bool lit);
  Hit OwnHitAt(float x, float y) const;
  bool AddOwnTargets(std::vector<Target>& out) const;
  int OwnId(int k) const;
  void BuildBackdrop();
  // The band a layout height lies in: the one it starts (a top) or ends (a
  // bottom) in.
  static std::size_t BandOf(float layoutY, bool bottom);
  // From the layout's heights to this screen's, in band b.
  float Y(float layoutY, std::size_t band) const;
  Rect Placed(const Rect& layoutRect, PanelId panel = PanelId::None) const;
  // A panel's place on the 1920-unit design, centred on this screen's.
  Rect OverMachine(const Rect& designRect) const;
  void AddHint();
  void FollowMessage();
  void AddHeldTags();
  Color CaptionInk(const Control& c, const Color& own) const;
  void AddBackdrop(ItemKind kind, const Rect& rect, float radius, Color top, Color bottom);
  void AddControl(int index, const Control& c);
  void AddLamp(int index, const Control& c, const Color& color, bool visible, std::string_view caption);
  void AddTintedItem(ItemKind kind, Art art, int id, const Control& c, const Color& color);
  void AddText(int id, const Rect& rect, std::string_view text, const Color& color, float fontSize,
               float wrapWidth = 0);
  void AddReels(int index);
  void AddPanelCard(int index, const Control& c);
  void AddAdvert(const HouseAdvert& advert);
  void AddUprightCard();
  Item& Add(ItemKind kind, int id, const Rect& rect);
  bool PanelShows(PanelId panel) const;
  bool Lit(const Control& c, const Color& color) const;

  const Game& game_;
  float designWidth_ = kDesignWidth;
  float designHeight_ = kDesignHeight;
  bool landscape_ = false;
  bool upright_ = false;
  // Where each band of the machine stands on this screen: its top and
  // bottom, and the left edge of its column.
  std::array<float, 7> bandTop_{}, bandBottom_{}, bandX_{};
  float overlayShift_ = 0;  // panels stay centred
  // The house advert's card and what stands on it.
  struct AdvertPlaces {
    Rect card, picture, title, line, play, close;
    float lineWrap = 0;
  };
  AdvertPlaces advert_;
  int placement_ = 0;
  bool showHints_ = true;
  std::vector<Control> controls_;
  std::vector<Place> places_;
  SortedMap<const void*, int> indexOf_;
  std::vector<DotDisplay> displays_;
  std::vector<Item> backdrop_;
  std::vector<Item> items_;
  int firstViewId_ = 0;  // ids of the view's own items start here
  Rect advertTargets_[2];
  // The view's own controls.
  SoundSettings* settings_ = nullptr;
  bool settingsShowing_ = false;
  SortedMap<int, Rect> ownTargets_;  // by Hit::What
  // Where the settings card and its buttons stand on this screen.
  struct SettingsPlaces {
    Rect card, title, volume;
    std::vector<std::pair<Hit::What, Rect>> buttons;
  };
  SettingsPlaces settingsPlaces_;
  // The HOW TO PLAY panel's words, placed for this screen.
  bool howToPlayShowing_ = false;
  int howToPlayPage_ = 0;
  HowToPlayPanel howToPlay_;
  Text howToPlayLabel_;  // "PAGE 2 OF 5"
  std::string status_;
  bool reducedMotion_ = false;
  bool held_ = false;
  float sinceDrawn_ = 0;
  std::uint64_t drawnLook_ = 0;
  std::string volumeText_;
  Rect pressed_;
  float pressShownFor_ = 0;
  // The feature the message display follows, and the display's write count
  // when the feature began and at the last frame.
  std::string_view messageFeature_;
  bool messageFollowed_ = false;
  std::uint64_t writesAtFeature_ = 0, writesLastFrame_ = 0;
  Text hint_;
};

// Carries out a hit: presses the button through the game's bindings, closes
// the advert, or opens the other game's page.
void Press(const Hit& hit, Game& game, HouseAdvert& advert, Links& links);

// The same, with the view's own controls (the sound settings) first.
void Press(const Hit& hit, ScreenView& view, Game& game, HouseAdvert& advert, Links& links);

// What Escape or Back does: closes the advert (at once), else a shown panel;
// false when nothing was open (the front end may then quit).
bool CloseTopmost(Game& game, HouseAdvert& advert);
// The same, closing the sound settings first when they show.
bool CloseTopmost(ScreenView& view, Game& game, HouseAdvert& advert);

}  // namespace ft::view
