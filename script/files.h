#pragma once
// The files the runner and the tools read and write whole: scripts,
// snapshots, run files and reports. A file read from outside is a regular
// file no longer than its kind can be (or standard input, named "-"), so
// that /dev/zero, a FIFO or a huge file is refused in one line instead of
// filling memory or waiting forever; a file written replaces its target in
// one step, so that a reader never sees half of it and a failure leaves
// nothing behind.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ft::script {

// What one kind of file may weigh, and how a refusal names it.
struct FileKind {
  std::string_view name;  // "a script"
  std::size_t mostBytes;
};

inline constexpr FileKind kScriptFile{"a script", std::size_t{16} << 20};
// A snapshot is a few kilobytes (every value and control of one game).
inline constexpr FileKind kSnapshotFile{"a snapshot", std::size_t{1} << 20};

// The whole of the file at path ("-": standard input), or nothing with the
// reason in error: the system's, or that it is not a regular file, or that
// it is longer than its kind may be.
std::optional<std::string> ReadWholeFile(const std::string& path, const FileKind& kind, std::string& error);

// A file written whole or not at all. When the target is a regular file or
// does not exist yet, the text goes to a new file beside it that replaces it
// on Commit; anything else (a device, a FIFO, a link) is written directly,
// since replacing it would put a regular file in its place. Every call
// answers nothing or the system's reason for its failure; a writer dropped
// before its Commit removes what it wrote beside the target.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(std::string path);
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  ~WholeFileWriter();

  const std::string& path() const { return path_; }
  // Opens the file to write, so that an unwritable path shows before any work.
  std::optional<std::string> Open();
  // Writes the whole text and closes the file.
  std::optional<std::string> Write(std::string_view text);
  // Puts a text written beside the target in its place.
  std::optional<std::string> Commit();

 private:
  std::string path_;
  std::string beside_;  // empty: the target itself is written
  int fd_ = -1;
  bool written_ = false;
};

// Whether two paths name one file: the same file on disk, or, for files not
// there yet, the same place.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace ft::script
