#pragma once
// The ground floor reaching up for the game that wires it.
#include "game/game.h"
