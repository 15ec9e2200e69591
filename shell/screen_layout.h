#pragma once
// The screen layout as data: every control the components expect, named by
// its layout field, with the place it is drawn at and the operations its
// press calls. The front ends draw this layout; they do not define it.
//
// Layout units: the screen is a portrait 1080 x 1920 design, y growing down.
// The reel symbol images alone use the reel's own units (y growing up, one
// symbol pitch of 100, the win line at kWinLineY); a front end maps those into
// the reel window it draws.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "shell/machine_size.h"
#include "shell/operation.h"

namespace ft {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// What kind of control an entry of the layout is.
enum class ControlKind { Label, Image, Button, Panel, SymbolImage };

// Which panel, if any, a control belongs to: panel controls are drawn and
// pressed only while their panel is shown.
enum class PanelId { None, Credits, RateMyApp };

struct ControlEntry {
  std::string name;  // the layout field: "StartButton", "Trail2_9", "Exchange1[3]", "Reel1[0]"
  ControlKind kind;
  void* control;  // Label*, Image*, Button* or Panel*, by kind
  Rect rect;      // where it is drawn (screen units); symbol images use the reel window
  PanelId panel = PanelId::None;
  int reel = 0;    // 1..3 for symbol images and their reel window
  int symbol = 0;  // symbol code for symbol images
};

// A press of a button calls its operations in order, and stops after the first
// one that changes the machine's state, so one press does one thing.
struct Binding {
  const Button* button;
  std::vector<Operation> operations;
  PanelId panel = PanelId::None;
};

// Values the layout may set on the components instead of their defaults.
struct LayoutValues {
  // This screen's flash periods: the reel lamps flash every flashTimerMax / 50
  // s and the board's every flashTimerMax / 200 s, half a second each, about
  // two flashes a second.
  std::optional<float> reelFlashTimerMax = 25;
  std::optional<float> boardFlashTimerMax = 100;
  std::optional<int> featurePickerAmount;
  std::optional<int> numberOfExchanges;
  std::optional<int> bigShotCounter;
};

class ScreenLayout {
 public:
  static constexpr float kSymbolPitch = 100;
  // The win line in reel units. The images rest 25 units off the half-pitch
  // grid so that, against the wrap lines at -650 and 2000 (26.5 pitches apart),
  // exactly one image wraps in every pair of steps in either direction and the
  // counter turns with the picture.
  static constexpr float kWinLineY = 625;

  ScreenLayout();
  ScreenLayout(const ScreenLayout&) = delete;
  ScreenLayout& operator=(const ScreenLayout&) = delete;

  // The game controller's controls.
  Label PlaysText, BankText;
  Panel CreditsCanvas;

  // The machine's controls (the reel controller's).
  Button StartButton, Hold1Button, Hold2Button, Hold3Button, CollectButton;
  Label Hold1ButtonText, Hold2ButtonText, Hold3ButtonText, CollectButtonText;
  Button HiButton, LoButton, StepButton;
  Label LCDText;
  Panel RateMyAppCanvas;
  std::array<Image, 9> ReelHighlight;
  std::array<Image, kStripLength> Reel1, Reel2, Reel3;

  // The feature board's controls.
  Button BoardCollectButton;  // the board's own CollectButton
  Label HiLoText, Step1Text, Step2Text, Step3Text, VortaneText;
  std::array<Button, 10> Exchange1, Exchange2;
  // Trail lamps: steps 1-5 are images, steps 6-16 labels (TrailN_K).
  std::array<std::array<Image, 5>, 3> TrailStepImages;
  std::array<std::array<Label, 11>, 3> TrailStepLabels;
  // Symbol lamps in code order (Cherry .. Diamond), three of each.
  std::array<std::array<Image, 3>, 10> SymbolLamps;

  // The panels' own controls.
  Label CreditsText, RateText;
  Button CreditsCloseButton, PrivacyPolicyButton, DeveloperPageButton;
  Button RateButton, OtherGameButton, RateCloseButton;
  Label CreditsCloseText, PrivacyPolicyText, DeveloperPageText, RateButtonText, OtherGameText, RateCloseText;

  // Fixed captions of the machine (PLAYS/BANK have their own labels above).
  Label StartButtonText, HiButtonText, LoButtonText, StepButtonText, BoardCollectText;

  LayoutValues values;

  Image& TrailStepImage(int trail, int step) { return TrailStepImages[trail - 1][step - 1]; }
  Label& TrailStepLabel(int trail, int step) { return TrailStepLabels[trail - 1][step - 6]; }
  std::array<Image, kStripLength>& ReelImages(int reel) {
    return reel == 1 ? Reel1 : reel == 2 ? Reel2 : Reel3;
  }

  const std::vector<ControlEntry>& entries() const { return entries_; }
  // The symbol code that image i (0..25) of reel n shows: the reels write
  // their strips here when they are made.
  void SetSymbol(int reel, int image, int code) {
    entries_[firstSymbolEntry_[static_cast<std::size_t>(reel - 1)] + static_cast<std::size_t>(image)].symbol =
        code;
  }
  const std::vector<Binding>& bindings() const { return bindings_; }
  const ControlEntry* Find(std::string_view name) const;
  // The reel window (screen units) in which reel n's symbol images are drawn.
  Rect ReelWindow(int reel) const;
  // The binding of a button, or null.
  const Binding* BindingOf(const Button& button) const;

  // Places the symbol images at their resting heights: position p of every
  // reel lies (p - 1) pitches above the win line, wrapped into the reel's
  // window of 26 images.
  void PlaceSymbolImages();
  static float RestingY(int position);

 private:
  void AddEntries();  // names and places every control (screen_geometry.cpp)
  void AddBindings();
  void WriteCaptions();
  void PaintUnlitLamps();
  void Add(std::string name, ControlKind kind, void* control, Rect rect, PanelId panel = PanelId::None);
  void AddSymbolImages(int reel, std::array<Image, kStripLength>& images);
  void Bind(const Button& button, std::initializer_list<Operation> operations, PanelId panel = PanelId::None);
  const Panel* PanelOf(PanelId id) const;

 public:
  // True when the panel a binding belongs to (if any) is showing.
  bool PanelShowing(PanelId id) const;

 private:
  std::vector<ControlEntry> entries_;
  std::vector<Binding> bindings_;
  std::array<std::size_t, 3> firstSymbolEntry_{};
};

// The names of the ten symbols in code order (1 = Cherry .. 10 = Diamond).
std::string_view SymbolName(int code);

}  // namespace ft
