// The view's own panels: the result card at game over, which waits for the
// advert and the rate prompt and swallows the press that closes it, and the
// recall of the last finished games, newest first.

#include "frontends/view/recall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "frontends/view/screen_view.h"
#include "players/headless_game.h"

namespace ft::view {
namespace {

std::vector<std::string> Texts(const std::vector<Item>& items) {
  std::vector<std::string> out;
  for (const Item& it : items) {
    if (it.kind == ItemKind::Text) out.emplace_back(it.text);
  }
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct Machine {
  Machine() { advert.ArtLoaded(); }

  // Plays into a game and ends it with the given bank and tally.
  void EndAGame(int bank, int bestWin, int features) {
    run.game.Invoke(Operation::SpinReels);
    run.game.Frame(0.02f);
    panels.Watch(run.game, recent);
    run.game.shared.bank = bank;
    run.game.tally.bestWin = bestWin;
    run.game.tally.featuresWon = features;
    run.game.shared.gameState = GameState::GoToGameOver;
    run.game.Frame(0.02f);
    recent.insert(recent.begin(), FinishedGame{0, bank, bestWin, features, 0});
    panels.Watch(run.game, recent);
  }
  std::vector<std::string> Shown() {
    std::vector<Item> items;
    panels.AddItems(run.game, advert, items);
    return Texts(items);
  }

  script::HeadlessGame run;
  HouseAdvert advert;
  RecallPanels panels;
  std::vector<FinishedGame> recent;
};

TEST(ResultCard, ShowsTheGameAgainstTheBestBeforeIt) {
  Machine m;
  m.recent = {{0, 40, 12, 1, 0}, {0, 90, 8, 3, 0}};
  m.EndAGame(55, 20, 2);
  ASSERT_EQ(m.run.game.shared.gameState, GameState::GameOver);
  const std::vector<std::string> shown = m.Shown();
  // This game's bank, best win and features, then the best of the games before.
  for (const char* text : {"GAME OVER", "THIS GAME", "BEST SO FAR",
                           "\xC2\xA3"
                           "55",
                           "\xC2\xA3"
                           "90",
                           "\xC2\xA3"
                           "20",
                           "\xC2\xA3"
                           "12",
                           "2", "3"}) {
    EXPECT_TRUE(Has(shown, text)) << text;
  }
}

TEST(ResultCard, WaitsForTheAdvertAndTheRatePrompt) {
  Machine m;
  m.EndAGame(10, 5, 0);
  m.advert.ShowDefault();
  EXPECT_FALSE(m.panels.cardShowing(m.run.game, m.advert));
  EXPECT_TRUE(m.Shown().empty());
  EXPECT_FALSE(m.panels.TakePress(500, 900, m.run.game, m.advert, m.recent))
      << "the advert must get the press";
  m.advert.Close(true);
  m.run.game.layout.RateMyAppCanvas.visible = true;
  EXPECT_FALSE(m.panels.cardShowing(m.run.game, m.advert));
  EXPECT_FALSE(m.panels.Close(m.run.game, m.advert)) << "Escape must reach the rate prompt";
  m.run.game.layout.RateMyAppCanvas.visible = false;
  EXPECT_TRUE(m.panels.cardShowing(m.run.game, m.advert));
}

// A game that ended before the view first looked (a script played it) opens
// no card; the next one that ends in front of it does.
TEST(ResultCard, OnlyForAGameThatEndsInView) {
  Machine m;
  m.run.game.Invoke(Operation::SpinReels);
  m.run.game.shared.gameState = GameState::GoToGameOver;
  m.run.game.Frame(0.02f);
  m.panels.Watch(m.run.game, m.recent);
  EXPECT_FALSE(m.panels.cardPending());
  m.EndAGame(3, 1, 0);
  EXPECT_TRUE(m.panels.cardPending());
}

// The press that closes the card is the view's: the machine stays as it was.
TEST(ResultCard, ThePressThatClosesItIsNotTheGames) {
  Machine m;
  m.EndAGame(10, 5, 0);
  ASSERT_TRUE(m.panels.cardShowing(m.run.game, m.advert));
  EXPECT_TRUE(m.panels.TakePress(540, 1200, m.run.game, m.advert, m.recent));
  EXPECT_FALSE(m.panels.cardPending());
  EXPECT_EQ(m.run.game.shared.gameState, GameState::GameOver);
  EXPECT_FALSE(m.panels.TakePress(540, 1200, m.run.game, m.advert, m.recent))
      << "the next press is the game's";
}

// What a list of pressable buttons offers while each panel shows.
TEST(RecallPanels, OfferTheirButtonsToBePressed) {
  Machine m;
  std::vector<RecallPanels::Target> targets;
  m.panels.Targets(m.run.game, m.advert, targets);
  EXPECT_TRUE(targets.empty());
  m.run.game.Invoke(Operation::ShowCredits);
  m.panels.Targets(m.run.game, m.advert, targets);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "Recent games");
  const Rect r = targets[0].rect;
  ASSERT_TRUE(m.panels.TakePress(r.x + r.w / 2, r.y + r.h / 2, m.run.game, m.advert, m.recent));
  m.panels.Targets(m.run.game, m.advert, targets);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "Close the recent games");
  m.panels.Close(m.run.game, m.advert);
  m.run.game.Invoke(Operation::HideCredits);
  m.EndAGame(5, 1, 0);
  m.panels.Targets(m.run.game, m.advert, targets);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].name, "Continue");
}

