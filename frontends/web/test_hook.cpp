// The test build's hook: the scripted runner's language over the game the
// page is running (reading the same names as scenario scripts read), and
// whole scenario scripts run as a fresh headless game inside the browser.
// Only the test build links this file and the script engine.

#include <emscripten/emscripten.h>

#include <sstream>
#include <string>
#include <string_view>

#include "frontends/view/fixed_step.h"
#include "frontends/web/page_game.h"
#include "script/script_runner.h"

namespace {

// What the page hands in and gets back; a test drives one run at a time.
struct HookExchange {
  std::string input;
  std::string output;
  std::string errors;
};

HookExchange& Exchange() {
  static HookExchange exchange;
  return exchange;
}

int Finish(int status, const std::ostringstream& out, const std::ostringstream& err) {
  Exchange().output = out.str();
  Exchange().errors = err.str();
  return status;
}

}  // namespace

extern "C" {

// Room for the next input of `size` bytes; the page writes it there.
EMSCRIPTEN_KEEPALIVE char* ft_test_input(int size) {
  Exchange().input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  return Exchange().input.data();
}

// Runs the input as script lines against the page's own game.
EMSCRIPTEN_KEEPALIVE int ft_test_run_on_page() {
  std::ostringstream out;
  std::ostringstream err;
  ft::web::PageGameParts parts = ft::web::RunningGameParts();
  if (parts.game == nullptr) {
    err << "test hook: the page has not started a game\n";
    return Finish(ft::script::kExitBadScript, out, err);
  }
  ft::script::ScriptHost host(*parts.game, *parts.random, *parts.store);
  host.frame = parts.frame;
  // A frame that names no length is one step of the page's own clock.
  host.frameSeconds = static_cast<float>(ft::view::FixedStep::kStep);
  return Finish(ft::script::RunScript("page", Exchange().input, host, out, err), out, err);
}

// Runs the input, "FILE NAME\nSCRIPT", as one fresh run of the headless
// game, as the command-line runner runs a file.
EMSCRIPTEN_KEEPALIVE int ft_test_run_fresh() {
  const std::string_view input = Exchange().input;
  const std::size_t split = input.find('\n');
  const std::string_view name = input.substr(0, split);
  const std::string_view text =
      split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
  std::ostringstream out;
  std::ostringstream err;
  return Finish(ft::script::RunScript(name, text, out, err), out, err);
}

// Where the page's view shows what the input names: a control of the layout
// by its layout name ("HiButton", "Trail2_9"), or the view's own "HintLine"
// and "HeldTag1".."HeldTag3". Four floats, x, y, w, h in design units; a
// width of -1 for a name it does not know.
EMSCRIPTEN_KEEPALIVE const float* ft_test_place() {
  static float place[4];
  const ft::web::PageGameParts parts = ft::web::RunningGameParts();
  const std::string_view name = Exchange().input;
  ft::Rect r{0, 0, -1, 0};
  if (parts.view != nullptr) {
    if (name == "HintLine") {
      r = parts.view->HintLine();
    } else if (name.size() == 8 && name.substr(0, 7) == "HeldTag" && name[7] >= '1' && name[7] <= '3') {
      r = parts.view->HeldTag(name[7] - '0');
    } else if (const ft::ControlEntry* entry = parts.game->layout.Find(name)) {
      r = parts.view->RectOf(entry->control);
    }
  }
  place[0] = r.x;
  place[1] = r.y;
  place[2] = r.w;
  place[3] = r.h;
  return place;
}

// 1 while the page keeps its game in progress for its next visit.
EMSCRIPTEN_KEEPALIVE int ft_test_keeps_game() {
  const ft::web::PageGameParts parts = ft::web::RunningGameParts();
  return parts.saved != nullptr && parts.saved->keeping() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* ft_test_output() { return Exchange().output.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* ft_test_errors() { return Exchange().errors.c_str(); }
}
