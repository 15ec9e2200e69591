#pragma once
// GameControllerScript: holds the shared game values, writes the PLAYS and BANK
// labels, runs the jackpot timers, and carries the shell actions: credits, the
// store and web links, the advert after a game and the usage-statistics events.

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/platform.h"
#include "shell/controller_links.h"
#include "shell/link_settings.h"
#include "shell/shared_state.h"
#include "shell/text_format.h"

namespace ft {

class ScreenLayout;
class AdsScript;

class GameControllerScript {
 public:
  GameControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform, const FrameTime& time,
                       LinkSettings links = {});

  void Connect(ReelLink& reel, AdsScript& ads) {
    reelController = &reel;
    adsObject = &ads;
  }

  void OnScreenStart();
  void FrameStep();

  // Whether ShowCredits would change the game now (it tests this first).
  bool ShowCreditsWouldAct() const;
  void ShowCredits();
  void HideCredits();
  void RateMyApp();
  void VortaneApp();
  void PrivacyPolicy();
  void QuenwickLink();
  void ShowAdvert();

  void GAsendGameStarted();
  void GAsendGameCompleteData();
  void GAsendJackpot();
  void GAsendVortane();
  void GAsendHighScore();

  template <typename V>
  void VisitFields(V& v) {
    v("playsText", playsText);
    v("bankText", bankText);
    v("creditsCanvas", creditsCanvas);
  }

  Label* playsText = nullptr;
  Label* bankText = nullptr;
  Panel* creditsCanvas = nullptr;
  ReelLink* reelController = nullptr;
  UsageStats* analytics = nullptr;
  AdsScript* adsObject = nullptr;

  const LinkSettings& links() const { return links_; }

 private:
  void SendStat(std::string_view label, std::int64_t value);

  SharedState& shared_;
  ScreenLayout& layout_;
  Platform platform_;
  const FrameTime& time_;
  LinkSettings links_;
  NumberWriter playsWriter_{"PLAYS "};
  NumberWriter bankWriter_{"BANK £"};
};

// AdsScript: stands between the game and the advertising service.
class AdsScript final : public Routine {
 public:
  explicit AdsScript(Platform platform) : platform_(platform) {}

  // Starts the routine that waits, half a second at a time, until the service
  // is initialised and has an advert ready. It shows nothing itself.
  void OnScreenStart() { platform_.waiter.Start(*this); }
  void ShowAd() { platform_.adverts.ShowDefault(); }

  float Resume() override;

 private:
  Platform platform_;
};

}  // namespace ft
