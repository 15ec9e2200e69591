#pragma once
// One game instance: the shared values, the screen layout, the sound bank, the
// three controllers and the advert component, wired together and started as
// the screen would start them. Several can run side by side.

#include <string_view>

#include "board/trail_controller.h"
#include "platform/platform.h"
#include "reels/reel_controller.h"
#include "shell/game_controller.h"
#include "shell/screen_layout.h"
#include "shell/shared_state.h"
#include "shell/sound_effects_helper.h"

namespace ft {

class Game {
 public:
  explicit Game(Platform platform, LinkSettings links = {});
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Applies the layout's values, creates the sound bank and runs every
  // component's start-up in the screen's order.
  void Start();

  // The game loop every host runs, once per frame of dt seconds: the game
  // controller's step, then the reel controller's, then the board's; then any
  // waiting routine that is due resumes.
  void Frame(float dt);

  // Calls the public operation of that name on whichever component has it;
  // false when no component has one.
  bool Invoke(std::string_view operation);
  // A press of a button through the layout's bindings. Hidden buttons, and
  // the buttons of a hidden panel, cannot be pressed.
  void Press(const Button& button);

  // Every public operation name, for tools and their help text.
  static const std::vector<std::string_view>& OperationNames();

  // The seconds of the frame being run (or of the last one), which every
  // frame step reads.
  FrameTime time;
  SharedState shared;
  ScreenLayout layout;
  SoundEffectsHelper sounds;
  GameControllerScript game;
  ReelControllerScript reel;
  TrailControllerScript board;
  AdsScript ads;

 private:
  Platform platform_;
};

}  // namespace ft
