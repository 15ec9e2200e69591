// The reels as the board and the game controller see them: each call of the
// link passes on to the reel controller's own function of that name.

#include "reels/reel_controller.h"

namespace ft {

namespace {
ReelControllerScript& Reels(ReelLink& link) { return static_cast<ReelControllerScript&>(link); }
}  // namespace

void ReelLink::HideRateMyApp() { Reels(*this).HideRateMyApp(); }
void ReelLink::SetBestNudgeWinText() { Reels(*this).SetBestNudgeWinText(); }
void ReelLink::SetBankToCountUp(int pounds) { Reels(*this).SetBankToCountUp(pounds); }
void ReelLink::AddBankToCountUp(int pounds) { Reels(*this).AddBankToCountUp(pounds); }
void ReelLink::SetMessage(std::string_view text) { Reels(*this).SetMessage(text); }
void ReelLink::ReleaseHolds() { Reels(*this).ReleaseHolds(); }
void ReelLink::RestartGameOverTimer() { Reels(*this).RestartGameOverTimer(); }

}  // namespace ft
