#pragma once
// The game's own sounds: every effect of the sound bank and the two music loops are
// synthesised from a few simple oscillators when the game starts, so no
// recorded audio ships with it and every front end plays the same sounds.
// Short square-wave blips, arpeggios and slides, in the style of an arcade
// fruit machine. Standard library only, so the web build can use it too.

#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace ft {

// The clip as mono samples in [-1, 1], meant to be played once.
std::vector<float> SynthesiseClip(Clip clip, int sampleRate);

// One period of the named music loop ("FeatureMusic" or "NudgeMusic"), made
// so that it repeats without a seam; empty for any other name.
std::vector<float> SynthesiseMusic(std::string_view name, int sampleRate);

}  // namespace ft
