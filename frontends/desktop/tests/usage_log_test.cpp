/*
 * Runs UsageLog against real files and checks the exact text of its lines, its rotation and its
 * single report of a file that cannot be opened. Each test starts in an emptied directory, since
 * lines left by an earlier run would be appended to. The time in a line cannot be predicted, so
 * only its form is checked and the rest is compared exactly.
 */
#include "frontends/desktop/usage_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontends/desktop/tests/support.h"

namespace ft::desktop {
namespace {

namespace fs = std::filesystem;

// What follows the time of a line, once the time is checked to be an ISO
// 8601 time in UTC to the millisecond; empty if the line does not start so.
std::string AfterTime(const std::string& line) {
  const std::string start = R"({"time":")";
  const std::string shape = "0000-00-00T00:00:00.000Z";
  if (line.rfind(start, 0) != 0 || line.size() < start.size() + shape.size()) return {};
  // A 0 in shape stands for a digit and other characters for themselves; ranges are not checked,
  // so a month of 99 would pass.
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = line[start.size() + i];
    if (shape[i] == '0' ? (c < '0' || c > '9') : c != shape[i]) return {};
  }
  return line.substr(start.size() + shape.size());
}

TEST(UsageLog, EachEventIsOneJsonLine) {
  const fs::path dir = testing::FreshDir("usage_lines");
  const fs::path file = dir / UsageLog::kFileName;
  {
    UsageLog log(file.string(), [](std::string_view) {});
    // No file is open yet, so this event must leave no line.
    log.Event("Game", "Stat", "ignored before recording starts", 1);
    log.StartRecording();
    log.Event("Game", "Stat", "End Bank", -12);
    // The value is 2^53 + 1, which a double cannot hold, so passing it through floating point
    // would change the last digit.
    log.Event("Game", "Stat", "say \"hi\"\\\n", 9007199254740993LL);
  }
  const std::vector<std::string> lines = testing::Lines(testing::ReadFile(file));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(AfterTime(lines[0]), R"(","category":"Game","action":"Stat","label":"End Bank","value":-12})");
  EXPECT_EQ(AfterTime(lines[1]),
            R"(","category":"Game","action":"Stat","label":"say \"hi\"\\\u000a","value":9007199254740993})");
}

TEST(UsageLog, TheFileIsRotatedBeforeItPassesItsLimit) {
  const fs::path dir = testing::FreshDir("usage_rotate");
  const fs::path file = dir / UsageLog::kFileName;
  constexpr std::uintmax_t kLimit = 1000;
  UsageLog log(
      file.string(), [](std::string_view) {}, kLimit);
  log.StartRecording();
  // A line takes 103 bytes with a one-digit value and 104 with two, so nine fit in 1000 and the
  // file rotates before events 9, 18 and 27.
  for (int i = 0; i < 30; ++i) log.Event("Game", "Stat", "Game Started", i);
  ASSERT_TRUE(fs::exists(file.string() + ".1"));
  EXPECT_LE(fs::file_size(file), kLimit);
  EXPECT_LE(fs::file_size(file.string() + ".1"), kLimit);
  // The newest event is in the current file, whole.
  const std::vector<std::string> lines = testing::Lines(testing::ReadFile(file));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"value\":29}"), std::string::npos);
}

TEST(UsageLog, AFileThatCannotBeWrittenIsReportedOnce) {
  const fs::path dir = testing::FreshDir("usage_unwritable");
  std::vector<std::string> reports;
  // The directory is not created, so opening fails; the second StartRecording must not try again.
  UsageLog log((dir / "missing" / UsageLog::kFileName).string(),
               [&](std::string_view l) { reports.emplace_back(l); });
  log.StartRecording();
  log.Event("Game", "Stat", "Game Started", 1);
  log.StartRecording();
  EXPECT_FALSE(log.recording());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("recording stops"), std::string::npos);
}

}  // namespace
}  // namespace ft::desktop
