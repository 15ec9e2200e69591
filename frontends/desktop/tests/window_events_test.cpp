// The desktop window's own events, handled as the playing window handles
// them but in SDL's offscreen video: the keys that open the game's panels
// and the machine placed again when the window changes shape.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "frontends/desktop/app.h"
#include "frontends/desktop/tests/support.h"
#include "frontends/view/screen_view.h"

namespace ft::desktop {
namespace {

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    options.dataDir =
        testing::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    options.noStats = true;
    options.seed = 1;
    // An upright window, smaller than the machine's own size.
    options.width = 540;
    options.height = 960;
    desktop = std::make_unique<OffscreenDesktop>(options);
    std::string error;
    ASSERT_TRUE(desktop->Open(error)) << error;
    // The window's own first events: shown, placed.
    desktop->HandleQueuedEvents();
  }

  void PressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(desktop->window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    desktop->HandleQueuedEvents();
  }

  // The window resized as a player drags its edge: SDL reports the new size.
  void Resize(int w, int h) {
    SDL_SetWindowSize(desktop->window(), w, h);
    desktop->HandleQueuedEvents();
  }

  Options options;
  std::unique_ptr<OffscreenDesktop> desktop;
};

TEST_F(WindowEvents, IOpensHowToPlayAndIOrEscapeClosesIt) {
  const view::ScreenView& view = desktop->view();
  ASSERT_FALSE(view.HowToPlayShowing());
  for (const SDL_Keycode close : {SDLK_i, SDLK_ESCAPE}) {
    PressKey(SDLK_i);
    EXPECT_TRUE(view.HowToPlayShowing()) << "I did not open how to play";
    PressKey(close);
    EXPECT_FALSE(view.HowToPlayShowing()) << SDL_GetKeyName(close) << " did not close how to play";
  }
}

// Side by side when the window is wider than tall, upright otherwise; the
// renderer's design follows the view's each time.
TEST_F(WindowEvents, ResizingTheWindowPlacesTheMachineForItsShape) {
  const view::ScreenView& view = desktop->view();
  ASSERT_FALSE(view.Landscape());
  struct Shape {
    int w, h;
    bool landscape;
  };
  for (const Shape s :
       {Shape{960, 540, true}, Shape{540, 960, false}, Shape{800, 600, true}, Shape{600, 600, false}}) {
    Resize(s.w, s.h);
    EXPECT_EQ(view.Landscape(), s.landscape) << s.w << "x" << s.h;
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(SDL_GetRenderer(desktop->window()), &logicalW, &logicalH);
    EXPECT_EQ(logicalW, static_cast<int>(view.DesignWidth())) << s.w << "x" << s.h;
    EXPECT_EQ(logicalH, static_cast<int>(view.DesignHeight())) << s.w << "x" << s.h;
    EXPECT_EQ(view.DesignWidth() > view.DesignHeight(), s.landscape) << s.w << "x" << s.h;
  }
}

}  // namespace
}  // namespace ft::desktop
