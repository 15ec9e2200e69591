/*
 * Turns a command's argument words into an Arguments record, and the same option table into help
 * text and one-line errors. Read first scans for a help request, then walks the words once,
 * sorting them into given options and operands until the first refusal. The typed getters can add
 * a refusal afterwards, so a caller should look at failed() again once it has fetched and required
 * its values. Arguments keeps pointers and views into the Command and its table, so both must
 * outlive it.
 */
#include "tools/options/options.h"

#include <algorithm>
#include <ostream>
#include <random>

#include "shell/text_format.h"

namespace ft::options {

namespace {

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// A bare "--" is too short to count, and one dash is not enough, so "-5" can be an operand or an
// option's value.
bool LooksLikeOption(std::string_view word) { return word.size() > 2 && word.substr(0, 2) == "--"; }

const Option* Find(const Command& command, std::string_view name) {
  for (const Option& option : command.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string FullName(const Command& command) {
  std::string name(command.program);
  if (!command.name.empty()) name += ' ' + std::string(command.name);
  return name;
}

}  // namespace

std::string Quoted(std::string_view typed) { return QuoteForLine(typed, '\''); }

bool Arguments::Given(std::string_view name) const { return Value(name).has_value(); }

// The view points into the string held in given_, so it lasts no longer than this Arguments
// object. A switch yields an empty view, which still counts as given.
std::optional<std::string_view> Arguments::Value(std::string_view name) const {
  for (const auto& [given, value] : given_) {
    if (given == name) return std::string_view(value);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Arguments::WholeNumber(std::string_view name, std::uint64_t least,
                                                    std::uint64_t most) {
  const std::optional<std::string_view> text = Value(name);
  if (!text) return std::nullopt;
  // Text that does not parse and a number out of range share one refusal: with least 1 and most
  // 10, both "x" and "11" are told "from 1 to 10". Without an upper bound the text says "1 or
  // more".
  const std::optional<std::uint64_t> n = ft::WholeNumber<std::uint64_t>(*text);
  if (n && *n >= least && *n <= most) return n;
  std::string range = most == std::numeric_limits<std::uint64_t>::max()
                          ? std::to_string(least) + " or more"
                          : "from " + std::to_string(least) + " to " + std::to_string(most);
  Refuse(std::string(name) + " needs a whole number " + range + ", got " + Quoted(*text));
  return std::nullopt;
}

void Arguments::Require(std::string_view name) {
  if (Given(name)) return;
  const Option* option = command_ ? Find(*command_, name) : nullptr;
  std::string what(name);
  if (option && !option->value.empty()) what += ' ' + std::string(option->value);
  Refuse(what + " is required");
}

void Arguments::Refuse(std::string reason) {
  // Later refusals are dropped because they may merely follow from the first one.
  if (error_.empty()) error_ = std::move(reason);
}

Arguments Read(const Command& command, std::span<const std::string> args) {
  Arguments read;
  read.command_ = &command;
  // --help wins over anything else typed, so that a command line being put
  // together can always be asked about.
  for (const std::string& word : args) {
    if (word == "--") break;
    if (IsHelp(word)) {
      read.help_ = true;
      return read;
    }
  }
  bool optionsEnded = false;
  // A refusal ends the loop through failed(), so the words after the first bad one are not looked
  // at.
  for (std::size_t i = 0; i < args.size() && !read.failed(); ++i) {
    const std::string& word = args[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(word)) {
      if (command.operands.empty()) {
        read.Refuse("unknown argument " + Quoted(word));
      } else {
        read.operands_.push_back(word);
      }
      continue;
    }
    const std::size_t eq = word.find('=');
    // Without '=' eq is npos and substr keeps the whole word; "--games=5" is cut at 7 to
    // "--games".
    const std::string_view name = std::string_view(word).substr(0, eq);
    const Option* option = Find(command, name);
    if (!option) {
      read.Refuse("unknown option " + Quoted(name));
      continue;
    }
    if (read.Given(option->name)) {
      read.Refuse(std::string(option->name) + " is given twice");
      continue;
    }
    std::string value;
    if (option->value.empty()) {
      // Even "--name=" with nothing after it is refused for a switch, since the '=' itself is what
      // counts.
      if (eq != std::string::npos) read.Refuse(std::string(option->name) + " takes no value");
    } else if (eq != std::string::npos) {
      value = word.substr(eq + 1);
      if (value.empty()) read.Refuse(std::string(option->name) + " needs a value, got an empty one");
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1]) && args[i + 1] != "--") {
      // Taking the next word also moves i past it, so it is not read again as an operand. A value
      // that itself starts with "--" has to be written as "--name=--value".
      value = args[++i];
      if (value.empty()) read.Refuse(std::string(option->name) + " needs a value, got an empty one");
    } else {
      read.Refuse(std::string(option->name) + " needs a value");
    }
    // The name stored is the table's view, not the typed word, and the duplicate check above
    // relies on this entry.
    read.given_.emplace_back(option->name, std::move(value));
  }
  return read;
}

std::string Usage(const Command& command) {
  std::string text = "usage: " + FullName(command);
  if (!command.synopsis.empty()) text += ' ' + std::string(command.synopsis);
  text += '\n';
  text += command.about;
  static constexpr Option kHelp{"--help", "", "print this text and exit"};
  std::vector<const Option*> rows;
  for (const Option& option : command.options) rows.push_back(&option);
  rows.push_back(&kHelp);
  std::size_t width = 0;
  auto head = [](const Option& o) {
    return std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
  };
  for (const Option* row : rows) width = std::max(width, head(*row).size());
  text += "options:\n";
  for (const Option* row : rows) {
    std::string line = "  " + head(*row);
    std::string_view help = row->help;
    bool first = true;
    while (first || !help.empty()) {
      const std::size_t cut = std::min(help.find('\n'), help.size());
      if (cut > 0) {
        // The column is two spaces of indent, the widest head and a gap of two: with a widest head
        // of 9 characters, help starts after 13. A cleared line is padded likewise, which aligns
        // continuation lines.
        line.resize(width + 4, ' ');
        line += help.substr(0, cut);
      }
      text += line + '\n';
      line.clear();
      // Skips the '\n' as well, and min stops at the end when the last line has none. The flag
      // first lets an option with empty help still print its head.
      help.remove_prefix(std::min(cut + 1, help.size()));
      first = false;
    }
  }
  return text;
}

std::string LinePrefix(const Command& command) {
  std::string prefix(command.program);
  if (!command.name.empty()) prefix += ": " + std::string(command.name);
  return prefix + ": ";
}

std::string ErrorLine(const Command& command, std::string_view reason) {
  return LinePrefix(command) + EscapeForLine(reason) + " (see " + FullName(command) + " --help)";
}

int RefuseUsage(const Command& command, std::string_view reason, std::ostream& err) {
  err << ErrorLine(command, reason) << '\n' << std::flush;
  return kExitUsage;
}

std::uint64_t SeedOrFresh(std::optional<std::uint64_t> given) {
  // Tests whether a seed was given, not its value, so a seed of 0 is used as it stands.
  if (given) return *given;
  std::random_device device;
  // One draw fills the high half and another the low half; the cast must come before the shift,
  // which would otherwise exceed a 32-bit type.
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace ft::options
