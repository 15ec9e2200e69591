#include "frontends/web/web_platform.h"

#include <vector>

// The page's side, in host_imports.js.
extern "C" {
void ft_host_play_clip(int clip);
void ft_host_music(int index, int playing);
void ft_host_open_link(const char* address);
// The value's length in bytes (it was copied only if it fits), -1 when the
// key is absent, -2 when storage failed (the error's name is in error).
int ft_host_storage_read(const char* key, char* out, int capacity, char* error, int errorCapacity);
// 0 when written, -2 when storage failed.
int ft_host_storage_write(const char* key, const char* value, char* error, int errorCapacity);
// The site settings' length in bytes (copied only if it fits), -1 when the
// site has none, -2 when it could not be fetched (the reason is in error).
int ft_host_site_settings(char* out, int capacity, char* error, int errorCapacity);
double ft_host_now();
// With release 1, lets the saved game's lock go. Then 0 where the page has
// no locks, 1 while this page holds the lock, 2 when it does not.
int ft_host_game_lock(int release);
// 1 when the page asked for the records' lock, 0 where it has none.
int ft_host_records_lock();
int ft_host_random();
void ft_host_set_volume(int volume);
int ft_host_can_vibrate();
void ft_host_vibrate(int milliseconds);
}

namespace ft::web {

namespace {
constexpr int kErrorCapacity = 96;
}

void WebMusic::Play() {
  // A loop already playing is left alone, so the host hears of changes only.
  if (playing_) return;
  playing_ = true;
  ft_host_music(index_, 1);
}

void WebMusic::Stop() {
  if (!playing_) return;
  playing_ = false;
  ft_host_music(index_, 0);
}

void WebAudio::PlayOneShot(Clip clip, float, float) { ft_host_play_clip(static_cast<int>(clip)); }

// The position in kMusicNames is also the index the page is given, so names and loops must keep
// the same order. An unknown name gives null.
MusicSource* WebAudio::FindMusic(std::string_view name) {
  for (std::size_t i = 0; i < kMusicNames.size(); ++i) {
    if (kMusicNames[i] == name) return &music_[i];
  }
  return nullptr;
}

void WebAudio::StopAll() {
  for (WebMusic& m : music_) m.Stop();
}

void WebLinks::Open(std::string_view address) {
  if (!IsWebAddress(address)) {
    std::string line = "a link that is not a web address was not opened: ";
    line.append(address.substr(0, 40));
    report_(line);
    return;
  }
  ft_host_open_link(std::string(address).c_str());
}

KeyValueStorage::Status PageStorage::Read(std::string_view key, std::string& value, std::string& error) {
  const std::string k(key);
  char errorText[kErrorCapacity] = {};
  std::vector<char> buffer(256);
  for (;;) {
    const int n = ft_host_storage_read(k.c_str(), buffer.data(), static_cast<int>(buffer.size()), errorText,
                                       kErrorCapacity);
    if (n == -1) return Status::Absent;
    if (n < 0) {
      error = errorText;
      return Status::Failed;
    }
    // Refused before any room is made for it.
    if (!Fits(static_cast<std::size_t>(n))) {
      error = std::to_string(n) + " bytes";
      return Status::TooLarge;
    }
    // The terminating zero needs a byte as well.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      value.assign(buffer.data(), static_cast<std::size_t>(n));
      return Status::Ok;
    }
    buffer.resize(static_cast<std::size_t>(n) + 1);
  }
}

KeyValueStorage::Status PageStorage::Write(std::string_view key, std::string_view value, std::string& error) {
  char errorText[kErrorCapacity] = {};
  // The views need not end in a zero, which the host's C strings do, hence the copies.
  if (ft_host_storage_write(std::string(key).c_str(), std::string(value).c_str(), errorText,
                            kErrorCapacity) == 0) {
    return Status::Ok;
  }
  error = errorText;
  return Status::Failed;
}

GameLock::State PageGameLock::state() {
  const int state = ft_host_game_lock(0);
  return state == 1 ? State::Held : state == 2 ? State::Taken : State::Missing;
}

void PageGameLock::Release() { ft_host_game_lock(1); }

bool PageRecordsLock::Request() { return ft_host_records_lock() == 1; }

SiteSettingsFile PageSiteSettings(std::string& text) {
  static_assert(kLinkSettingsLimit < 1 << 30);
  // One byte more than may be read, so that a larger file shows as larger.
  text.assign(kLinkSettingsLimit + 2, '\0');
  char errorText[kErrorCapacity] = {};
  const int n = ft_host_site_settings(text.data(), static_cast<int>(text.size()), errorText, kErrorCapacity);
  if (n == -1) return {};
  if (n < 0) {
    text = errorText;
    return {SiteSettingsFile::Found::Failed, {}, 0, text};
  }
  const auto size = static_cast<std::size_t>(n);
  text.resize(size < text.size() ? size : 0);
  return {SiteSettingsFile::Found::Text, text, size, {}};
}

double PageTime() { return ft_host_now(); }

// The cast keeps the bit pattern: -1 becomes 4294967295.
std::uint32_t PageRandom() { return static_cast<std::uint32_t>(ft_host_random()); }

void SetPageVolume(int volume) { ft_host_set_volume(volume); }

bool PageCanVibrate() { return ft_host_can_vibrate() != 0; }

void VibratePage(int milliseconds) { ft_host_vibrate(milliseconds); }

}  // namespace ft::web
