// The operations as a type: every one has a name of its own that reads back
// as it, the numbered families run in order, and the sound bank's follow the
// clips.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/game_state.h"
#include "shell/operation.h"
#include "shell/sound_effects_helper.h"

namespace ft {
namespace {

TEST(Operations, EachNameIsItsOwnAndReadsBack) {
  std::set<std::string_view> names;
  for (int i = 0; i < kOperationCount; ++i) {
    const auto op = static_cast<Operation>(i);
    const std::string_view name = OperationName(op);
    EXPECT_TRUE(names.insert(name).second) << "named twice: " << name;
    EXPECT_EQ(ParseOperation(name), op) << name;
  }
  EXPECT_EQ(ParseOperation("Teleport"), std::nullopt);
  EXPECT_EQ(ParseOperation("spinreels"), std::nullopt) << "names are matched as written";
}

// A value from outside (a damaged snapshot, a fuzzer's byte) past the end
// of a catalogue has no name rather than another's.
TEST(Catalogues, AValuePastTheEndHasNoName) {
  EXPECT_EQ(OperationName(static_cast<Operation>(kOperationCount)), "");
  EXPECT_EQ(StateName(static_cast<GameState>(kGameStateCount)), "");
  EXPECT_EQ(StateName(static_cast<GameState>(255)), "");
}

TEST(Operations, NumberedFamiliesAreFoundByNumber) {
  for (int n = 1; n <= 20; ++n)
    EXPECT_EQ(OperationName(SwapTrailOperation(n)), "SwapTrail" + std::to_string(n));
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(OperationName(NudgeReelOperation(n)), "NudgeReel" + std::to_string(n));
  EXPECT_EQ(ClipOperationName(Clip::Blip), "BlipSound");
  EXPECT_EQ(ClipOperationName(Clip::Vortane), "VortaneSound");
  EXPECT_EQ(ClipOperationName(Clip::Step), "StepSound");
}

}  // namespace
}  // namespace ft
