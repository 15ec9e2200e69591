#pragma once
#include "shell/shared_state.h"
