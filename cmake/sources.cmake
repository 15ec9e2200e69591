# The source files of the game's libraries, relative to the top of the tree.
# The build and the web build check both read this list, so a file added here
# is built everywhere.

# The core, floor by floor (docs/architecture.md): the ground floor (the
# routine waiter, the shared values and states, the sound bank, the shell
# actions, the screen layout), the three controllers, and on top the game
# that wires them together and its snapshot. Standard library only, so it
# also builds with Emscripten.
set(FT_CORE_SOURCES
  platform/frame_waiter.cpp
  platform/text_keys.cpp
  shell/game_state.cpp
  shell/sound_effects_helper.cpp
  shell/game_controller.cpp
  shell/screen_layout.cpp
  shell/screen_geometry.cpp
  shell/link_settings.cpp
  reels/spin.cpp
  reels/wins.cpp
  reels/nudges.cpp
  reels/frame_step.cpp
  reels/best_win.cpp
  reels/links.cpp
  reelfeatures/bonus.cpp
  reelfeatures/cash_features.cpp
  reelfeatures/win_series.cpp
  reelfeatures/skill_features.cpp
  board/board_model.cpp
  board/lamps.cpp
  board/collect.cpp
  board/frame_step.cpp
  board/hilo.cpp
  board/links.cpp
  board/exchange.cpp
  board/pickers.cpp
  game/game.cpp
  game/snapshot.cpp
  game/game_record.cpp
  game/build_identity.cpp
)

# The headless platform: services that record what they were asked, for
# tests and tools.
set(FT_HEADLESS_SOURCES
  platform/headless.cpp
)

# The players that drive a game without a person: the demo player, the
# restless player and the simulator's policies.
set(FT_PLAYERS_SOURCES
  players/player.cpp
  players/policies.cpp
  players/lookahead.cpp
)

# The script engine: the scripted runner's language, the terminal demo and
# the files the runner and the tools read and write whole.
set(FT_SCRIPT_SOURCES
  script/script_values.cpp
  script/name_table.cpp
  script/script_runner.cpp
  script/terminal_demo.cpp
  script/files.cpp
)

# The command line's reader, shared by the desktop game and fruit-trails-cli.
set(FT_OPTIONS_SOURCES
  tools/options/options.cpp
)

# fruit-trails-cli, the command-line runner and terminal demo.
set(FT_CLI_SOURCES
  tools/cli/main.cpp
  tools/cli/simulate_command.cpp
  tools/cli/replay_command.cpp
)

# The payout simulator: whole games under a policy, what it counts, the
# totals, intervals, run files, summary and report.
set(FT_SIM_SOURCES
  tools/sim/observer.cpp
  tools/sim/intervals.cpp
  tools/sim/totals.cpp
  tools/sim/simulator.cpp
  tools/sim/json.cpp
  tools/sim/summary.cpp
  tools/sim/run_file.cpp
  tools/sim/report.cpp
  tools/sim/compare.cpp
  tools/sim/build_identity.cpp
)

# The sound synthesiser the front ends share: the game's own voices.
set(FT_SYNTH_SOURCES
  synth/synth.cpp
)

# The view: what every front end draws and what a point presses. Standard
# library and the core only, so it also builds with Emscripten.
set(FT_VIEW_SOURCES
  frontends/view/announcer.cpp
  frontends/view/control_table.cpp
  frontends/view/dot_matrix.cpp
  frontends/view/haptics.cpp
  frontends/view/hints.cpp
  frontends/view/house_advert.cpp
  frontends/view/how_to_play.cpp
  frontends/view/keys.cpp
  frontends/view/lettering.cpp
  frontends/view/own_controls.cpp
  frontends/view/panel_reading.cpp
  frontends/view/placement.cpp
  frontends/view/recall.cpp
  frontends/view/replay.cpp
  frontends/view/screen_view.cpp
  frontends/view/sound_settings.cpp
  frontends/view/state_table.cpp
  frontends/view/touch_targets.cpp
)
