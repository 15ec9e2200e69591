#pragma once
// The reels and the board including each other: a circle on one floor.
#include "board/trail_controller.h"
#include "shell/shared_state.h"