TEST(Recall, ListsTheLastTenGamesNewestFirst) {
  Machine m;
  for (int g = 0; g < 12; ++g) m.recent.insert(m.recent.begin(), FinishedGame{0, 100 + g, g, g % 3, g % 2});
  m.panels.OpenRecall(m.recent);
  std::vector<Item> items;
  m.panels.AddItems(m.run.game, m.advert, items);
  std::vector<std::string> banks;
  for (const std::string& t : Texts(items)) {
    if (t.rfind("\xC2\xA3"
                "1",
                0) == 0 &&
        t.size() == 5)
      banks.push_back(t);
  }
  std::vector<std::string> expected;
  for (int g = 11; g >= 2; --g) expected.push_back("\xC2\xA3" + std::to_string(100 + g));
  EXPECT_EQ(banks, expected);
  EXPECT_TRUE(Has(Texts(items), "RECENT GAMES"));
}

TEST(Recall, OpensFromTheCreditsAndClosesWithItsButton) {
  Machine m;
  EXPECT_FALSE(Has(m.Shown(), "RECENT GAMES"));
  m.run.game.Invoke(Operation::ShowCredits);
  EXPECT_TRUE(Has(m.Shown(), "RECENT GAMES"));
  const Rect b = m.panels.CreditsRecallButton();
  EXPECT_TRUE(m.panels.TakePress(b.x + 10, b.y + 10, m.run.game, m.advert, m.recent));
  EXPECT_TRUE(m.panels.recallShowing());
  EXPECT_TRUE(Has(m.Shown(), "NO GAME FINISHED YET"));
  const Rect close = m.panels.CloseButton();
  EXPECT_TRUE(m.panels.TakePress(close.x + 10, close.y + 10, m.run.game, m.advert, m.recent));
  EXPECT_FALSE(m.panels.recallShowing());
  EXPECT_TRUE(m.run.game.layout.CreditsCanvas.visible) << "the credits stay open under the recall";
}

// The recall's time of day is the C library's local time, written as
// strftime's "%d %b %H:%M" would write it; across months, midnight and noon.
TEST(Recall, WritesWhenAGameEndedAsTheLocalClockReads) {
  for (const std::int64_t seconds :
       {0LL, 1766553660LL, 1709251199LL, 1735689600LL, 1751367723LL, 1762000000LL}) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    char expected[32];
    ASSERT_GT(std::strftime(expected, sizeof expected, "%d %b %H:%M", &local), 0U);
    EXPECT_EQ(EndedAt(seconds), expected) << seconds;
  }
}

// On a tall phone the panels stand centred over the taller design, as the
// game's credits card does: the recall's button keeps its place under that
// card, the shade covers the whole screen, and a press lands where they show.
TEST(RecallPanels, StandCentredOnATallScreen) {
  struct Screen {
    float width, height;
  };
  Machine standard;
  ScreenView standardView(standard.run.game);
  standard.run.game.Invoke(Operation::ShowCredits);
  const Rect credits = standardView.PanelCard(PanelId::Credits);
  const Rect button = standard.panels.CreditsRecallButton();
  for (const Screen& screen : {Screen{390, 844}, Screen{360, 800}, Screen{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Machine m;
    ScreenView view(m.run.game);
    view.SetScreen(screen.width, screen.height);
    m.panels.SetDesignHeight(view.DesignHeight());
    m.run.game.Invoke(Operation::ShowCredits);
    const Rect card = view.PanelCard(PanelId::Credits);
    const Rect b = m.panels.CreditsRecallButton();
    EXPECT_FLOAT_EQ(b.y - card.y, button.y - credits.y);
    EXPECT_FALSE(m.panels.TakePress(button.x + 10, b.y - 10, m.run.game, m.advert, m.recent));
    ASSERT_TRUE(m.panels.TakePress(b.x + 10, b.y + b.h - 10, m.run.game, m.advert, m.recent));
    std::vector<Item> items;
    m.panels.AddItems(m.run.game, m.advert, items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, ItemKind::Dim);
    EXPECT_FLOAT_EQ(items[0].rect.h, view.DesignHeight());
    const Rect recall = m.panels.RecallCard();
    EXPECT_NEAR(recall.y + recall.h / 2 - view.DesignHeight() / 2,
                standard.panels.RecallCard().y + standard.panels.RecallCard().h / 2 - kDesignHeight / 2,
                0.01f);
    for (const Item& it : items) {
      if (it.kind == ItemKind::Text) {
        EXPECT_TRUE(recall.Contains(it.rect.x + 1, it.rect.y + 1)) << it.text;
      }
    }
  }
}

}  // namespace
}  // namespace ft::view

