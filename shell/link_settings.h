#pragma once
// The four addresses the game opens: its own store page, the store page of
// the maker's other game, the privacy policy and the maker's developer page.
// A build can replace the defaults (FT_LINK_* definitions, see the top-level
// CMakeLists.txt), and a settings file can replace them at run time.

#include <cstddef>
#include <string>
#include <string_view>

#ifndef FT_LINK_STORE_PAGE
#define FT_LINK_STORE_PAGE "https://example.com/fruit-trails/store"
#endif
#ifndef FT_LINK_OTHER_GAME_PAGE
#define FT_LINK_OTHER_GAME_PAGE "https://example.com/vortane/store"
#endif
#ifndef FT_LINK_PRIVACY_POLICY
#define FT_LINK_PRIVACY_POLICY "https://example.com/fruit-trails/privacy"
#endif
#ifndef FT_LINK_DEVELOPER_PAGE
#define FT_LINK_DEVELOPER_PAGE "https://example.com/developer"
#endif

namespace ft {

// Four addresses and a few comments fit in a settings file many times over;
// anything larger is not one and is not read whole.
inline constexpr std::size_t kLinkSettingsLimit = 64 * 1024;

struct LinkSettings {
  std::string storePage = FT_LINK_STORE_PAGE;
  std::string otherGamePage = FT_LINK_OTHER_GAME_PAGE;
  std::string privacyPolicy = FT_LINK_PRIVACY_POLICY;
  std::string developerPage = FT_LINK_DEVELOPER_PAGE;
};

// True for an http:// or https:// address (the scheme in any case) with
// something after it and no spaces or control characters: the only kind the
// game hands to the system to open. A javascript:, file:, data: or store
// scheme, or a word that a program could take for an option ("-x"), is not.
bool IsWebAddress(std::string_view address);

// Reads a settings text of `name = address` lines (blank lines and lines
// starting with # are ignored) over the defaults in `settings`. The names are
// storePage, otherGamePage, privacyPolicy and developerPage, and every
// address must be a web address (IsWebAddress). On a fault it
// returns false with `error` set to "LINE: reason" and leaves `settings` as
// it was.
bool ReadLinkSettings(std::string_view text, LinkSettings& settings, std::string& error);

}  // namespace ft
