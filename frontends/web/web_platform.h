#pragma once
// The services the page gives the game: sound, links and storage reach the
// page's script through the host functions of host_imports.js; the rest is
// the game's own.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/web/site_settings.h"
#include "frontends/web/web_address.h"
#include "frontends/web/web_saved_game.h"
#include "frontends/web/web_store.h"
#include "platform/platform.h"

namespace ft::web {

// A music loop the page plays from its synthesised buffer.
class WebMusic final : public MusicSource {
 public:
  explicit WebMusic(int index) : index_(index) {}
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }

 private:
  int index_;
  bool playing_ = false;
};

class WebAudio final : public Audio {
 public:
  // The music loops the screen has, in the order the page knows them.
  static constexpr const auto& kMusicNames = ft::kMusicNames;

  void PlayOneShot(Clip clip, float x, float y) override;
  MusicSource* FindMusic(std::string_view name) override;
  // Stops both loops (a new game starts in silence).
  void StopAll();

 private:
  std::array<WebMusic, kMusicNames.size()> music_{WebMusic(0), WebMusic(1)};
};

// Only web addresses are handed to the page, which opens them in a new tab
// that cannot reach back into the game.
class WebLinks final : public Links {
 public:
  explicit WebLinks(Reporter report) : report_(std::move(report)) {}
  void Open(std::string_view address) override;

 private:
  Reporter report_;
};

// The page's localStorage.
class PageStorage final : public KeyValueStorage {
 public:
  Status Read(std::string_view key, std::string& value, std::string& error) override;
  Status Write(std::string_view key, std::string_view value, std::string& error) override;
};

// The page's locks (the Web Locks API where the browser has it): the saved
// game's, which the page asks for before it starts the game, and the
// records', asked for each time the records change.
class PageGameLock final : public GameLock {
 public:
  State state() override;
  void Release() override;
};

// The page calls ft_records_write once it holds the lock.
class PageRecordsLock final : public RecordsLock {
 public:
  bool Request() override;
};

// The site settings file the page fetched before the game started (its text,
// or the reason it could not be fetched, is kept in `text`).
SiteSettingsFile PageSiteSettings(std::string& text);

// Milliseconds since 1970, from the page.
double PageTime();

// 32 random bits from the page's crypto source.
std::uint32_t PageRandom();

// Sets the page's sound to a volume from 0 (silent) to 100.
void SetPageVolume(int volume);

// Whether the page's device can vibrate, and a pulse of it.
bool PageCanVibrate();
void VibratePage(int milliseconds);

}  // namespace ft::web