namespace ft::view {
namespace {

// A row is chosen by a press on it or by the keys; WATCH and the host's
// action are offered only for a row with a record, and each press of them
// asks the host once.
TEST(Recall, OffersWatchAndTheHostsActionForARecordedRow) {
  Machine m;
  m.panels.SetGameAction("EXPORT", "Export the chosen game");
  m.recent = {{0, 40, 12, 1, 0, "a record"}, {0, 90, 8, 3, 0}, {0, 20, 5, 0, 0, "another"}};
  m.panels.OpenRecall(m.recent);
  auto press = [&m](const Rect& r) {
    m.panels.TakePress(r.x + r.w / 2, r.y + r.h / 2, m.run.game, m.advert, m.recent);
  };
  auto offers = [&m] {
    const std::vector<std::string> shown = m.Shown();
    return std::pair{Has(shown, "WATCH"), Has(shown, "EXPORT")};
  };
  EXPECT_EQ(offers(), std::pair(true, true));
  press(m.panels.RowRect(1));
  EXPECT_EQ(m.panels.chosen(), 1u);
  EXPECT_EQ(offers(), std::pair(false, false)) << "a game finished before records has no WATCH";
  press(m.panels.WatchButton());
  m.panels.AskAction();
  EXPECT_FALSE(m.panels.TakeRequest());
  EXPECT_TRUE(m.panels.recallShowing());

  m.panels.Choose(5);
  EXPECT_EQ(m.panels.chosen(), 2u) << "the keys stop at the last row";
  press(m.panels.ActionButton());
  EXPECT_EQ(m.panels.TakeRequest(), (RecallRequest{RecallRequest::What::Action, 2}));
  EXPECT_FALSE(m.panels.TakeRequest()) << "asked once";
  EXPECT_TRUE(m.panels.recallShowing());
  m.panels.Choose(-9);
  m.panels.AskWatch();
  EXPECT_EQ(m.panels.TakeRequest(), (RecallRequest{RecallRequest::What::Watch, 0}));
  EXPECT_FALSE(m.panels.recallShowing()) << "the replay takes the screen";

  RecallPanels plain;
  plain.OpenRecall(m.recent);
  std::vector<Item> items;
  plain.AddItems(m.run.game, m.advert, items);
  EXPECT_TRUE(Has(Texts(items), "WATCH"));
  EXPECT_FALSE(Has(Texts(items), "EXPORT")) << "a host without an action of its own offers none";
}

TEST(ResultCard, OffersTheHostsActionForTheGameJustEnded) {
  Machine m;
  m.panels.SetGameAction("SHARE", "Share this game");
  m.EndAGame(10, 5, 0);
  EXPECT_FALSE(Has(m.Shown(), "SHARE")) << "a game without a record";
  m.panels.Close(m.run.game, m.advert);
  m.run.game.Invoke(Operation::SpinReels);
  m.run.game.Frame(0.02f);
  m.panels.Watch(m.run.game, m.recent);
  m.run.game.shared.gameState = GameState::GoToGameOver;
  m.run.game.Frame(0.02f);
  m.recent.insert(m.recent.begin(), FinishedGame{0, 7, 1, 0, 0, "its record"});
  m.panels.Watch(m.run.game, m.recent);
  m.run.game.Invoke(Operation::HideRateMyApp);  // the second game's
  ASSERT_TRUE(Has(m.Shown(), "SHARE"));
  const Rect share = m.panels.CardActionButton();
  EXPECT_TRUE(m.panels.TakePress(share.x + 5, share.y + 5, m.run.game, m.advert, m.recent));
  EXPECT_EQ(m.panels.TakeRequest(), (RecallRequest{RecallRequest::What::Action, 0}));
  EXPECT_TRUE(m.panels.cardShowing(m.run.game, m.advert)) << "sharing leaves the card up";
  EXPECT_TRUE(m.panels.TakePress(540, 700, m.run.game, m.advert, m.recent));
  EXPECT_FALSE(m.panels.cardPending());
  EXPECT_FALSE(m.panels.TakeRequest());
}

}  // namespace
}  // namespace ft::view
