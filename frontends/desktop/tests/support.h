#pragma once
// What the desktop tests share: a fresh directory per test, and running the
// game's own binary as a player would, with its exit status and output.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ft::desktop::testing {

inline std::filesystem::path FreshDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(FT_DESKTOP_TEST_OUTPUT) / "work" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) out.push_back(line);
  return out;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Starts fruit-trails with the arguments, its standard output and error
// going to the two files; the child's process id.
inline pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& out,
                       const std::filesystem::path& err) {
  // Whatever this process has yet to print must not be printed again by the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string outPath = out.string(), errPath = err.string();
    if (std::freopen(outPath.c_str(), "w", stdout) == nullptr ||
        std::freopen(errPath.c_str(), "w", stderr) == nullptr) {
      _exit(127);
    }
    std::vector<std::string> all{FT_DESKTOP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for a child to end: its exit status, or 128 and the signal that ended it.
inline int WaitForGame(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Runs fruit-trails with the arguments, its output kept in files of dir.
inline Outcome RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  Outcome o;
  o.status = WaitForGame(StartGame(args, out, err));
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

}  // namespace ft::desktop::testing
