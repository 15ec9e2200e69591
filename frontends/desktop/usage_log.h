#pragma once
// Usage statistics as JSON lines appended to a file in the data directory:
// {"time":"...","category":"Game","action":"Stat","label":"End Bank","value":12}.
// The file is rotated to NAME.1 once it would pass its size limit, so it never
// grows without bound. A file that cannot be written is reported once and
// recording stops for the run.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontends/desktop/report.h"
#include "platform/platform.h"

namespace ft::desktop {

class UsageLog final : public UsageStats {
 public:
  static constexpr const char* kFileName = "usage.jsonl";
  static constexpr std::uintmax_t kRotateBytes = 1 << 20;

  UsageLog(std::string path, Reporter report, std::uintmax_t rotateBytes = kRotateBytes);
  ~UsageLog() override;
  UsageLog(const UsageLog&) = delete;
  UsageLog& operator=(const UsageLog&) = delete;

  void StartRecording() override;
  void Event(std::string_view category, std::string_view action, std::string_view label,
             std::int64_t value) override;

  bool recording() const { return file_ != nullptr; }

 private:
  bool OpenForAppend();
  void Rotate();
  void Fail(std::string_view what);

  std::string path_;
  std::string rotatedPath_;
  Reporter report_;
  std::uintmax_t rotateBytes_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool failed_ = false;
};

// Records nothing: the statistics are turned off.
class NoUsageStats final : public UsageStats {
 public:
  void StartRecording() override {}
  void Event(std::string_view, std::string_view, std::string_view, std::int64_t) override {}
};

}  // namespace ft::desktop
