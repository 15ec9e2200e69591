#include "frontends/view/haptics.h"

#include "frontends/view/hints.h"

namespace ft::view {

int Haptics::After(const Game& game, const SoundSettings& settings) {
  const GameState was = last_, now = game.shared.gameState;
  last_ = now;
  const bool looked = watching_;
  watching_ = true;
  if (!looked || now == was || !settings.vibration() || !settings.canVibrate()) return 0;
  if (now == GameState::JackpotAnim) return kJackpotMs;
  const std::string_view feature = FeatureNameOf(now);
  if (!feature.empty() && feature != FeatureNameOf(was)) return kFeatureMs;
  // The cash trail's offer is what a win line gives, after a spin, a nudge or a won gamble.
  const bool turned = In(was, GameState::Spinning, GameState::Nudging1, GameState::Nudging2,
                         GameState::Nudging3, GameState::HiLoSpinning);
  if (now == GameState::Trail2 && turned) return kWinMs;
  return 0;
}

}  // namespace ft::view
