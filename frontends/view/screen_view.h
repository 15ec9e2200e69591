#pragma once
// The picture of the machine that every front end paints, and what a point
// of it presses. It reads the layout and the game's values and writes, each
// frame, the list of things to draw (draw_list.h) into storage it keeps, so
// a warm frame allocates nothing. A front end paints the list, turns its own
// input into design-unit points, and plays the sound.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frontends/view/control_table.h"
#include "frontends/view/dot_matrix.h"
#include "frontends/view/draw_list.h"
#include "frontends/view/house_advert.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace ft::view {

// What a press lands on, in the order they take presses: the house advert's
// two buttons over everything, then a shown panel (which swallows presses
// that miss its buttons), then the machine's visible buttons.
struct Hit {
  enum class What : std::uint8_t { Nothing, Button, AdvertPlay, AdvertClose, PanelCard };
  What what = What::Nothing;
  const Button* button = nullptr;  // What::Button only
  friend bool operator==(const Hit&, const Hit&) = default;
};

class ScreenView {
 public:
  static constexpr float kReelSymbolSize = 124;
  static constexpr float kMarkSize = 46;

  explicit ScreenView(const Game& game);
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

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
  static Rect AdvertCard() { return {90, 300, 900, 1260}; }
  static Rect AdvertPlayButton() { return {260, 1266, 560, 110}; }
  static Rect AdvertCloseButton() { return {260, 1406, 560, 110}; }
  Rect ReelWindow(int reel) const { return game_.layout.ReelWindow(reel); }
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
  // The role the control table gives an entry of the layout.
  const ControlRole* RoleOf(const void* control) const;

  // --- Presses ---
  Hit HitAt(float x, float y, const HouseAdvert& advert) const;
  // The buttons that can be pressed now, with their touch targets.
  struct Target {
    const Button* button;
    Rect rect;
  };
  // Fills out with the pressable targets (reusing its storage).
  void PressableTargets(const HouseAdvert& advert, std::vector<Target>& out) const;

 private:
  struct Control {
    const ControlEntry* entry;
    bool known;
    ControlRole role;
    float fontSize = 0;
    float wrapWidth = 0;
    int display = -1;  // dot displays: index in displays_
    int strip = -1;    // reel symbols: the strip position the image shows (0-25)
  };

  void ReadControls();
  void PlaceTouchTargets();
  void BuildBackdrop();
  void AddBackdrop(ItemKind kind, const Rect& rect, float radius, Color top, Color bottom);
  void AddControl(int index, const Control& c);
  void AddLamp(int index, const Control& c, const Color& color, bool visible, std::string_view caption);
  void AddText(int id, const Rect& rect, std::string_view text, const Color& color, float fontSize,
               float wrapWidth = 0);
  void AddReels(int index);
  void AddPanelCard(int index, const Control& c);
  void AddAdvert(const HouseAdvert& advert);
  Item& Add(ItemKind kind, int id, const Rect& rect);
  bool PanelShows(PanelId panel) const;
  bool Lit(const Control& c, const Color& color) const;

  const Game& game_;
  std::vector<Control> controls_;
  std::vector<Place> places_;
  std::unordered_map<const void*, int> indexOf_;
  std::vector<DotDisplay> displays_;
  std::vector<Item> backdrop_;
  std::vector<Item> items_;
  int firstViewId_ = 0;  // ids of the view's own items start here
  // Each button's touch target, by its index in controls_.
  std::unordered_map<int, Rect> touchTargets_;
  Rect advertTargets_[2];
};

// Carries out a hit: presses the button through the game's bindings, closes
// the advert, or opens the other game's page.
void Press(const Hit& hit, Game& game, HouseAdvert& advert, Links& links);

// What Escape or Back does: closes the advert (at once), else a shown panel;
// false when nothing was open (the front end may then quit).
bool CloseTopmost(Game& game, HouseAdvert& advert);

}  // namespace ft::view
