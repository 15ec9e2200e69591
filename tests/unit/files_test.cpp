// The runner's and the tools' files: reads refuse what is no regular file or
// is longer than its kind may be, in one line; writes replace their target
// whole or leave it as it was.

#include "script/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "script/script_runner.h"

namespace ft::script {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("ft_files_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Only the target itself: nothing written beside it was left behind.
void ExpectOnlyFile(const fs::path& dir, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), name);
}

TEST(Files, ReadsRefuseWhatIsNoFileOrTooLongInOneLine) {
  const fs::path dir = FreshDir("reads");
  WriteText(dir / "eleven", "eleven byte");
  WriteText(dir / "ten", "ten bytes!");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A gigabyte that takes no room: refused by its size before any of it is read.
  { std::ofstream(dir / "huge"); }
  fs::resize_file(dir / "huge", std::uintmax_t{1} << 30);
  constexpr FileKind kTen{"a test file", 10};
  struct Case {
    std::string path;
    FileKind kind;
    std::string error;
  };
  const Case cases[] = {
      {"/dev/zero", kScriptFile, "not a regular file"},
      {(dir / "fifo").string(), kScriptFile, "not a regular file"},  // and no wait for a writer
      {dir.string(), kScriptFile, "Is a directory"},
      {(dir / "huge").string(), kSnapshotFile, "longer than 1 MiB, more than a snapshot can be"},
      {(dir / "eleven").string(), kTen, "longer than 10 bytes, more than a test file can be"},
      {(dir / "absent").string(), kScriptFile, "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.path, c.kind, error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  std::string error;
  EXPECT_EQ(ReadWholeFile((dir / "ten").string(), kTen, error), "ten bytes!") << error;
}

// A script, a snapshot or a run file named by a command goes through the
// same reader: each refusal is the file's name and the reason.
TEST(Files, TheRunnerRefusesADeviceAsAScriptAndAsASnapshot) {
  std::ostringstream out, err;
  EXPECT_EQ(RunScriptFile("/dev/zero", out, err), kExitBadScript);
  EXPECT_EQ(err.str(), "/dev/zero: not a regular file\n");
  std::ostringstream out2, err2;
  EXPECT_EQ(RunScript("load.ft", "load /dev/zero\n", out2, err2), kExitBadScript);
  EXPECT_EQ(err2.str(), "load.ft:1: cannot load \"/dev/zero\": not a regular file\n");
}

// Files may grow no larger than this while the limit is set; past it a
// write fails (EFBIG) as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

 private:
  rlimit previous_{};
  void (*previousSignal_)(int);
};

TEST(Files, ASaveThatFailsLeavesTheOldSnapshotAsItWas) {
  const fs::path dir = FreshDir("save");
  const fs::path file = dir / "game.snap";
  std::ostringstream out, err;
  ASSERT_EQ(RunScript("a.ft", "save " + file.string() + "\n", out, err), kExitOk) << err.str();
  const std::string saved = Contents(file);
  ASSERT_GT(saved.size(), 1000u);
  {
    const FileSizeLimit limit(100);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunScript("b.ft", "frames 30\nsave " + file.string() + "\n", out2, err2), kExitBadScript);
    EXPECT_EQ(err2.str().rfind("b.ft:2: cannot save \"" + file.string() + "\": ", 0), 0u) << err2.str();
  }
  EXPECT_EQ(Contents(file), saved);
  ExpectOnlyFile(dir, "game.snap");
}

TEST(Files, AWriteReplacesARegularFileWholeAndWritesThroughAnythingElse) {
  const fs::path dir = FreshDir("writes");
  WriteText(dir / "old", "the old text, longer than the new");
  WholeFileWriter replace((dir / "old").string());
  ASSERT_FALSE(replace.Open());
  ASSERT_FALSE(replace.Write("new"));
  EXPECT_EQ(Contents(dir / "old"), "the old text, longer than the new") << "in place only on Commit";
  ASSERT_FALSE(replace.Commit());
  EXPECT_EQ(Contents(dir / "old"), "new");

  // A link stays a link: the file it points to gets the text.
  fs::create_symlink(dir / "old", dir / "link");
  WholeFileWriter through((dir / "link").string());
  ASSERT_FALSE(through.Open());
  ASSERT_FALSE(through.Write("through"));
  ASSERT_FALSE(through.Commit());
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(Contents(dir / "old"), "through");

  {
    WholeFileWriter dropped((dir / "dropped").string());
    ASSERT_FALSE(dropped.Open());
    ASSERT_FALSE(dropped.Write("never committed"));
  }
  EXPECT_FALSE(fs::exists(dir / "dropped"));
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_TRUE(entry.path().filename() == "old" || entry.path().filename() == "link") << entry.path();
  }
}

// A pipe or a device named as the output is written into, never replaced by
// a regular file renamed over it (as root that would turn /dev/full into a
// file), and a device that takes nothing reports its failure.
TEST(Files, AWriteToAPipeOrADeviceGoesIntoItAndReportsItsFailure) {
  const fs::path dir = FreshDir("devices");
  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader already there, so that opening the pipe to write does not wait.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  {
    WholeFileWriter into(pipe.string());
    ASSERT_FALSE(into.Open());
    ASSERT_FALSE(into.Write("through the pipe"));
    ASSERT_FALSE(into.Commit());
  }
  char got[64] = {};
  const ssize_t n = ::read(reader, got, sizeof got - 1);
  ::close(reader);
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
  ExpectOnlyFile(dir, "pipe");

  WholeFileWriter full("/dev/full");
  ASSERT_FALSE(full.Open());
  EXPECT_EQ(full.Write("nothing fits"), std::optional<std::string>(std::strerror(ENOSPC)));
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(Files, SameFileSeesThroughSpellingsAndLinks) {
  const fs::path dir = FreshDir("same");
  WriteText(dir / "a", "a");
  fs::create_hard_link(dir / "a", dir / "hard");
  const std::string d = dir.string();
  EXPECT_TRUE(SameFile(d + "/a", d + "/./a"));
  EXPECT_TRUE(SameFile(d + "/a", d + "/hard"));
  EXPECT_TRUE(SameFile(d + "/new", d + "/../" + dir.filename().string() + "/new"));
  EXPECT_FALSE(SameFile(d + "/a", d + "/new"));
  EXPECT_FALSE(SameFile(d + "/new", d + "/other"));
}

}  // namespace
}  // namespace ft::script
