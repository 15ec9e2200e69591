// Reel movement: the position counter and the picture on the win line must
// turn together, a pitch (two steps) at a time, in both directions.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "reels/strips.h"
#include "tests/unit/reels_fixture.h"

namespace ft {
namespace {

using test::TestGame;

// Every image rests on one of the 26 heights a pitch apart, one image each.
void ExpectImagesAtRest(TestGame& t, int reel, const std::string& where) {
  std::set<float> heights;
  for (Image* image : t.Images(reel)) heights.insert(image->position.y);
  std::set<float> resting;
  for (int p = 1; p <= 26; ++p) resting.insert(ScreenLayout::RestingY(p));
  EXPECT_EQ(heights, resting) << where;
}

int Wrapped(int position) { return ((position - 1) % 26 + 26) % 26 + 1; }

TEST(MoveReel, TheStartingLayoutShowsPositionOneOnTheLine) {
  TestGame t;
  for (int reel = 1; reel <= 3; ++reel) {
    EXPECT_EQ(t.Position(reel), 1.0f);
    EXPECT_EQ(t.PictureOnLine(reel), 1);
    ExpectImagesAtRest(t, reel, "reel " + std::to_string(reel));
  }
}

// From every resting rotation of every reel, reached going forward or going
// back, each sequence of steps moves counter and picture alike.
TEST(MoveReel, CounterAndPictureTurnTogetherFromEveryRestingRotation) {
  const struct {
    const char* steps;  // F = MoveReelN, B = MoveReelNUp
    int positions;      // how far the counter moves
  } sequences[] = {
      {"FF", 1}, {"BB", -1},  {"FFBB", 0},  {"BBFF", 0}, {"FB", 0},
      {"BF", 0}, {"FFFF", 2}, {"BBBB", -2}, {"FBBF", 0},
  };
  for (int reel = 1; reel <= 3; ++reel) {
    for (bool approachForward : {true, false}) {
      TestGame t;
      for (int rotation = 0; rotation < 26; ++rotation) {
        if (rotation > 0) {
          t.Step(reel, approachForward);
          t.Step(reel, approachForward);
        }
        const int start = Wrapped(1 + (approachForward ? rotation : -rotation));
        ASSERT_EQ(t.Position(reel), static_cast<float>(start));
        ASSERT_EQ(t.PictureOnLine(reel), start);
        // Each sequence starts from this rotation: the reel is put back after it.
        std::array<Image, 26> images;
        for (int i = 0; i < 26; ++i) images[i] = *t.Images(reel)[i];
        for (const auto& seq : sequences) {
          std::string where = "reel " + std::to_string(reel) + (approachForward ? " forward" : " back") +
                              " to " + std::to_string(start) + ", then " + seq.steps;
          for (const char* s = seq.steps; *s != '\0'; ++s) t.Step(reel, *s == 'F');
          const int expected = Wrapped(start + seq.positions);
          EXPECT_EQ(t.Position(reel), static_cast<float>(expected)) << where;
          EXPECT_EQ(t.PictureOnLine(reel), expected) << where;
          ExpectImagesAtRest(t, reel, where);
          for (int i = 0; i < 26; ++i) *t.Images(reel)[i] = images[i];
          t.Position(reel) = static_cast<float>(start);
        }
      }
    }
  }
}

TEST(MoveReel, WrapsFromTwentySixToOneAndBack) {
  TestGame t;
  t.PlaceReel(2, 26);
  t.Step(2, true);
  t.Step(2, true);
  EXPECT_EQ(t.Position(2), 1.0f);
  EXPECT_EQ(t.PictureOnLine(2), 1);
  t.Step(2, false);
  t.Step(2, false);
  EXPECT_EQ(t.Position(2), 26.0f);
  EXPECT_EQ(t.PictureOnLine(2), 26);
}

TEST(MoveReel, MovesOnlyItsOwnReel) {
  TestGame t;
  t.Step(3, true);
  t.Step(3, true);
  t.Step(1, false);
  t.Step(1, false);
  EXPECT_EQ(t.Position(1), 26.0f);
  EXPECT_EQ(t.Position(2), 1.0f);
  EXPECT_EQ(t.Position(3), 2.0f);
  EXPECT_EQ(t.PictureOnLine(2), 1);
  ExpectImagesAtRest(t, 2, "reel 2");
}

// Reel 1 at position 20 drawing 45 positions (a run of 90 steps) stops at 13.
TEST(MoveReel, ASpinOfFortyFivePositionsFromTwentyStopsAtThirteen) {
  TestGame t;
  t.PlaceReel(1, 20);
  t.Spin(45, 60, 80);
  ASSERT_EQ(t.g.reel.spinLength1, 90.0f);
  for (int i = 0; i < 90; ++i) t.Frame();
  EXPECT_EQ(t.g.reel.currentSpin1, 90.0f);
  EXPECT_EQ(t.Position(1), 13.0f);
  EXPECT_EQ(t.PictureOnLine(1), 13);
  t.Frame();
  EXPECT_EQ(t.Position(1), 13.0f) << "a stopped reel moves no further";
}

}  // namespace
}  // namespace ft
