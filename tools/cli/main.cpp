// fruit-trails-cli: the scripted runner and the headless demo game.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_runner.h"
#include "script/script_values.h"
#include "script/terminal_demo.h"
#include "shell/text_format.h"
#include "tools/cli/replay_command.h"
#include "tools/cli/simulate_command.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  fruit-trails-cli script FILE...   run scenario scripts ('-' reads standard input)\n"
    "  fruit-trails-cli demo [--seed N]  play one game in the terminal\n"
    "  fruit-trails-cli simulate ...     play many whole games and report what the machine pays\n"
    "  fruit-trails-cli replay FILE [--check]\n"
    "                                    play a game record again; --check: exit 0 when it comes out\n"
    "                                    as recorded, 1 when not (the first difference named), 2 when\n"
    "                                    the record cannot be read (docs/game-records.md)\n"
    "  fruit-trails-cli --help           this text, the script commands and the operations\n";

constexpr const char* kScriptHelp =
    "\nscript commands (see docs/runner.md):\n"
    "  seed N | draws V1 V2 ... | frame [DT] | frames N [DT] | step DT | until NAME VALUE [MAX]\n"
    "  press OP|BUTTON | play [STATE] | player NAME [SEED] | set NAME VALUE | get NAME | expect NAME VALUE\n"
    "  restart | dump | save FILE | load FILE\n"
    "exit status: 0 all held, 1 an expectation failed, 2 a bad script or unreadable file\n";

void PrintHelp() {
  std::cout << kUsage << kScriptHelp << ft::cli::SimulateHelp() << "\noperations for press:\n ";
  std::size_t column = 1;
  for (std::string_view op : ft::Game::OperationNames()) {
    if (column + op.size() + 1 > 100) {
      std::cout << "\n ";
      column = 1;
    }
    std::cout << ' ' << op;
    column += op.size() + 1;
  }
  std::cout << '\n';
}

// What was typed reaches the terminal with its control bytes escaped.
int UsageError(std::string_view reason) {
  std::cerr << "fruit-trails-cli: " << ft::EscapeForLine(reason) << " (see fruit-trails-cli --help)\n";
  return ft::script::kExitBadScript;
}

int RunScripts(const std::vector<std::string>& files) {
  if (files.empty()) return UsageError("script needs at least one FILE");
  for (const std::string& file : files) {
    const int status = ft::script::RunScriptFile(file, std::cout, std::cerr);
    if (status != ft::script::kExitOk) return status;
  }
  return ft::script::kExitOk;
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

int RunDemo(const std::vector<std::string>& args) {
  std::uint64_t seed = 0;
  bool seeded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--seed" || i + 1 == args.size()) return UsageError("demo takes only --seed N");
    const auto parsed = ft::script::ParseUnsigned(args[++i]);
    if (!parsed) return UsageError("--seed needs a whole number, 0 or more");
    seed = *parsed;
    seeded = true;
  }
  if (!seeded) seed = FreshSeed();

  return ft::script::PlayTerminalDemo(seed, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return 0;
  }
  if (command == "script") return RunScripts(rest);
  if (command == "demo") return RunDemo(rest);
  if (command == "simulate") return ft::cli::RunSimulate(rest);
  if (command == "replay") return ft::cli::RunReplay(rest);
  return UsageError("unknown command '" + command + "'");
}
