#pragma once
// The scripted runner: drives a headless game line by line for the scenario
// tests and for reproducing a bug. docs/runner.md describes the language.

#include <iosfwd>
#include <string>
#include <string_view>

namespace ft::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectationFailed = 1;
inline constexpr int kExitBadScript = 2;

// Runs a script as one fresh run of the game. What get and dump print goes to
// out; the one line that explains a failure goes to err, prefixed with
// fileName and the line number. Returns the exit status.
int RunScript(std::string_view fileName, std::string_view text, std::ostream& out, std::ostream& err);

// Reads the file at path ("-" for standard input) and runs it. A file that
// cannot be read is reported with the system's reason and status 2.
int RunScriptFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace ft::cli
