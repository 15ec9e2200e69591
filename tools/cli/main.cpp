// fruit-trails-cli: the scripted runner and the headless demo game.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_runner.h"
#include "script/terminal_demo.h"
#include "tools/cli/replay_command.h"
#include "tools/cli/simulate_command.h"
#include "tools/options/options.h"

namespace {

constexpr ft::options::Command kProgram{
    "fruit-trails-cli",
    "",
    "COMMAND [options]",
    "  script FILE...   run scenario scripts ('-' reads standard input)\n"
    "  demo [--seed N]  play one game in the terminal\n"
    "  simulate ...     play many whole games and report what the machine pays\n"
    "  replay FILE [--check]  play a game record again and check it came out as recorded\n"
    "  COMMAND --help   that command's usage; --help alone prints every command's\n",
    {},
    ""};

constexpr ft::options::Command kScript{
    "fruit-trails-cli",
    "script",
    "FILE...",
    "  runs each FILE as a fresh game ('-' reads standard input; -- before a FILE that starts with --)\n"
    "script commands (see docs/runner.md):\n"
    "  seed N | draws V1 V2 ... | frame [DT] | frames N [DT] | step DT | until NAME VALUE [MAX]\n"
    "  press OP|BUTTON | play [STATE] | player NAME [SEED] | set NAME VALUE | get NAME | expect NAME VALUE\n"
    "  restart | dump | save FILE | load FILE\n"
    "exit status: 0 all held, 1 an expectation failed, 2 a bad script or unreadable file\n",
    {},
    "FILE"};

constexpr ft::options::Option kDemoOptions[] = {
    {"--seed", "N", "the game's seed, a whole number (default: a fresh one, printed)"},
};

constexpr ft::options::Command kDemo{
    "fruit-trails-cli", "demo",
    "[--seed N]",       "  plays one game in the terminal, the message line as it changes\n",
    kDemoOptions,       ""};

// Lists the operation names for the help text, wrapped at 100 columns. The list comes from the
// game itself, so a new operation appears here without a change to this text.
std::string OperationsText() {
  std::string text = "operations for press:\n ";
  std::size_t column = 1;
  for (std::string_view op : ft::Game::OperationNames()) {
    // column is the number of characters already on the line, the indent included, and the 1 is
    // the space before the name. At column 90 a name of 9 letters ends at 100 and stays, while one
    // of 10 would make 101 and starts a new line.
    if (column + op.size() + 1 > 100) {
      text += "\n ";
      column = 1;
    }
    text += ' ';
    text += op;
    column += op.size() + 1;
  }
  return text + '\n';
}

void PrintHelp() {
  std::cout << ft::options::Usage(kProgram) << '\n'
            << ft::options::Usage(kScript) << '\n'
            << ft::options::Usage(kDemo) << '\n'
            << ft::cli::SimulateHelp() << '\n'
            << ft::cli::ReplayHelp() << '\n'
            << OperationsText();
}

// Runs the files in the order given and stops at the first one that does not end with kExitOk.
// That file's status becomes the program's, and the files after it are not run.
int RunScripts(std::span<const std::string> args) {
  const ft::options::Arguments a = ft::options::Read(kScript, args);
  if (a.help()) {
    std::cout << ft::options::Usage(kScript) << OperationsText();
    return 0;
  }
  if (a.failed()) return ft::options::RefuseUsage(kScript, a.error(), std::cerr);
  if (a.operands().empty()) return ft::options::RefuseUsage(kScript, "needs at least one FILE", std::cerr);
  for (const std::string& file : a.operands()) {
    const int status = ft::script::RunScriptFile(file, std::cout, std::cerr);
    if (status != ft::script::kExitOk) return status;
  }
  return ft::script::kExitOk;
}

int RunDemo(std::span<const std::string> args) {
  ft::options::Arguments a = ft::options::Read(kDemo, args);
  if (a.help()) {
    std::cout << ft::options::Usage(kDemo);
    return 0;
  }
  // The seed is read before failed() is tested, so that a complaint about its value is refused
  // together with errors in the command line itself. No seed at all is not an error: SeedOrFresh
  // then supplies one.
  const std::optional<std::uint64_t> seed = a.WholeNumber("--seed");
  if (a.failed()) return ft::options::RefuseUsage(kDemo, a.error(), std::cerr);
  return ft::script::PlayTerminalDemo(ft::options::SeedOrFresh(seed), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name, argv[0], is left out, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return ft::options::RefuseUsage(kProgram, "no command given", std::cerr);
  const std::string& command = args[0];
  // This is a view into args, not a copy, so args has to outlive the command that is run. Taking
  // it needs at least one argument, which the test for an empty list has made sure of.
  const std::span<const std::string> rest = std::span(args).subspan(1);
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return 0;
  }
  if (command == "script") return RunScripts(rest);
  if (command == "demo") return RunDemo(rest);
  if (command == "simulate") return ft::cli::RunSimulate(rest);
  if (command == "replay") return ft::cli::RunReplay(rest);
  return ft::options::RefuseUsage(kProgram, "unknown command " + ft::options::Quoted(command), std::cerr);
}
