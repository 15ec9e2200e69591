#pragma once
#include "reels/reel_controller.h"
#include "shell/shared_state.h"
