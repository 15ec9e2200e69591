#pragma once
// The one reader of the command line for the game's programs (fruit-trails,
// fruit-trails-cli and its commands): each command lists its options once, in
// a table that both reads the arguments and prints the command's --help, so
// that every program takes "--name value" and "--name=value", answers --help
// on every command and refuses bad arguments with the same one-line errors.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ft::options {

// The status a program ends with when its command line is refused.
inline constexpr int kExitUsage = 2;

struct Option {
  std::string_view name;   // "--games"
  std::string_view value;  // what the value is called in the usage ("N"); empty for a switch
  std::string_view help;   // the usage's description; a '\n' starts another line of it
};

struct Command {
  std::string_view program;   // "fruit-trails-cli"
  std::string_view name;      // "simulate merge"; empty for the program itself
  std::string_view synopsis;  // what follows the name on the usage line: "--games N [options]"
  std::string_view about;     // lines printed under the usage line, each ending in '\n'
  std::span<const Option> options;
  std::string_view operands;  // what the words that are not options are ("FILE"); empty: none taken
};

// What one command line said, by the names of the command's table.
class Arguments {
 public:
  bool help() const { return help_; }
  bool Given(std::string_view name) const;
  // The value given to an option (empty for a switch), or nothing.
  std::optional<std::string_view> Value(std::string_view name) const;
  const std::vector<std::string>& operands() const { return operands_; }

  // Typed values: nothing when the option was not given or its value is
  // refused; the first refusal is kept in error().
  std::optional<std::uint64_t> WholeNumber(std::string_view name, std::uint64_t least = 0,
                                           std::uint64_t most = std::numeric_limits<std::uint64_t>::max());
  // Notes "--games N is required" when the option was not given.
  void Require(std::string_view name);
  // Keeps reason as the error, unless an earlier one is kept already.
  void Refuse(std::string reason);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  friend Arguments Read(const Command& command, std::span<const std::string> args);
  const Command* command_ = nullptr;
  bool help_ = false;
  std::vector<std::pair<std::string_view, std::string>> given_;
  std::vector<std::string> operands_;
  std::string error_;
};

// Reads args (the words after the command's name). "--help" or "-h"
// anywhere before "--" asks for the usage, whatever else is there; "--" ends
// the options. An option is given at most once and takes one value, from
// "--name=value" or from the next word (which may not be another option).
// failed() answers whether the arguments were refused, error() why.
Arguments Read(const Command& command, std::span<const std::string> args);

// The command's --help: the usage line, its about text and its options.
std::string Usage(const Command& command);

// The line a refused command line prints on standard error:
// "fruit-trails-cli: simulate: REASON (see fruit-trails-cli simulate --help)".
std::string ErrorLine(const Command& command, std::string_view reason);

// What any other error line of the command starts with: "fruit-trails-cli: simulate: ".
std::string LinePrefix(const Command& command);

// Writes ErrorLine to err and answers kExitUsage.
int RefuseUsage(const Command& command, std::string_view reason, std::ostream& err);

// What was typed, quoted for an error line ('--colour\x1b[31m').
std::string Quoted(std::string_view typed);

// The seed given, or a fresh one from the system's entropy when none was.
std::uint64_t SeedOrFresh(std::optional<std::uint64_t> given);

}  // namespace ft::options
