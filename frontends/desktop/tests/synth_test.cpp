#include "synth/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ft {
namespace {

constexpr int kRate = 48000;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

// Every effect is a short sound that stays within full scale, is clearly
// audible, and fades out instead of ending in a click.
TEST(Synth, EveryClipIsAShortAudibleSoundThatEndsInSilence) {
  for (int c = 0; c < kClipCount; ++c) {
    const std::vector<float> s = SynthesiseClip(static_cast<Clip>(c), kRate);
    SCOPED_TRACE("clip " + std::to_string(c));
    ASSERT_GT(s.size(), static_cast<std::size_t>(kRate / 100));
    EXPECT_LT(s.size(), static_cast<std::size_t>(kRate * 3));
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GT(Peak(s), 0.3f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
  }
}

TEST(Synth, TheClipsDifferFromOneAnother) {
  std::vector<std::vector<float>> clips;
  for (int c = 0; c < kClipCount; ++c) clips.push_back(SynthesiseClip(static_cast<Clip>(c), kRate));
  for (std::size_t a = 0; a < clips.size(); ++a) {
    for (std::size_t b = a + 1; b < clips.size(); ++b) EXPECT_NE(clips[a], clips[b]) << a << " and " << b;
  }
}

// The loops repeat without a seam: each starts and ends at rest, so the
// join of its end to its start makes no click.
TEST(Synth, TheMusicLoopsJoinWithoutAClick) {
  for (const char* name : {"FeatureMusic", "NudgeMusic"}) {
    SCOPED_TRACE(name);
    const std::vector<float> s = SynthesiseMusic(name, kRate);
    ASSERT_GT(s.size(), static_cast<std::size_t>(kRate));
    EXPECT_GT(Rms(s, 0, s.size()), 0.05);
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_LT(std::fabs(s.front()), 0.02f);
    EXPECT_LT(std::fabs(s.back()), 0.02f);
  }
  EXPECT_TRUE(SynthesiseMusic("NoSuchMusic", kRate).empty());
}

TEST(Synth, TheSameSoundAtAnotherRateLastsAsLong) {
  const std::vector<float> a = SynthesiseClip(Clip::Jackpot, 48000);
  const std::vector<float> b = SynthesiseClip(Clip::Jackpot, 44100);
  EXPECT_NEAR(static_cast<double>(a.size()) / 48000, static_cast<double>(b.size()) / 44100, 0.001);
}

}  // namespace
}  // namespace ft
