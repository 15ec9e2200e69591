#pragma once
// One game instance: the shared values, the screen layout, the sound bank, the
// three controllers and the advert component, wired together and started as
// the screen would start them. Several can run side by side.

#include <string_view>

#include "board/trail_controller.h"
#include "game/game_record.h"
#include "game/game_tally.h"
#include "platform/platform.h"
#include "reels/reel_controller.h"
#include "shell/game_controller.h"
#include "shell/operation.h"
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

  // Calls the public operation on whichever component has it.
  void Invoke(Operation op);
  // The same by the operation's name, for scripts and tools, which read names
  // from their input; false when no component has an operation of that name.
  // Code that knows its operation passes the Operation instead.
  [[nodiscard]] bool Invoke(std::string_view name);
  // A press of a button through the layout's bindings. Hidden buttons, and
  // the buttons of a hidden panel, cannot be pressed.
  void Press(const Button& button);

  // Whether invoking the operation now would change the game: the guard the
  // operation itself tests first. The operations a press never calls act
  // whenever they are called.
  bool WouldAct(Operation op) const;
  // Whether a press of the button now would change the game: it can be
  // pressed (as Press tests) and one of the operations it calls would act.
  bool WouldPress(const Button& button) const;

  // Every public operation name, for tools and their help text.
  static const std::vector<std::string_view>& OperationNames();

  // The routines of this game that may wait, by a name that stays the same
  // from build to build (a saved game names them): null or empty when unknown.
  Routine* FindRoutine(std::string_view name);
  std::string_view RoutineName(const Routine* routine);

  // Draws afresh, from this game's random source, every value the machine
  // has drawn but not yet shown (Hidden Cash's amounts while the pick
  // waits), so that a copy played on from a snapshot knows only what a
  // person at the machine sees. Normal play never calls it. Every other draw
  // is shown when it is made, or made and used within one frame or while
  // the machine asks for nothing (a spin's run lengths, a guided spin's
  // target, the stepper's steps), and the hi-lo number a gamble ends on is
  // drawn as the number spins.
  void RedrawUnshownValues();

  // The services this game was handed.
  const Platform& platform() const { return platform_; }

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
  // What the game being played has won so far.
  GameTally tally;
  // The record of the game being played, or of the one just finished.
  GameRecorder recorder;

 private:
  // The button's binding when it can be pressed now, else null.
  const Binding* PressableBinding(const Button& button) const;

  Platform platform_;
};

}  // namespace ft
