/*
 * Keeps the PLAYS and BANK labels and the jackpot timers in step with the shared values, and
 * passes shell actions on to the platform. Connect and OnScreenStart must both run before use,
 * because the reel, advert, label and statistics pointers start as null.
 */
#include "shell/game_controller.h"

#include "shell/screen_layout.h"
#include "shell/text_format.h"

namespace ft {

GameControllerScript::GameControllerScript(SharedState& shared, ScreenLayout& layout, Platform platform,
                                           const FrameTime& time, LinkSettings links)
    : shared_(shared), layout_(layout), platform_(platform), time_(time), links_(std::move(links)) {}

void GameControllerScript::OnScreenStart() {
  playsText = &layout_.PlaysText;
  bankText = &layout_.BankText;
  creditsCanvas = &layout_.CreditsCanvas;
  analytics = &platform_.stats;
  analytics->StartRecording();
}

void GameControllerScript::FrameStep() {
  if (shared_.gameState == GameState::JackpotAnim) {
    shared_.jackpotAnimTimer += time_.seconds;
    // Restarts from zero and drops the excess: frames of 0.2 seconds give 0.2, 0.4, then 0.6,
    // which becomes 0.
    if (shared_.jackpotAnimTimer > 0.5f) shared_.jackpotAnimTimer = 0;
    shared_.jackpotTimer += time_.seconds;
  } else {
    // Any other state clears the total, so jackpotTimer measures one unbroken stay in JackpotAnim.
    shared_.jackpotTimer = 0;
  }
  playsWriter_.Write(playsText->text, shared_.plays);
  bankWriter_.Write(bankText->text, shared_.bank);
}

// The credits open only between games, and never stand together with the
// rate prompt.
// The credits open between games, over the rate prompt if it shows.
bool GameControllerScript::ShowCreditsWouldAct() const {
  // With the credits already open this is still true while the rate prompt shows, since
  // ShowCredits would close the prompt.
  return In(shared_.gameState, GameState::StartScreen, GameState::GameOver) &&
         (!creditsCanvas->visible || layout_.RateMyAppCanvas.visible);
}

void GameControllerScript::ShowCredits() {
  if (!ShowCreditsWouldAct()) return;
  creditsCanvas->visible = true;
  reelController->HideRateMyApp();
}

void GameControllerScript::HideCredits() { creditsCanvas->visible = false; }

void GameControllerScript::RateMyApp() {
  platform_.links.Open(links_.storePage);
  reelController->HideRateMyApp();
}

void GameControllerScript::VortaneApp() {
  platform_.links.Open(links_.otherGamePage);
  reelController->HideRateMyApp();
}

void GameControllerScript::PrivacyPolicy() { platform_.links.Open(links_.privacyPolicy); }

void GameControllerScript::QuenwickLink() { platform_.links.Open(links_.developerPage); }

void GameControllerScript::ShowAdvert() { adsObject->ShowAd(); }

// Every statistic shares one category and action and differs by label alone, so respelling a label
// starts a separate statistic.
void GameControllerScript::SendStat(std::string_view label, std::int64_t value) {
  analytics->Event("Game", "Stat", label, value);
}

void GameControllerScript::GAsendGameStarted() { SendStat("Game Started", 1); }

// Reads the bank and games count as they stand, so call it before either is reset.
void GameControllerScript::GAsendGameCompleteData() {
  SendStat("End Bank", shared_.bank);
  SendStat("Total Games PLayed", shared_.gamesPlayed);
  SendStat("Game Finished", 1);
}

void GameControllerScript::GAsendJackpot() { SendStat("Jackpot Won", 1); }

void GameControllerScript::GAsendVortane() { SendStat("Vortane Feature Started", 1); }

void GameControllerScript::GAsendHighScore() { SendStat("High Score Set", shared_.highScore); }

// Returns the seconds until the next check, or a negative number to end the routine.
float AdsScript::Resume() {
  if (platform_.adverts.IsInitialized() && platform_.adverts.IsReady()) return -1;
  return 0.5f;
}

}  // namespace ft
