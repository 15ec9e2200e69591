#include "script/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ft::script {

namespace {

std::string Reason() { return std::strerror(errno); }

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLong(const FileKind& kind) {
  return "longer than " + SizeText(kind.mostBytes) + ", more than " + std::string(kind.name) + " can be";
}

// Reads fd to its end, refusing it once it holds more than its kind may.
bool ReadToEnd(int fd, const FileKind& kind, std::string& text, std::string& error) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason();
      return false;
    }
    if (n == 0) return true;
    if (text.size() + static_cast<std::size_t>(n) > kind.mostBytes) {
      error = TooLong(kind);
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

struct Place {
  dev_t device;
  ino_t inode;
};

std::optional<Place> PlaceOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Place{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, const FileKind& kind, std::string& error) {
  std::string text;
  if (path == "-") {
    if (!ReadToEnd(STDIN_FILENO, kind, text, error)) return std::nullopt;
    return text;
  }
  // Not blocking, so that opening a FIFO does not wait for a writer; the
  // check below refuses it anyway.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Reason();
    return std::nullopt;
  }
  struct stat st {};
  bool ok = true;
  if (::fstat(fd, &st) != 0) {
    error = Reason();
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ok = false;
  } else if (static_cast<std::uintmax_t>(st.st_size) > kind.mostBytes) {
    error = TooLong(kind);
    ok = false;
  } else {
    // A file that grows while it is read is still held to the limit.
    ok = ReadToEnd(fd, kind, text, error);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

WholeFileWriter::WholeFileWriter(std::string path) : path_(std::move(path)) {}

WholeFileWriter::~WholeFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!beside_.empty()) ::unlink(beside_.c_str());
}

std::optional<std::string> WholeFileWriter::Open() {
  struct stat st {};
  const bool exists = ::lstat(path_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) return Reason();
    return std::nullopt;
  }
  // A name of this process's own beside the target; a name left by another
  // is never reused, so two writers of one target never share a file.
  const std::string stem = path_ + ".partial-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      beside_ = name;
      return std::nullopt;
    }
    if (errno != EEXIST) return Reason();
  }
  return Reason();
}

std::optional<std::string> WholeFileWriter::Write(std::string_view text) {
  if (fd_ < 0) return "not open";
  std::size_t done = 0;
  std::optional<std::string> error;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? Reason() : "nothing more could be written";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // A file replaced in one step must also be whole on the disk before it is.
  if (!error && !beside_.empty() && ::fsync(fd_) != 0) error = Reason();
  if (::close(fd_) != 0 && !error) error = Reason();
  fd_ = -1;
  written_ = !error;
  return error;
}

std::optional<std::string> WholeFileWriter::Commit() {
  if (!written_) return "not written";
  if (beside_.empty()) return std::nullopt;
  if (::rename(beside_.c_str(), path_.c_str()) != 0) return Reason();
  beside_.clear();
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto pa = PlaceOf(a), pb = PlaceOf(b);
  if (pa || pb) return pa && pb && pa->device == pb->device && pa->inode == pb->inode;
  // Neither is there yet: the same name in the same directory.
  auto split = [](const std::string& p) {
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos) return std::pair<std::string, std::string>(".", p);
    return std::pair<std::string, std::string>(slash == 0 ? "/" : p.substr(0, slash), p.substr(slash + 1));
  };
  const auto [dirA, nameA] = split(a);
  const auto [dirB, nameB] = split(b);
  if (nameA != nameB) return false;
  const auto da = PlaceOf(dirA), db = PlaceOf(dirB);
  return da && db && da->device == db->device && da->inode == db->inode;
}

}  // namespace ft::script
