/*
 * Writes each event as one JSON line, built in a fixed buffer on the stack and appended to the
 * file. An open file_ means recording is on: StartRecording opens it, Event does nothing without
 * it, and Fail closes it for good. size_ follows the length of the file, so that Event can rotate
 * before a line would pass the limit.
 */
#include "frontends/desktop/usage_log.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <ctime>

#include "shell/text_format.h"

namespace ft::desktop {

namespace {

// Appends text to buf as the inside of a JSON string.
std::size_t AppendJsonString(char* buf, std::size_t at, std::size_t cap, std::string_view text) {
  for (char c : text) {
    char escaped[6];
    const std::size_t n = JsonEscape(c, escaped);
    // An escape is copied whole or not at all, and at stays below cap, which the subtraction in
    // AppendText relies on.
    if (at + n >= cap) break;
    std::memcpy(buf + at, escaped, n);
    at += n;
  }
  return at;
}

std::size_t AppendText(char* buf, std::size_t at, std::size_t cap, std::string_view text) {
  // Needs at < cap, since the sizes are unsigned and cap - at - 1 would otherwise wrap round to a
  // huge number.
  const std::size_t n = text.size() < cap - at - 1 ? text.size() : cap - at - 1;
  std::memcpy(buf + at, text.data(), n);
  return at + n;
}

// The time of day in UTC to the millisecond, ISO 8601.
std::size_t AppendTime(char* buf, std::size_t at, std::size_t cap) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  n += static_cast<std::size_t>(
      std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", static_cast<int>(millis)));
  return AppendText(buf, at, cap, std::string_view(stamp, n));
}

}  // namespace

// The rotated name is built from path_, not from the parameter already moved from; this needs
// path_ to be declared before rotatedPath_. No file is opened here.
UsageLog::UsageLog(std::string path, Reporter report, std::uintmax_t rotateBytes)
    : path_(std::move(path)),
      rotatedPath_(path_ + ".1"),
      report_(std::move(report)),
      rotateBytes_(rotateBytes) {}

UsageLog::~UsageLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void UsageLog::StartRecording() {
  if (file_ == nullptr && !failed_) OpenForAppend();
}

bool UsageLog::OpenForAppend() {
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ == nullptr) {
    Fail(std::strerror(errno));
    return false;
  }
  // The position after opening for append need not be the end, so it is moved there; lines from
  // earlier runs then count towards the limit.
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  size_ = at > 0 ? static_cast<std::uintmax_t>(at) : 0;
  return true;
}

void UsageLog::Fail(std::string_view what) {
  if (file_ != nullptr) std::fclose(file_);
  // The state is settled before the report goes out, and failed_ keeps StartRecording from opening
  // the file again.
  file_ = nullptr;
  failed_ = true;
  report_("cannot record usage statistics in " + path_ + " (" + std::string(what) + "); recording stops");
}

// The rename replaces an older rotated file, so one past file is kept, and it frees the name for
// OpenForAppend to start an empty one. If either step fails, file_ is left null, which the caller
// must check.
void UsageLog::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  if (std::rename(path_.c_str(), rotatedPath_.c_str()) != 0) {
    Fail(std::strerror(errno));
    return;
  }
  OpenForAppend();
}

void UsageLog::Event(std::string_view category, std::string_view action, std::string_view label,
                     std::int64_t value) {
  if (file_ == nullptr) return;
  constexpr std::size_t kCap = 512;
  char line[kCap];
  std::size_t n = AppendText(line, 0, kCap, "{\"time\":\"");
  n = AppendTime(line, n, kCap);
  n = AppendText(line, n, kCap, "\",\"category\":\"");
  n = AppendJsonString(line, n, kCap, category);
  n = AppendText(line, n, kCap, "\",\"action\":\"");
  n = AppendJsonString(line, n, kCap, action);
  n = AppendText(line, n, kCap, "\",\"label\":\"");
  n = AppendJsonString(line, n, kCap, label);
  char number[32];
  const int digits = std::snprintf(number, sizeof number, "\",\"value\":%" PRId64 "}\n", value);
  n = AppendText(line, n, kCap, std::string_view(number, static_cast<std::size_t>(digits)));

  // With a limit of 1000, 897 + 103 bytes still fit, while 927 + 103 rotate first. An empty file
  // is not rotated, as that would gain no room for an overlong line.
  if (size_ > 0 && size_ + n > rotateBytes_) {
    Rotate();
    if (file_ == nullptr) return;
  }
  // Flushing each line brings a write error out here, at the event that met it, and leaves nothing
  // waiting in the stdio buffer.
  if (std::fwrite(line, 1, n, file_) != n || std::fflush(file_) != 0) {
    Fail(std::strerror(errno));
    return;
  }
  size_ += n;
}

}  // namespace ft::desktop
